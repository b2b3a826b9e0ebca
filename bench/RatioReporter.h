#pragma once
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace benchsupport {

/// Prints what the console reporter prints, then one benchmark's time against its plain
/// counterpart of the same run (the median of repetitions when there are some) and their ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    /// `what` and `plainWhat` name the two sides in the last line; `aim` is the ratio aimed at.
    RatioReporter(std::string engineSide, std::string plainSide, std::string what, std::string plainWhat, double aim)
        : engine_(std::move(engineSide)), plain_(std::move(plainSide)), what_(std::move(what)),
          plainWhat_(std::move(plainWhat)), aim_(aim) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.aggregate_name.empty() || run.aggregate_name == "median")
                times_[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto engine = times_.find(engine_), plain = times_.find(plain_);
        if (engine != times_.end() && plain != times_.end() && plain->second > 0)
            std::printf("%s %.2f us, %s %.2f us: ratio %.2f (aim: %g or less)\n", what_.c_str(), engine->second,
                        plainWhat_.c_str(), plain->second, engine->second / plain->second, aim_);
    }

private:
    std::string engine_, plain_, what_, plainWhat_;
    double aim_;
    std::map<std::string, double> times_;
};

/// Runs the benchmarks of the program with the reporter.
inline int RunWithRatio(int argc, char** argv, RatioReporter& reporter) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace benchsupport
