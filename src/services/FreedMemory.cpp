#include "FreedMemory.h"

#include <QObject>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Deferred deletions run in the order they were asked for, so this one runs after those before it.
class TFreedMemoryReturn : public QObject
{
public:
    ~TFreedMemoryReturn() override
    {
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
    }
};

} // namespace

void ReturnFreedMemoryLater()
{
    (new TFreedMemoryReturn)->deleteLater();
}
