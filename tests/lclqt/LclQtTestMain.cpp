#include "Fonts.h"
#include "Resources.h"
#include "TBrevaneApplication.h"
#include "TXvfb.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

// The real LCL programs and the previews show on one private X server, started before the
// application connects to it; the programs inherit its display and the desktop the run sets.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    qputenv("LC_ALL", "C.UTF-8");
    const QTemporaryDir configuration;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configuration.path()));
    const TXvfb server;
    if (server.display.isEmpty()) {
        std::fputs("Xvfb did not start\n", stderr);
        return 1;
    }
    qputenv("DISPLAY", server.display.toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    int status = 0;
    {
        // Set up as the program starts, so that the preview is seen in Brevane's own style.
        TBrevaneApplication app(argc, argv);
        InitBrevaneResources();
        RegisterBundledFonts();
        ApplyStartupStyle(QStringLiteral("TabletDark"));
        status = RUN_ALL_TESTS();
    }
    return status;
}
