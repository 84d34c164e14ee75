// Writing and reading numbers, next to the standard library doing the same on the same values.
// Prints how far NumberText is from the library after the run; speed never fails it.
#include "NumberText.h"
#include "OverflowError.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{

// What a calculator display sees: integers, repeating fractions, sums with binary noise,
// both ends of the range, negatives and the values at the fixed/scientific switches.
const std::vector<double>& Mix()
{
    static const std::vector<double> kMix = {
        0.0,
        1.0,
        42.0,
        1'000'000.0,
        123'456'789'012'345.0,
        9'007'199'254'740'992.0,
        1.0 / 3,
        2.0 / 3,
        1.0 / 7,
        22.0 / 7,
        0.1 + 0.2,
        0.1,
        12.5,
        0.0001,
        0.05,
        3.141592653589793,
        2.718281828459045,
        1.7e308,
        1e300,
        DBL_MAX,
        6.02214076e23,
        1e-300,
        1.5e-7,
        DBL_MIN,
        1e-310, // subnormal
        -1.0,
        -12.5,
        -1.0 / 3,
        -1e-300,
        -2.5e15,
        999'999'999'999'999.5, // rounds up to 1E15
        321'666.2284311275,    // 18 digits end in 500: needs the exact digits
    };
    return kMix;
}

// The texts NumberText writes for the mix, so every reader parses the same input. DBL_MAX
// writes as 1.79769313486232E308, past the largest double, which reads as an overflow error;
// it stays out so the readers are timed on numbers, not on throwing.
const std::vector<std::string>& Texts()
{
    static const std::vector<std::string> kTexts = [] {
        const calc::NumberText text;
        std::vector<std::string> out;
        for (const double v : Mix()) {
            std::string t = text.ValueToText(v);
            try {
                text.TextToValue(t);
                out.push_back(std::move(t));
            } catch (const calc::OverflowError&) {
            }
        }
        return out;
    }();
    return kTexts;
}

void CountItems(benchmark::State& state, std::size_t perIteration)
{
    state.SetItemsProcessed(state.iterations() *
                            static_cast<benchmark::IterationCount>(perIteration));
}

void BM_ValueToText(benchmark::State& state)
{
    const calc::NumberText text;
    for (auto _ : state)
        for (const double v : Mix()) benchmark::DoNotOptimize(text.ValueToText(v));
    CountItems(state, Mix().size());
}

void BM_ToCharsShortest(benchmark::State& state)
{
    char buf[32];
    for (auto _ : state)
        for (const double v : Mix()) {
            const auto r = std::to_chars(buf, buf + sizeof buf, v);
            benchmark::DoNotOptimize(r.ptr);
            benchmark::ClobberMemory();
        }
    CountItems(state, Mix().size());
}

// The conversion ValueToText itself rests on: 18 significant digits, correctly rounded.
void BM_ToChars18Digits(benchmark::State& state)
{
    char buf[32];
    for (auto _ : state)
        for (const double v : Mix()) {
            const auto r =
                std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 17);
            benchmark::DoNotOptimize(r.ptr);
            benchmark::ClobberMemory();
        }
    CountItems(state, Mix().size());
}

void BM_Snprintf15G(benchmark::State& state)
{
    char buf[40];
    for (auto _ : state)
        for (const double v : Mix()) {
            benchmark::DoNotOptimize(std::snprintf(buf, sizeof buf, "%.15G", v));
            benchmark::ClobberMemory();
        }
    CountItems(state, Mix().size());
}

void BM_TextToValue(benchmark::State& state)
{
    const calc::NumberText text;
    const auto& texts = Texts();
    for (auto _ : state)
        for (const std::string& t : texts) benchmark::DoNotOptimize(text.TextToValue(t));
    CountItems(state, texts.size());
}

void BM_FromChars(benchmark::State& state)
{
    const auto& texts = Texts();
    for (auto _ : state)
        for (const std::string& t : texts) {
            double v = 0;
            std::from_chars(t.data(), t.data() + t.size(), v);
            benchmark::DoNotOptimize(v);
        }
    CountItems(state, texts.size());
}

void BM_Strtod(benchmark::State& state)
{
    const auto& texts = Texts();
    for (auto _ : state)
        for (const std::string& t : texts)
            benchmark::DoNotOptimize(std::strtod(t.c_str(), nullptr));
    CountItems(state, texts.size());
}

BENCHMARK(BM_ValueToText);
BENCHMARK(BM_ToCharsShortest);
BENCHMARK(BM_ToChars18Digits);
BENCHMARK(BM_Snprintf15G);
BENCHMARK(BM_TextToValue);
BENCHMARK(BM_FromChars);
BENCHMARK(BM_Strtod);

// Shows everything through the display the flags choose (--benchmark_format,
// --benchmark_color, --benchmark_counters_tabular) and keeps each benchmark's CPU time,
// which other work on the machine disturbs less than the wall clock: the median when the
// run has repetitions, otherwise the one measurement.
class CollectingReporter : public benchmark::BenchmarkReporter
{
public:
    explicit CollectingReporter(benchmark::BenchmarkReporter& display) : display_(display) {}

    bool ReportContext(const Context& context) override { return display_.ReportContext(context); }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            Times& t = times_[run.run_name.function_name];
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median") t.median = run.GetAdjustedCPUTime();
            } else {
                t.single.push_back(run.GetAdjustedCPUTime());
            }
        }
        display_.ReportRuns(runs);
    }

    void Finalize() override { display_.Finalize(); }

    // Negative when the benchmark did not run.
    double CpuTime(const std::string& name) const
    {
        const auto it = times_.find(name);
        if (it == times_.end()) return -1;
        if (it->second.median >= 0) return it->second.median;
        std::vector<double> single = it->second.single;
        if (single.empty()) return -1;
        std::sort(single.begin(), single.end());
        return single[single.size() / 2];
    }

private:
    struct Times {
        double median = -1;
        std::vector<double> single;
    };
    benchmark::BenchmarkReporter& display_;
    std::map<std::string, Times> times_;
};

void PrintRatio(const CollectingReporter& reporter, const char* ours, const char* theirs,
                const char* label, const char* target)
{
    const double a = reporter.CpuTime(ours);
    const double b = reporter.CpuTime(theirs);
    if (a < 0 || b <= 0) {
        std::printf("ratio %s: not measured\n", label);
        return;
    }
    std::printf("ratio %s: %.2f%s\n", label, a / b, target);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // The library keeps the display for the whole run; it is never freed.
    CollectingReporter reporter(*benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fflush(stdout);
    PrintRatio(reporter, "BM_ValueToText", "BM_ToChars18Digits",
               "ValueToText / to_chars(18 digits)", "");
    PrintRatio(reporter, "BM_ValueToText", "BM_ToCharsShortest", "ValueToText / to_chars(shortest)",
               "");
    PrintRatio(reporter, "BM_ValueToText", "BM_Snprintf15G", "ValueToText / snprintf(%.15G)", "");
    PrintRatio(reporter, "BM_TextToValue", "BM_FromChars", "TextToValue / from_chars",
               " (target <= 1.3)");
    PrintRatio(reporter, "BM_TextToValue", "BM_Strtod", "TextToValue / strtod", "");
    benchmark::Shutdown();
    return 0;
}
