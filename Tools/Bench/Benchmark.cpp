#include "Tools/Bench/Benchmark.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <vector>

namespace Bench {

namespace {

std::vector<void (*)()>& GetBenchmarks() {
    static std::vector<void (*)()> benchmarks;
    return benchmarks;
}

}  // namespace

CBenchmark::CBenchmark(void (*run)()) { GetBenchmarks().push_back(run); }

double MeasureSeconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double CompareSpeed(const std::function<void()>& first, const std::function<void()>& second, int rounds) {
    double firstBest = std::numeric_limits<double>::infinity();
    double secondBest = firstBest;
    for (int round = 0; round < rounds; ++round) {
        firstBest = std::min(firstBest, MeasureSeconds(first));
        secondBest = std::min(secondBest, MeasureSeconds(second));
    }
    return firstBest / secondBest;
}

void Report(const char* name, double value) { std::printf("%s %.2f\n", name, value); }

}  // namespace Bench

int main() {
    for (const auto run : Bench::GetBenchmarks()) run();
}
