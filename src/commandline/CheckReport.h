#pragma once

#include "CheckOptions.h"

#include <memory>
#include <ostream>
#include <string>

struct CheckFinding;
struct SkippedCall;

// Writes a check's findings as they come, in one of the formats the command offers.
class TCheckReport
{
public:
    virtual ~TCheckReport() = default;
    // source is the file's text as the check read it, which the finding's place refers to.
    virtual void add(const std::string& path, const std::string& source,
                     const CheckFinding& finding) = 0;
    virtual void finish() {}
};

std::unique_ptr<TCheckReport> MakeCheckReport(ReportFormat format, std::ostream& out);

// A call that was not judged, as one line in the form of the findings (FPC's for SARIF).
std::string SkippedCallLine(ReportFormat format, const std::string& path, const SkippedCall& call);
