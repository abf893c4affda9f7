#pragma once

#include <functional>

namespace Bench {

/// A static object of this class adds a benchmark to the program, from any source file in this folder. Each runs in a
/// process of its own, one after the other, so that neither what another did to the process (its heap, its caches,
/// the windows and threads that it left) nor the time that it took moves its figures.
class CBenchmark {
public:
    /// `name` tells the process which one to run. With the environment variable `alone` set, the program runs only
    /// those benchmarks whose variables are set; BENCH_SKIP, a list of names separated by commas, leaves those out. Run
    /// in more than one process, one after the other, the benchmark prints each figure once: the median of the
    /// processes' figures (and its other lines as the first printed them), so that what one process happens to meet,
    /// all through its life, moves no figure.
    CBenchmark(const char* name, const char* alone, void (*run)(), int processes = 1);
};

/// Runs the benchmark of that name once more, in a process of its own that inherits this one's environment, and waits
/// for it: a benchmark whose parts must not meet what the others left runs each so, telling it which through a
/// variable. What it prints goes where this program's output goes. Returns its exit code.
int RunInProcessOfItsOwn(const char* name);

double MeasureSeconds(const std::function<void()>& work);

/// The processor time that the calling thread has spent, in seconds: what it did, whatever else the machine ran
/// meanwhile. Under Wine it moves in steps of 10 ms, so it measures only spans of some seconds.
double GetThreadSeconds();

/// Seconds since the program began.
double GetRunSeconds();

/// The best time of each of two pieces of work that took turns, so that both met the same machine.
struct SComparison {
    double firstSeconds;
    double secondSeconds;

    /// How many times as long the first takes as the second.
    double GetRatio() const { return firstSeconds / secondSeconds; }
};

/// Each should run for some milliseconds, or for less over more rounds.
SComparison CompareSpeed(const std::function<void()>& first, const std::function<void()>& second, int rounds = 60);

/// Prints the line "name value".
void Report(const char* name, double value);

}  // namespace Bench
