#pragma once

#include <gtest/gtest.h>

#include <string>

// Names each case of a table by its name field, so that a failure names the row.
struct NamedCase
{
    template <class Case> std::string operator()(const testing::TestParamInfo<Case>& info) const
    {
        return std::string(info.param.name);
    }
};
