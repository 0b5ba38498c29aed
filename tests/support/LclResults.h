#pragma once

#include <QString>

#include <iterator>

// The name of the LCL's modal result of a value, as a case label has it, for a program that
// reports Ord of its answer.
inline QString LclResultName(int value)
{
    static const char* const names[] = {"mrNone",  "mrOK",      "mrCancel",  "mrAbort",
                                        "mrRetry", "mrIgnore",  "mrYes",     "mrNo",
                                        "mrAll",   "mrNoToAll", "mrYesToAll"};
    if (value < 0 || value >= int(std::size(names)))
        return QStringLiteral("result %1").arg(value);
    return QString::fromLatin1(names[value]);
}
