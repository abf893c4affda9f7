/*
 * Runs each registered benchmark in a process of its own and prints its figures. CBenchmark
 * objects enter themselves in a list before main starts; main then launches this same program once
 * or more per entry, with a switch and the benchmark's name, and the child finds that name in its
 * own copy of the list and runs it. Where a benchmark asks for several processes, their output
 * comes back through a pipe and is merged into medians. Report and ReadFigure share the line
 * format that makes this possible.
 */
#include "Tools/Bench/Benchmark.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Quarn/System/Win32.h"

namespace Bench {

namespace {

/// What a process of its own is started with, before the name of the benchmark that it runs.
constexpr std::string_view kOwnProcessSwitch = "--own-process";

// A registered benchmark. If the environment variable named by alone is set, to whatever value,
// main leaves out the benchmarks whose own variable is not set.
struct SOwnProcess {
    const char* name;
    const char* alone;
    void (*run)();
    int processes;
};

// The list is built on first use, because CBenchmark objects in other source files register during
// static initialisation, whose order between files is not fixed.
std::vector<SOwnProcess>& GetOwnProcessBenchmarks() {
    static std::vector<SOwnProcess> benchmarks;
    return benchmarks;
}

const std::chrono::steady_clock::time_point& GetRunStart() {
    static const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    return start;
}

// Before any benchmark is added, so before any runs.
const std::chrono::steady_clock::time_point& kRunStart = GetRunStart();

/// Makes the handle one that a child process inherits, and returns it.
HANDLE Inheritable(HANDLE handle) {
    // A program may have no standard handles, so a null or invalid one is passed on untouched.
    if (handle && handle != INVALID_HANDLE_VALUE)
        SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    return handle;
}

/// Runs this program again for the benchmark of that name, and waits for it. What it prints goes where this program's
/// output goes, or with `output` into that. Returns its exit code.
int RunInOwnProcess(const char* name, std::string* output = nullptr) {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    // The quotes keep a path with spaces in one piece. The name has none, so it must not contain
    // spaces: main expects exactly three arguments.
    std::string commandLine = "\"" + std::string(path) + "\" " + std::string(kOwnProcessSwitch) + " " + name;
    HANDLE reading = nullptr, writing = nullptr;
    SECURITY_ATTRIBUTES inherited{sizeof(inherited), nullptr, TRUE};
    if (output && !CreatePipe(&reading, &writing, &inherited, 0)) {
        std::fprintf(stderr, "could not make a pipe for the benchmark %s (error %lu)\n", name, GetLastError());
        return 1;
    }
    // The pipe was made with both ends inheritable, but the child needs just the writing end.
    if (reading) SetHandleInformation(reading, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = Inheritable(GetStdHandle(STD_INPUT_HANDLE));
    startup.hStdOutput = output ? writing : Inheritable(GetStdHandle(STD_OUTPUT_HANDLE));
    startup.hStdError = Inheritable(GetStdHandle(STD_ERROR_HANDLE));
    PROCESS_INFORMATION process{};
    // What this process printed comes first.
    std::fflush(stdout);
    std::fflush(stderr);
    const BOOL isStarted =
        CreateProcessA(path, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    // Kept now, since CloseHandle below may overwrite the error.
    const DWORD startError = GetLastError();
    // Only the child's end is left open, so that the pipe ends with it.
    if (writing) CloseHandle(writing);
    if (!isStarted) {
        if (reading) CloseHandle(reading);
        std::fprintf(stderr, "could not start the benchmark %s (error %lu)\n", name, startError);
        return 1;
    }
    if (output) {
        char buffer[4096];
        // Reads until the child's end closes. This has to come before the wait: a child that fills
        // the pipe stops until somebody reads, and waiting first would hang both.
        for (DWORD count = 0; ReadFile(reading, buffer, sizeof(buffer), &count, nullptr) && count > 0;)
            output->append(buffer, count);
        CloseHandle(reading);
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    // Counts as a failure if the exit code cannot be read.
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(exitCode);
}

/// A line "name value" whose value is a number.
std::optional<std::pair<std::string, double>> ReadFigure(const std::string& line) {
    const std::size_t space = line.find(' ');
    // Exactly one space, and not at the start: "speedup 1.50" is a figure, "took 3 ms" is not.
    if (space == std::string::npos || space == 0 || line.find(' ', space + 1) != std::string::npos) return {};
    const std::string value = line.substr(space + 1);
    char* end = nullptr;
    const double number = std::strtod(value.c_str(), &end);
    // The whole value must be used up by the number. An empty one needs its own test, since strtod
    // then stops at the terminator as well.
    if (value.empty() || *end != '\0') return {};
    return std::pair{line.substr(0, space), number};
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = text.substr(start, end - start);
        // The child's standard output is in text mode, which writes each newline as "\r\n", and
        // the pipe delivers that unchanged.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

/// Runs the benchmark in its processes, one after the other, and prints the first one's lines, each figure as the
/// median of all the processes' figures of that name. Returns the worst exit code.
int RunInOwnProcesses(const SOwnProcess& benchmark) {
    // A single process has nothing to merge, so it prints straight to this program's output.
    if (benchmark.processes <= 1) return RunInOwnProcess(benchmark.name);
    int result = 0;
    std::vector<std::string> firstLines;
    std::map<std::string, std::vector<double>> figures;
    for (int process = 0; process < benchmark.processes; ++process) {
        std::string output;
        result = std::max(result, RunInOwnProcess(benchmark.name, &output));
        std::vector<std::string> lines = SplitLines(output);
        for (const std::string& line : lines) {
            if (const auto figure = ReadFigure(line)) figures[figure->first].push_back(figure->second);
        }
        // The lines are moved away, so this must follow the loop that reads them. Lines that
        // appear only in later processes are not printed.
        if (process == 0) firstLines = std::move(lines);
    }
    for (const std::string& line : firstLines) {
        const auto figure = ReadFigure(line);
        if (!figure) {
            std::printf("%s\n", line.c_str());
            continue;
        }
        std::vector<double>& values = figures[figure->first];
        std::ranges::sort(values);
        const std::size_t count = values.size();
        // The middle value, or the mean of the middle two: 1, 2, 9 give 2 and 1, 2, 4, 9 give 3.
        // There is at least one value, because the first process's own figure is among them.
        Report(figure->first.c_str(), count % 2 ? values[count / 2] : (values[count / 2 - 1] + values[count / 2]) / 2);
    }
    return result;
}

/// Whether BENCH_SKIP, the names of benchmarks separated by commas, names this one, which then does not run.
bool IsSkipped(std::string_view name) {
    const char* const skipped = std::getenv("BENCH_SKIP");
    for (std::string_view list = skipped ? skipped : ""; !list.empty();) {
        // Without a further comma the name runs to the end of the list, and the two min calls keep
        // both steps within it. Names must match exactly; a space after a comma would count as
        // part of the name.
        const std::size_t comma = std::min(list.find(','), list.size());
        if (list.substr(0, comma) == name) return true;
        list.remove_prefix(std::min(comma + 1, list.size()));
    }
    return false;
}

int RunOwnProcessBenchmark(std::string_view name) {
    for (const SOwnProcess& benchmark : GetOwnProcessBenchmarks()) {
        if (name == benchmark.name) {
            benchmark.run();
            return 0;
        }
    }
    std::fprintf(stderr, "there is no benchmark %.*s\n", static_cast<int>(name.size()), name.data());
    return 1;
}

}  // namespace

CBenchmark::CBenchmark(const char* name, const char* alone, void (*run)(), int processes) {
    // Only the pointers are stored, so the strings must last as long as the program, as literals
    // do.
    GetOwnProcessBenchmarks().push_back({name, alone, run, processes});
}

int RunInProcessOfItsOwn(const char* name) { return RunInOwnProcess(name); }

double MeasureSeconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Processor time that the calling thread has used since it began, in kernel and user mode
// together, or 0 if it cannot be read. Time spent waiting does not count, unlike in
// MeasureSeconds.
double GetThreadSeconds() {
    FILETIME created{}, ended{}, kernel{}, user{};
    if (!GetThreadTimes(GetCurrentThread(), &created, &ended, &kernel, &user)) return 0;
    const auto seconds = [](const FILETIME& time) {
        // A FILETIME holds units of 100 ns in two halves of 32 bits: 10,000,000 units make one
        // second.
        return static_cast<double>(std::uint64_t{time.dwHighDateTime} << 32 | time.dwLowDateTime) * 1e-7;
    };
    return seconds(kernel) + seconds(user);
}

// Each process has its own start, so within a benchmark's process the time spent on earlier
// benchmarks is not included.
double GetRunSeconds() { return std::chrono::duration<double>(std::chrono::steady_clock::now() - kRunStart).count(); }

// Takes turns between the two, so that a slow spell of the machine tends to hit both, and keeps
// each one's shortest time. With no rounds both times stay infinite.
SComparison CompareSpeed(const std::function<void()>& first, const std::function<void()>& second, int rounds) {
    SComparison best{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    for (int round = 0; round < rounds; ++round) {
        best.firstSeconds = std::min(best.firstSeconds, MeasureSeconds(first));
        best.secondSeconds = std::min(best.secondSeconds, MeasureSeconds(second));
    }
    return best;
}

// The name must be free of spaces, or ReadFigure would take the line for plain text and no median
// would be formed.
void Report(const char* name, double value) { std::printf("%s %.2f\n", name, value); }

}  // namespace Bench

int main(int argc, char** argv) {
    using namespace Bench;
    // The child leaves here. If it went on to the loop below, it would start processes of its own
    // without end.
    if (argc == 3 && argv[1] == kOwnProcessSwitch) return RunOwnProcessBenchmark(argv[2]);

    const auto isAlone = [](const SOwnProcess& benchmark) { return std::getenv(benchmark.alone) != nullptr; };
    const bool isAnyAlone = std::ranges::any_of(GetOwnProcessBenchmarks(), isAlone);
    int result = 0;
    for (const SOwnProcess& benchmark : GetOwnProcessBenchmarks()) {
        // BENCH_SKIP also wins over a benchmark's alone variable.
        if ((!isAnyAlone || isAlone(benchmark)) && !IsSkipped(benchmark.name))
            result = std::max(result, RunInOwnProcesses(benchmark));
    }
    return result;
}
