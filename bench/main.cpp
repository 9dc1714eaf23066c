// Runs the benchmarks, then prints each measured benchmark as a multiple of
// its reference from the same run, against its target.

#include "bench/ratio.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstdio>
#include <map>

namespace bench {

// Gathers the measured/reference pairs, collects times through a console reporter while the
// benchmarks run, and compares them afterwards. The list is a function-local static, so
// initializers in other source files can add to it before main, whatever order they run in.
std::vector<Ratio>& Ratios()
{
    static std::vector<Ratio> ratios;
    return ratios;
}

namespace {

class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With repetitions, each iteration run overwrites the last and the median, reported
            // after them, is what stays.
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }

    void PrintRatios() const
    {
        int failed = 0;
        for (const Ratio& r : Ratios()) {
            const auto measured = m_times.find(r.measured);
            const auto reference = m_times.find(r.reference);
            // A pair is skipped when a filter left out either side; a zero reference would make
            // the division meaningless.
            if (measured == m_times.end() || reference == m_times.end() || reference->second <= 0)
                continue;
            const double ratio = measured->second / reference->second;
            // The limit itself passes: 30 ns against 20 ns gives 1.5, which meets a target of 1.5.
            const bool ok = ratio <= r.target;
            failed += !ok;
            std::printf("%-28s %6.2f x %-20s (target <= %.1f) %s\n", r.measured.c_str(), ratio, r.reference.c_str(),
                r.target, ok ? "ok" : "MISSED");
        }
        if (failed)
            std::printf("%d target(s) missed\n", failed);
    }

private:
    std::map<std::string, double> m_times;
};

} // namespace
} // namespace bench

// Missed targets are only printed; the exit code stays 0.
int main(int argc, char** argv)
{
    // The pictures are drawn with Qt's painter, which needs a GUI application.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
