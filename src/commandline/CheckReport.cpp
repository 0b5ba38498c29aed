/*
 * Writes findings as lines of text in one of two shapes, and picks the writer for the format asked
 * for. The two line writers print each finding at once and keep nothing, so they need no work at
 * the end. Calls that were not judged go through the same line shapes, marked as notes instead of
 * warnings.
 */
#include "CheckReport.h"

#include "SarifReport.h"
#include "SourceCheck.h"

namespace {

// The Lazarus IDE's FPC parser reads the file name up to the last "(" before the first ":",
// then "(line,column) Warning: ".
std::string fpcLine(const std::string& path, std::size_t line, std::size_t column,
                    std::string_view kind, std::string_view text)
{
    return path + '(' + std::to_string(line) + ',' + std::to_string(column) + ") " +
           std::string(kind) + ": " + std::string(text) + '\n';
}

std::string gccLine(const std::string& path, std::size_t line, std::size_t column,
                    std::string_view kind, std::string_view text)
{
    // Gives "a.pas:3:5: warning: text" for the same place.
    return path + ':' + std::to_string(line) + ':' + std::to_string(column) + ": " +
           std::string(kind) + ": " + std::string(text) + '\n';
}

class TFpcReport : public TCheckReport
{
public:
    explicit TFpcReport(std::ostream& out) : out_(out) {}
    void add(const std::string& path, const std::string&, const CheckFinding& finding) override
    {
        // Flushed for each finding, so that a reader at the other end of a pipe gets it while
        // later files are still being checked.
        out_ << fpcLine(path, finding.line, finding.column, "Warning", finding.message)
             << std::flush;
    }

private:
    // Only referred to, so the stream must outlive the report.
    std::ostream& out_;
};

class TGccReport : public TCheckReport
{
public:
    explicit TGccReport(std::ostream& out) : out_(out) {}
    void add(const std::string& path, const std::string&, const CheckFinding& finding) override
    {
        out_ << gccLine(path, finding.line, finding.column, "warning", finding.message)
             << std::flush;
    }

private:
    std::ostream& out_;
};

} // namespace

std::unique_ptr<TCheckReport> MakeCheckReport(ReportFormat format, std::ostream& out)
{
    // With no default label, a compiler can warn when a new format has no case here. Fpc leaves
    // the switch for the return at the end.
    switch (format) {
    case ReportFormat::Gcc:
        return std::make_unique<TGccReport>(out);
    case ReportFormat::Sarif:
        return std::make_unique<TSarifReport>(out);
    case ReportFormat::Fpc:
        break;
    }
    return std::make_unique<TFpcReport>(out);
}

std::string SkippedCallLine(ReportFormat format, const std::string& path, const SkippedCall& call)
{
    const std::string text = "call not checked: " + call.reason;
    if (format == ReportFormat::Gcc)
        return gccLine(path, call.line, call.column, "note", text);
    return fpcLine(path, call.line, call.column, "Note", text);
}
