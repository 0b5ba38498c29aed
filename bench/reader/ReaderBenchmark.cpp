// ReadDialogCode against GenerateDialogCode on the same call: reading should cost the same per
// code byte for a call of 1 MB as for one of 64 kB (time linear in the length), and stay within
// a small factor of writing the call.

#include "DialogCodeGenerator.h"
#include "DialogCodeReader.h"
#include "TBaselineReporter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>

namespace {

constexpr double growthGoal = 1.5;
constexpr double ratioGoal = 3.0;

// Ordinary text with an apostrophe the editor has doubled, and the call written for it.
DialogDescription describe(const benchmark::State& state)
{
    const std::string pattern = "The file could not be saved, so the user''s changes are kept "
                                "until the disk has room again. ";
    DialogDescription description;
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        std::string line;
        while (line.size() < std::size_t(state.range(1)))
            line.append(pattern, 0, std::min(pattern.size(), state.range(1) - line.size()));
        description.MessageLines.push_back(std::move(line));
    }
    description.DialogTypeIndex = 0;
    description.ButtonSelected[0] = description.ButtonSelected[1] = true;
    description.IncludeResultTest = true;
    return description;
}

// The code as the code view hands it over: one text, lines ended by line feeds.
std::string codeFor(const DialogDescription& description)
{
    TWorkBuffer buffer;
    std::string code;
    for (const std::string& line : GenerateDialogCode(description, buffer))
        code.append(line).push_back('\n');
    return code;
}

void Read(benchmark::State& state)
{
    const std::string code = codeFor(describe(state));
    for (auto _ : state) {
        DialogDescription read = ReadDialogCode(code, 0);
        benchmark::DoNotOptimize(read.MessageLines.data());
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = double(code.size());
}

void Generate(benchmark::State& state)
{
    const DialogDescription description = describe(state);
    TWorkBuffer buffer;
    GenerateDialogCode(description, buffer);
    for (auto _ : state) {
        const std::vector<std::string>& lines = GenerateDialogCode(description, buffer);
        benchmark::DoNotOptimize(lines.data());
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = double(codeFor(description).size());
}

// A call of about 64 kB and one of about 1 MB, as one long line and as lines of 100 characters.
void callSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"lines", "length"});
    benchmark->Args({1, 64 << 10})->Args({1, 1 << 20});
    benchmark->Args({600, 100})->Args({9600, 100});
    benchmark->Unit(benchmark::kMicrosecond);
}

BENCHMARK(Read)->Apply(callSizes);
BENCHMARK(Generate)->Apply(callSizes);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TBaselineReporter reporter("Read", "Generate");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    reporter.printSummary();
    std::printf("\n");
    const struct
    {
        const char* what;
        const char* small;
        const char* large;
    } shapes[] = {{"one line", "lines:1/length:65536", "lines:1/length:1048576"},
                  {"lines of 100", "lines:600/length:100", "lines:9600/length:100"}};
    for (const auto& [what, small, large] : shapes) {
        const double perByteSmall = reporter.nanosecondsPerByte("Read", small);
        const double perByteLarge = reporter.nanosecondsPerByte("Read", large);
        TBaselineReporter::printGoal(std::string("growth, ns/B at 1 MB / at 64 kB, ") + what,
                                     perByteSmall > 0 ? perByteLarge / perByteSmall : 0,
                                     growthGoal);
        TBaselineReporter::printGoal(std::string("ratio to generating, 1 MB, ") + what,
                                     reporter.ratioToBaseline(large), ratioGoal);
    }
    return 0;
}
