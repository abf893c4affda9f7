#pragma once

#include <functional>

namespace Bench {

/// A static object of this class adds a benchmark to the program, from any source file in this folder.
class CBenchmark {
public:
    explicit CBenchmark(void (*run)());
};

double MeasureSeconds(const std::function<void()>& work);

/// How many times as long `first` takes as `second`. They take turns, so that both meet the same machine, and the best
/// time of each counts. Each should run for some milliseconds, or for less over more rounds.
double CompareSpeed(const std::function<void()>& first, const std::function<void()>& second, int rounds = 60);

/// Prints the line "name value".
void Report(const char* name, double value);

}  // namespace Bench
