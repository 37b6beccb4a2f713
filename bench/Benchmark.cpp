/*
 * Collects the benchmarks, runs those picked on the command line and prints each one's cost ratio
 * beside its limit. Constructors of Benchmark objects fill a shared list, main filters it by name,
 * and Report calls the run function of each match, which can use Compare or Measure for its
 * timing. The exit code is 2 for a wrong command line or an exception, 1 when --check is given and
 * a ratio is over its limit, and 0 otherwise.
 */
#include "bench/Benchmark.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kBatches = 31;
constexpr double kShortestBatch = 0.005; // seconds

// Benchmarks at namespace scope in several source files register here before main, in no fixed
// order between files, so the list is a local static that exists from the first call on.
std::vector<const Benchmark*>& AllBenchmarks()
{
    static std::vector<const Benchmark*> all;
    return all;
}

double SecondsFor(const std::function<void()>& work, long runs)
{
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < runs; ++i)
        work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Doubles the runs until one batch lasts 5 ms: work of 1 ms is tried with 1, 2, 4 and then 8 runs,
// and 8 is returned.
long RunsPerBatch(const std::function<void()>& work)
{
    long runs = 1;
    while (SecondsFor(work, runs) < kShortestBatch)
        runs *= 2;
    return runs;
}

// 0.00025 s becomes 0.25 ms, then 250 us, where the loop stops. Anything shorter than 1 ns stays
// in ns.
std::string WithUnit(double time)
{
    const char* unit = "s";
    for (const char* smaller : {"ms", "us", "ns"}) {
        if (time >= 1.0)
            break;
        time *= 1000.0;
        unit = smaller;
    }
    char text[32];
    std::snprintf(text, sizeof(text), "%.1f %s", time, unit);
    return text;
}

/// Runs the benchmarks whose name starts with `area`, and tells whether each stayed within its limit.
bool Report(std::string_view area)
{
    bool allWithin = true;
    std::printf("%-56s %10s %10s %6s %6s\n", "benchmark", "cost", "reference", "ratio", "limit");
    for (const Benchmark* benchmark : AllBenchmarks()) {
        if (!std::string_view(benchmark->name).starts_with(area))
            continue;
        const Costs costs = benchmark->run();
        const double ratio = costs.measured / costs.reference;
        const bool within = ratio <= benchmark->limit;
        std::printf("%-56s %10s %10s %6.2f %6.2f%s\n", benchmark->name, WithUnit(costs.measured).c_str(),
                    WithUnit(costs.reference).c_str(), ratio, benchmark->limit, within ? "" : "  OVER");
        std::fflush(stdout);
        allWithin = allWithin && within;
    }
    return allWithin;
}

} // namespace

Benchmark::Benchmark(const char* title, double highestRatio, Costs (*measure)())
    : name(title), limit(highestRatio), run(measure)
{
    AllBenchmarks().push_back(this);
}

Costs Compare(const std::function<void()>& measured, const std::function<void()>& reference)
{
    const long measuredRuns = RunsPerBatch(measured);
    const long referenceRuns = RunsPerBatch(reference);
    Costs best{1e9, 1e9};
    for (int batch = 0; batch < kBatches; ++batch) {
        best.measured = std::min(best.measured, SecondsFor(measured, measuredRuns) / measuredRuns);
        best.reference = std::min(best.reference, SecondsFor(reference, referenceRuns) / referenceRuns);
    }
    return best;
}

double Measure(const std::function<void()>& work)
{
    const Costs twice = Compare(work, work);
    return std::min(twice.measured, twice.reference);
}

int main(int argc, char** argv)
{
    std::vector<std::string_view> arguments(argv + 1, argv + argc);
    // Erasing the flag wherever it stands leaves just the name, if one was given.
    const bool check = std::erase(arguments, "--check") > 0;
    const std::string_view area = arguments.empty() ? "" : arguments.front();
    const auto isInArea = [&](const Benchmark* one) { return std::string_view(one->name).starts_with(area); };
    if (arguments.size() > 1 || std::ranges::none_of(AllBenchmarks(), isInArea)) {
        std::fputs("usage: ./run bench [--check] [the first word of a benchmark's name]\n", stderr);
        return 2;
    }
    try {
        // Report stands first so that it runs with or without --check.
        return Report(area) || !check ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
}
