#pragma once

#include <functional>

namespace Bench {

/// A static object of this class adds a benchmark to the program, from any source file in this folder.
class CBenchmark {
public:
    /// One of those that share the program's process, in no set order.
    explicit CBenchmark(void (*run)());
    /// One that runs in a process of its own once the others are done, so that neither its work nor the time that it
    /// takes moves their figures. `name` tells the process which one to run. With the environment variable `alone`
    /// set, the program runs only this one.
    CBenchmark(const char* name, const char* alone, void (*run)());
};

double MeasureSeconds(const std::function<void()>& work);

/// Seconds since the program began.
double GetRunSeconds();

/// How many times as long `first` takes as `second`. They take turns, so that both meet the same machine, and the best
/// time of each counts. Each should run for some milliseconds, or for less over more rounds.
double CompareSpeed(const std::function<void()>& first, const std::function<void()>& second, int rounds = 60);

/// Prints the line "name value".
void Report(const char* name, double value);

}  // namespace Bench
