#pragma once

#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <vector>

namespace zel::bench {

// Times several ways of doing one job in turn within every iteration, so that a busy
// machine slows them alike, and reports the median of each as a counter in milliseconds.
// The benchmark's own time is that of the first way.
class SideBySide {
public:
    SideBySide(benchmark::State& state, std::vector<std::string> names);
    ~SideBySide(); // writes the counters

    // Runs `work` as way number `way` of this iteration.
    template <class Work> void time(size_t way, Work&& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        record(way,
               std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    // Takes `seconds` as way number `way` of this iteration, for a way timed as part of
    // another one.
    void record(size_t way, double seconds) {
        samples_[way].push_back(seconds);
        if (way == 0) state_.SetIterationTime(seconds);
    }

private:
    benchmark::State& state_;
    std::vector<std::string> names_;
    std::vector<std::vector<double>> samples_;
};

} // namespace zel::bench
