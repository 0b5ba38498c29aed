#include "Resources.h"
#include "TBrevaneApplication.h"
#include "TXvfb.h"

#ifdef BREVANE_TESTS_IN_STARTUP_STYLE
#include "Fonts.h"

#include <QFile>
#include <QTemporaryDir>
#endif

#include <gtest/gtest.h>

#include <cstdio>

// For programs whose tests need a real X server (another program's clipboard, real LCL programs
// beside the preview): a private Xvfb, started before the application connects to it; the
// programs the tests start inherit its display.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    qputenv("LC_ALL", "C.UTF-8");
#ifdef BREVANE_TESTS_IN_STARTUP_STYLE
    const QTemporaryDir configuration;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configuration.path()));
#endif
    const TXvfb server;
    if (server.display.isEmpty()) {
        std::fputs("Xvfb did not start\n", stderr);
        return 1;
    }
    qputenv("DISPLAY", server.display.toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    // No desktop's theme or style: the real programs the tests start would take them too, each
    // its own way.
    qunsetenv("QT_QPA_PLATFORMTHEME");
    qunsetenv("QT_STYLE_OVERRIDE");
    int status = 0;
    {
        TBrevaneApplication app(argc, argv);
        InitBrevaneResources();
#ifdef BREVANE_TESTS_IN_STARTUP_STYLE
        // Set up as the program starts, so that what the tests see is in Brevane's own style.
        RegisterBundledFonts();
        ApplyStartupStyle(QStringLiteral("TabletDark"));
#endif
        status = RUN_ALL_TESTS();
    }
    return status;
}
