// Start-up as a user meets it: on a private X server, the time from launching the program until
// its main window is mapped, and the process's peak memory at that moment, beside a bare Qt
// Widgets program that shows one empty window, launched alternately in the same run.

#include "TMapWatcher.h"
#include "TXvfb.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Launches two programs in turn on a private display, times each from just before its launch until
// its window is mapped, and compares the medians. For each launch, measure spawns the process,
// waits on the watcher, reads the peak memory and kills the process, in that order. The samples
// gather in the two Program records, which main reduces to medians and ratios at the end. A
// failure anywhere is thrown up to main, which prints it and returns 1.
extern char** environ;

namespace {

constexpr double goal = 1.3;
// Applies to each launch on its own, not to the whole benchmark.
constexpr auto mapTimeout = std::chrono::seconds(60);

// A program to launch and its samples. The title must equal the window's title exactly, as the
// watcher compares the whole text. Both vectors gain one entry per counted launch.
struct Program
{
    const char* label;
    const char* path;
    const char* title;
    std::vector<double> milliseconds;
    std::vector<double> peakKilobytes;
};

// The environment of this process with the display replaced and the X11 platform forced, so that
// an offscreen setting inherited from a test run cannot hide the window.
std::vector<std::string> childEnvironment(const std::string& display)
{
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) {
        const std::string text = *variable;
        // rfind with position 0 matches only at the start, so a variable that merely contains the
        // text is kept. The old entries must go, since with two of one name a lookup usually finds
        // the first.
        if (text.rfind("DISPLAY=", 0) != 0 && text.rfind("QT_QPA_PLATFORM=", 0) != 0)
            variables.push_back(text);
    }
    variables.push_back("DISPLAY=" + display);
    variables.push_back("QT_QPA_PLATFORM=xcb");
    return variables;
}

// The pointers lead into the strings themselves, so the vector passed in must outlive them and
// stay unchanged while they are in use. The closing null is what ends argv and envp.
std::vector<char*> pointersTo(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& text : strings)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

pid_t spawn(const std::vector<std::string>& command, std::vector<std::string> environment)
{
    // posix_spawn wants pointers to writable characters, hence this copy, and the environment
    // taken by value.
    std::vector<std::string> arguments = command;
    std::vector<char*> argv = pointersTo(arguments);
    std::vector<char*> envp = pointersTo(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Warnings of the programs would interleave with the report.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawn returns the error number itself, so the message is made from that and not from
    // errno. No search path is used: the first argument has to be a path.
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throw std::runtime_error("Cannot start " + command[0] + ": " + std::strerror(error));
    return pid;
}

// The wait reaps the process, so that no zombie stays behind from one launch to the next.
void stop(pid_t pid)
{
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

double peakKilobytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        // "VmHWM:" is six characters long. strtod skips the blanks after it and stops at the unit,
        // so "VmHWM:   51234 kB" gives 51234. Without such a line the result is 0.
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr);
    }
    return 0;
}

void measure(Program& program, TMapWatcher& watcher, const std::string& display, bool record)
{
    // Taken before the spawn, so that creating the process counts too. It must be the clock the
    // watcher uses, as the two times are subtracted.
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = spawn({program.path}, childEnvironment(display));
    const auto mapped = watcher.waitForWindow(pid, program.title, mapTimeout);
    // Read while the process still exists: once it is killed, its status no longer has the memory
    // lines.
    const double peak = peakKilobytes(pid);
    // Stopped before the result is looked at, so that a launch that showed no window leaves no
    // process running when the exception is thrown.
    stop(pid);
    if (!mapped)
        throw std::runtime_error(std::string(program.path) + " showed no window \"" +
                                 program.title + "\"");
    if (!record)
        return;
    program.milliseconds.push_back(
        std::chrono::duration<double, std::milli>(*mapped - start).count());
    program.peakKilobytes.push_back(peak);
}

// Sorts its own copy, so the samples keep their order. There must be at least one value. Of 15
// values it takes index 7; of 4, the mean of indexes 1 and 2.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void printRatio(const char* what, double value)
{
    std::printf("%-36s %8.2f  (goal <= %.1f: %s)\n", what, value, goal,
                value <= goal ? "met" : "MISSED");
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 15;
    for (int i = 1; i < argc; ++i) {
        // atoi gives 0 for text that is no number, and max raises that to 1, so the medians have a
        // sample.
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "usage: %s [--runs N]\n", argv[0]);
            return 1;
        }
    }

    try {
        // Declared before the watcher, so it is destroyed after it: the watcher disconnects first.
        const TXvfb screen;
        if (screen.display.isEmpty())
            throw std::runtime_error("Xvfb did not start");
        const std::string display = screen.display.toStdString();
        TMapWatcher watcher(display);
        Program bare{"bare window", BARE_WINDOW_PATH, "Bare window", {}, {}};
        Program brevane{"Brevane", BREVANE_PATH, "Brevane", {}, {}};

        // The first launch of each fills the file cache; it is not counted.
        for (int run = -1; run < runs; ++run) {
            for (Program* program : {&bare, &brevane})
                measure(*program, watcher, display, run >= 0);
        }

        std::printf("%d runs each, alternating, medians:\n\n", runs);
        std::printf("%-16s %12s %16s\n", "program", "time ms", "peak memory kB");
        for (const Program* program : {&bare, &brevane}) {
            std::printf("%-16s %12.1f %16.0f\n", program->label, median(program->milliseconds),
                        median(program->peakKilobytes));
        }
        std::printf("\n");
        printRatio("time to mapped window, ratio",
                   median(brevane.milliseconds) / median(bare.milliseconds));
        printRatio("peak memory, ratio",
                   median(brevane.peakKilobytes) / median(bare.peakKilobytes));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
