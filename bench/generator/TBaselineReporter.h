#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// The console report, followed by a table that sets each case of one benchmark beside the same
// case of its baseline, per output byte, so that both come from the same run on the same machine.
class TBaselineReporter : public benchmark::ConsoleReporter
{
public:
    // Cases are told apart by their arguments; each reports its output bytes in a "bytes" counter.
    TBaselineReporter(std::string subject, std::string baseline);

    void ReportRuns(const std::vector<Run>& runs) override;

    // Nanoseconds of CPU time per output byte; 0 when the case did not run.
    double nanosecondsPerByte(const std::string& family, const std::string& testCase) const;
    double ratioToBaseline(const std::string& testCase) const;

    void printSummary() const;
    // One goal's line: the figure, its limit and whether the figure is within it.
    static void printGoal(const std::string& what, double value, double goal);

private:
    std::string subject_;
    std::string baseline_;
    std::map<std::string, std::map<std::string, double>> perByte_; // family -> case -> ns
    std::vector<std::string> cases_;                               // in the order they ran
};
