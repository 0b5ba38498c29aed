#pragma once

#include "TCupsServer.h"

#include <gtest/gtest.h>

// The print client keeps the first server it talks to, so a whole test program shares one.
// Register it once per program with testing::AddGlobalTestEnvironment.
class TPrintServerEnvironment : public testing::Environment
{
public:
    static TCupsServer& server()
    {
        static TCupsServer instance;
        return instance;
    }
    static bool& started()
    {
        static bool running = false;
        return running;
    }
    // A server that fails to start fails the tests that print, not those that need none.
    void SetUp() override { started() = server().start(); }
    void TearDown() override { server().stop(); }
};
