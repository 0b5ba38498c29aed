#pragma once

#include "DescribeDialog.h"
#include "NamedCase.h"

#include <gtest/gtest.h>

// A description and the exact code written for it. Every case of the table is also read back by
// the reader's tests, for every target, so a case added here is proven both ways.
struct GeneratorCase : NamedRow
{
    DialogDescription description;
    Lines expected;
};

class GeneratorTable : public testing::TestWithParam<GeneratorCase>
{
};
