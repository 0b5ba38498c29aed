#pragma once

#include <gtest/gtest.h>

#include <concepts>
#include <ostream>
#include <string>

// A row of a test table, written with its name first. GoogleTest prints the row by that name in
// "GetParam() = ..." rather than as raw bytes.
struct NamedRow
{
    const char* name;

    // A template, so that it matches the derived row exactly: a plain overload taking a NamedRow
    // would lose to GoogleTest's own catch-all PrintTo.
    template <std::derived_from<NamedRow> Row> friend void PrintTo(const Row& row, std::ostream* os)
    {
        *os << row.name;
    }
};

// Names each case of a table by its name field, so that a failure names the row.
struct NamedCase
{
    template <class Case> std::string operator()(const testing::TestParamInfo<Case>& info) const
    {
        return std::string(info.param.name);
    }
};
