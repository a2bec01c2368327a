/*
 * At destruction, writes each named way's median sample, in milliseconds, as a counter under that
 * way's name.
 */
#include "SideBySide.h"

#include <algorithm>

namespace zel::bench {

SideBySide::SideBySide(benchmark::State& state, std::vector<std::string> names)
    : state_(state), names_(std::move(names)), samples_(names_.size()) {}

SideBySide::~SideBySide() {
    for (size_t way = 0; way < names_.size(); ++way) {
        std::vector<double>& s = samples_[way];
        if (s.empty()) continue;
        // A partial sort that places only the middle element; with an even count this takes the
        // upper middle sample, e.g. index 2 of 4.
        std::nth_element(s.begin(), s.begin() + std::ptrdiff_t(s.size() / 2), s.end());
        state_.counters[names_[way]] = s[s.size() / 2] * 1e3;
    }
}

} // namespace zel::bench
