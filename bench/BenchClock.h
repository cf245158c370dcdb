// Timing helpers shared by the workload programs: frame stamps, mean and the
// nearest-rank p95, the main thread's CPU time from /proc/self/schedstat and
// this thread's CPU clock.
//
// In the page (the workloads built for the web) there is neither: the page's
// one thread runs the workload's loop without yielding, so the main thread's
// time is performance.now() around the work (waits on the browser's GPU
// process and time taken by other processes included).
#pragma once

#include <time.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <numeric>
#include <vector>

namespace garden::bench {

using SteadyClock = std::chrono::steady_clock;

inline double Ms(SteadyClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

inline double Mean(const std::vector<double>& v) {
    return v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
}

// Nearest-rank p95: of 600 sorted samples, the 570th (index 569).
inline double P95(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t rank = (v.size() * 95 + 99) / 100;
    return v[rank - 1];
}

// CPU time of this thread in nanoseconds (first field of /proc/self/schedstat).
inline long long MainThreadCpuNs() {
#ifdef __EMSCRIPTEN__
    return static_cast<long long>(emscripten_get_now() * 1e6);
#else
    std::ifstream in("/proc/self/schedstat");
    long long ns = 0;
    in >> ns;
    return ns;
#endif
}

// CPU time of this thread so far, in milliseconds.
inline double ThisThreadCpuMs() {
#ifdef __EMSCRIPTEN__
    return emscripten_get_now();
#else
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
#endif
}

}  // namespace garden::bench
