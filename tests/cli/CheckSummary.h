/*
 * Reads the summary line back into numbers, so that tests can compare counts without caring about
 * singular or plural.
 */
#pragma once

#include <QRegularExpression>
#include <QString>

#include <optional>

// The counts of the summary line a check ends its standard error with.
struct CheckSummary
{
    int files = 0;
    int calls = 0;
    int findings = 0;
    int skipped = 0;
    int notRead = 0;
    bool operator==(const CheckSummary&) const = default;
};

inline std::optional<CheckSummary> ReadSummary(const QString& errors)
{
    // The match must start a line and reach the very end of the text, so anything printed after
    // the summary gives no result. Without the "not read" part the fifth capture is empty and
    // converts to 0.
    static const QRegularExpression line(QStringLiteral(
        R"((?:^|\n)(\d+) files? checked, (\d+) dialog calls?, (\d+) findings?, (\d+) calls? skipped)"
        R"((?:, (\d+) paths? not read)?\n$)"));
    const QRegularExpressionMatch match = line.match(errors);
    if (!match.hasMatch())
        return std::nullopt;
    return CheckSummary{match.captured(1).toInt(), match.captured(2).toInt(),
                        match.captured(3).toInt(), match.captured(4).toInt(),
                        match.captured(5).toInt()};
}
