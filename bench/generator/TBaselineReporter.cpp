/*
 * Turns finished benchmark runs into CPU nanoseconds per output byte, stored by benchmark family
 * and then by case, and prints the figures drawn from that store. ReportRuns fills the store as
 * the library reports runs, so the queries and the summary have something to show only afterwards.
 * A figure of 0 stands for "not measured" throughout.
 */
#include "TBaselineReporter.h"

#include <algorithm>
#include <cstdio>

TBaselineReporter::TBaselineReporter(std::string subject, std::string baseline)
    : subject_(std::move(subject)), baseline_(std::move(baseline))
{
}

void TBaselineReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        const auto bytes = run.counters.find("bytes");
        // With repetitions, the median stands for the case; it is reported after the runs.
        const bool otherAggregate =
            run.run_type == Run::RT_Aggregate && run.aggregate_name != "median";
        // The test for a missing counter has to come before the one that reads its value. A count
        // of 0 is left out because the cost is divided by it below.
        if (run.error_occurred || otherAggregate || bytes == run.counters.end() ||
            bytes->second.value <= 0)
            continue;
        const std::string& testCase = run.run_name.args;
        // The time comes in the run's own unit: 500 at microseconds is 500 * 1e9 / 1e6 = 500,000
        // ns, which over 1,000,000 bytes makes 0.5 ns/B.
        const double nanoseconds =
            run.GetAdjustedCPUTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
        if (std::find(cases_.begin(), cases_.end(), testCase) == cases_.end())
            cases_.push_back(testCase);
        // A later report of the same case replaces the earlier one, which is how the median takes
        // over from the single repetitions.
        perByte_[run.run_name.function_name][testCase] = nanoseconds / bytes->second.value;
    }
}

double TBaselineReporter::nanosecondsPerByte(const std::string& family,
                                             const std::string& testCase) const
{
    const auto cases = perByte_.find(family);
    if (cases == perByte_.end())
        return 0;
    const auto found = cases->second.find(testCase);
    return found == cases->second.end() ? 0 : found->second;
}

double TBaselineReporter::ratioToBaseline(const std::string& testCase) const
{
    const double baseline = nanosecondsPerByte(baseline_, testCase);
    return baseline > 0 ? nanosecondsPerByte(subject_, testCase) / baseline : 0;
}

void TBaselineReporter::printSummary() const
{
    std::printf("\n%-40s %16s %16s %10s\n", "case", (subject_ + " ns/B").c_str(),
                (baseline_ + " ns/B").c_str(), "ratio");
    for (const std::string& testCase : cases_) {
        std::printf("%-40s %16.3f %16.3f %10.2f\n", testCase.c_str(),
                    nanosecondsPerByte(subject_, testCase), nanosecondsPerByte(baseline_, testCase),
                    ratioToBaseline(testCase));
    }
}

void TBaselineReporter::printGoal(const std::string& what, double value, double goal)
{
    // A value of 0 means nothing was measured, so it counts as missed although it lies below the
    // goal.
    std::printf("%-56s %8.2f  (goal <= %.1f: %s)\n", what.c_str(), value, goal,
                value > 0 && value <= goal ? "met" : "MISSED");
}
