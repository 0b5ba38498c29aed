#include "Resources.h"
#include "TBrevaneApplication.h"
#include "TMount.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Creates the application only when tests run, so that listing them needs no display.
int main(int argc, char** argv)
{
#ifdef BREVANE_TESTS_MOUNT
    // First of all: a process that has started threads can no longer enter a user namespace.
    EnterPrivateMountNamespace();
#endif
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    // Saved files are compared byte for byte, so every run uses the same character set.
    qputenv("LC_ALL", "C.UTF-8");
    // Settings go to a folder of the run's own, never the user's; programs started inherit it.
    const QTemporaryDir configuration;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configuration.path()));
    TBrevaneApplication app(argc, argv);
    InitBrevaneResources();
    return RUN_ALL_TESTS();
}
