#pragma once
// Wall-clock times of the benchmarks of one run and their medians, so that
// every benchmark prints its floor's time measured in the same run and the
// ratio of the two medians. Wall clock counts: the syncs of a commit are part
// of what a user waits for. The process's CPU time is printed beside it, as
// it shows the engine's own cost when the disk's syncs vary.

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

class Stopwatch {
public:
    Stopwatch() : fStart(std::chrono::steady_clock::now()), fCpuStart(std::clock()) {}
    double Seconds() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - fStart).count(); }
    double CpuSeconds() const { return double(std::clock() - fCpuStart) / CLOCKS_PER_SEC; }

private:
    std::chrono::steady_clock::time_point fStart;
    std::clock_t fCpuStart;
};

// Seconds per unit (row, shooter, card) of each round, by benchmark and N.
inline std::map<std::pair<std::string, int>, std::vector<double>>& Rounds() {
    static std::map<std::pair<std::string, int>, std::vector<double>> rounds;
    return rounds;
}

inline void AddRound(const std::string& name, int n, double secondsPerUnit) { Rounds()[{name, n}].push_back(secondsPerUnit); }
// A round of `units` timed by the clock: wall clock under the name, CPU time under name + " cpu".
inline double AddRound(const std::string& name, int n, const Stopwatch& clock, int units) {
    const double wall = clock.Seconds() / units;
    AddRound(name, n, wall);
    AddRound(name + " cpu", n, clock.CpuSeconds() / units);
    return wall;
}

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

inline double MedianOf(const std::string& name, int n) {
    const auto it = Rounds().find({name, n});
    return it == Rounds().end() ? 0 : Median(it->second);
}

// "N=1000: <what> 12.3 us per row, floor 4.5 us, ratio 2.7" for every N
// measured of both, then the growth of the measured median from the
// smallest to the largest N.
inline void PrintRatios(const std::string& measured, const std::string& floor, const char* unit) {
    std::printf("\n%s against %s, medians of the wall-clock rounds:\n", measured.c_str(), floor.c_str());
    std::vector<int> ns;
    for (const auto& [key, v] : Rounds())
        if (key.first == measured) ns.push_back(key.second);
    for (int n : ns) {
        const double m = MedianOf(measured, n), f = MedianOf(floor, n);
        const double mc = MedianOf(measured + " cpu", n), fc = MedianOf(floor + " cpu", n);
        std::printf("N=%d: %.1f us per %s, floor %.1f us, ratio %.2f (CPU %.1f us, floor %.1f us, ratio %.2f)\n", n,
                    m * 1e6, unit, f * 1e6, f > 0 ? m / f : 0, mc * 1e6, fc * 1e6, fc > 0 ? mc / fc : 0);
    }
    if (ns.size() >= 2 && MedianOf(measured, ns.front()) > 0)
        std::printf("growth per %s from N=%d to N=%d: %.2f\n", unit, ns.front(), ns.back(),
                    MedianOf(measured, ns.back()) / MedianOf(measured, ns.front()));
}

} // namespace bench
