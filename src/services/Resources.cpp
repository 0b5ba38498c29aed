/*
 * Registers two Qt resource collections from a global function, since Q_INIT_RESOURCE cannot be
 * used inside a namespace.
 */
#include "Resources.h"

#include <QtCore/qglobal.h>

void InitBrevaneResources()
{
    Q_INIT_RESOURCE(brevane);
    Q_INIT_RESOURCE(fonts);
}
