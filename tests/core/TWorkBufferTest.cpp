/*
 * Checks what a line buffer does with an index past its end: reading gives an empty text, and
 * replacing appends, as index 1 does after a single line.
 */
#include "TWorkBuffer.h"

#include <gtest/gtest.h>

TEST(WorkBuffer, ReadingPastTheEndGivesAnEmptyText)
{
    TWorkBuffer buffer;
    EXPECT_EQ(buffer.line(0), "");
    buffer.append("first");
    EXPECT_EQ(buffer.line(0), "first");
    EXPECT_EQ(buffer.line(1), "");
}

TEST(WorkBuffer, ReplacingPastTheEndAppends)
{
    TWorkBuffer buffer;
    buffer.append("first");
    buffer.replace(1, "second");
    buffer.replace(0, "changed");
    EXPECT_EQ(buffer.lines(), (std::vector<std::string>{"changed", "second"}));
    buffer.clear();
    EXPECT_TRUE(buffer.lines().empty());
}
