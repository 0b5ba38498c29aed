#include "Resources.h"
#include "TBrevaneApplication.h"
#include "TXvfb.h"

#include <gtest/gtest.h>

#include <cstdio>

// The clipboard of the offscreen platform lives inside the process; another program's clipboard
// needs an X server, a private one, started before the application connects to it.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    qputenv("LC_ALL", "C.UTF-8");
    const TXvfb server;
    if (server.display.isEmpty()) {
        std::fputs("Xvfb did not start\n", stderr);
        return 1;
    }
    qputenv("DISPLAY", server.display.toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    int status = 0;
    {
        TBrevaneApplication app(argc, argv);
        InitBrevaneResources();
        status = RUN_ALL_TESTS();
    }
    return status;
}
