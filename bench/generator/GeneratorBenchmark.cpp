// GenerateDialogCode against copying the lines it produces: the cost per output byte should not
// grow with the message and should stay within a small factor of the copy. One line of 4 MB
// becomes some 16,000 literals of at most 255 characters, each on a code line of its own.

#include "DialogCodeGenerator.h"
#include "TBaselineReporter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <numeric>

namespace {

constexpr double growthGoal = 1.5;
constexpr double ratioGoal = 10.0;
constexpr double longLineRatioGoal = 3.0;

// Ordinary message text: an apostrophe pasted as it is and a quote whose apostrophes the
// editor has doubled, three runs in about 120 characters. Without them, the same words.
std::string messageLine(std::size_t length, std::size_t number, bool apostrophes)
{
    const std::string pattern = "Line " + std::to_string(number) +
                                (apostrophes ? ": the file could not be saved, so the user's "
                                               "changes are kept in ''Recovered'' until the "
                                               "disk has room again. "
                                             : ": the file could not be saved, so the users "
                                               "changes are kept in Recovered until the disk "
                                               "has room again. ");
    std::string line;
    line.reserve(length);
    while (line.size() < length)
        line.append(pattern, 0, std::min(pattern.size(), length - line.size()));
    return line;
}

DialogDescription describe(const benchmark::State& state)
{
    DialogDescription description;
    for (std::int64_t i = 0; i < state.range(0); ++i)
        description.MessageLines.push_back(messageLine(state.range(1), i + 1, state.range(2)));
    description.DialogTypeIndex = 0;
    description.ButtonSelected[0] = description.ButtonSelected[1] = true;
    description.IncludeResultTest = true;
    return description;
}

double byteCount(const std::vector<std::string>& lines)
{
    return std::accumulate(lines.begin(), lines.end(), 0.0,
                           [](double sum, const std::string& line) { return sum + line.size(); });
}

void Generate(benchmark::State& state)
{
    const DialogDescription description = describe(state);
    TWorkBuffer buffer;
    // Like the copy, measure the steady state: a first run also pays for fresh pages, which
    // dwarfs everything else on some virtual machines.
    GenerateDialogCode(description, buffer);
    for (auto _ : state) {
        const std::vector<std::string>& lines = GenerateDialogCode(description, buffer);
        benchmark::DoNotOptimize(lines.data());
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = byteCount(buffer.lines());
    state.counters["lines"] = static_cast<double>(buffer.lines().size());
}

// The least any generator has to do: put the same bytes, in lines of the same sizes, into
// freshly allocated strings.
void Copy(benchmark::State& state)
{
    TWorkBuffer buffer;
    const std::vector<std::string> lines = GenerateDialogCode(describe(state), buffer);
    for (auto _ : state) {
        std::vector<std::string> copy = lines;
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = byteCount(lines);
}

void messageSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"lines", "length", "apostrophes"});
    benchmark->Args({10, 100, 1})->Args({10'000, 100, 1})->Args({1'000'000, 100, 1});
    benchmark->Args({1, 4 << 20, 1});
    // Shows what the apostrophes cost on the long line.
    benchmark->Args({1, 4 << 20, 0});
    benchmark->Unit(benchmark::kMicrosecond);
}

BENCHMARK(Generate)->Apply(messageSizes);
BENCHMARK(Copy)->Apply(messageSizes);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TBaselineReporter reporter("Generate", "Copy");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    reporter.printSummary();
    const char* const tenThousand = "lines:10000/length:100/apostrophes:1";
    const char* const million = "lines:1000000/length:100/apostrophes:1";
    const double perByte10k = reporter.nanosecondsPerByte("Generate", tenThousand);
    const double perByte1m = reporter.nanosecondsPerByte("Generate", million);
    const double copyGrowth = reporter.nanosecondsPerByte("Copy", million) /
                              reporter.nanosecondsPerByte("Copy", tenThousand);
    std::printf("\n");
    TBaselineReporter::printGoal("growth, ns/B at 1,000,000 lines / at 10,000 lines",
                                 perByte10k > 0 ? perByte1m / perByte10k : 0, growthGoal);
    // Caches hold 10,000 lines but not a million, which slows the copy as much; this is the
    // growth that is the generator's own.
    std::printf("%-56s %8.2f\n", "  the same for the copy", copyGrowth);
    const struct
    {
        const char* testCase;
        double goal;
    } ratioGoals[] = {
        {"lines:10/length:100/apostrophes:1", ratioGoal},
        {tenThousand, ratioGoal},
        {million, ratioGoal},
        {"lines:1/length:4194304/apostrophes:1", longLineRatioGoal},
        {"lines:1/length:4194304/apostrophes:0", longLineRatioGoal},
    };
    for (const auto& [testCase, goal] : ratioGoals) {
        const std::string what = std::string("ratio to copy, ") + testCase;
        TBaselineReporter::printGoal(what, reporter.ratioToBaseline(testCase), goal);
    }
    return 0;
}
