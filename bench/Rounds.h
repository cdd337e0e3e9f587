// Benchmarks in turns. With ZARKEL_BENCH_ROUNDS=N a program registers each
// of its benchmarks N times, one of each to a round ("<name>/round:<r>"),
// the order within a round reversed every other round, so that the
// program's code and its yardstick run in turns (A B, B A, A B, ...) and
// meet the same load of a shared machine; scripts/bench.py takes the ratio
// of each round and the median of the rounds. Without it each benchmark is
// registered once under its plain name.
#pragma once

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace zarkel::bench {

// Makes one benchmark under the given name (round suffix included).
using Registrar = std::function<void(const std::string& name)>;

struct Entry {
    std::string name;
    Registrar add;
};

inline int roundCount() {
    const char* given = std::getenv("ZARKEL_BENCH_ROUNDS");
    const int rounds = given != nullptr ? std::atoi(given) : 0;
    return rounds > 0 ? rounds : 0;
}

// Registers entries once each, or in rounds (see above).
inline void registerInTurns(const std::vector<Entry>& entries) {
    const int rounds = roundCount();
    if (rounds == 0) {
        for (const Entry& entry : entries)
            entry.add(entry.name);
        return;
    }
    for (int r = 0; r < rounds; ++r) {
        const std::string suffix = "/round:" + std::to_string(r);
        if (r % 2 == 0) {
            for (auto it = entries.begin(); it != entries.end(); ++it)
                it->add(it->name + suffix);
        } else {
            for (auto it = entries.rbegin(); it != entries.rend(); ++it)
                it->add(it->name + suffix);
        }
    }
}

} // namespace zarkel::bench
