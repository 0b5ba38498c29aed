// `brevane check` over the Lazarus sources Debian ships, against `grep -rl MessageDlg` over the
// same Pascal files in the same run, and per byte on a tenth of the tree against all of it, less
// the program's start-up, which `brevane --version` takes. Each command runs once to warm the
// cache, then five times; the figures are medians of wall time.

#include "SourceFiles.h"
#include "TBaselineReporter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

// Finds the Pascal files, times five commands over them and prints two ratios against their
// limits. The root comes from the argument or the package listing, FindSourceFiles turns it into
// the file list, and each argument vector is built from these before the first timing. The
// commands then run strictly one after another through medianSecondsOf, so none competes with
// another. A command that cannot start, dies from a signal or exits above its permitted status
// ends the whole program with status 1.
extern char** environ;

namespace {

// Odd, so that the sorted times have one middle element: index 5 / 2 = 2 has two times below it
// and two above.
constexpr int repetitions = 5;

// The root of lazarus-src-2.2: the folder above the LCL's Dialogs unit.
std::string lazarusSources()
{
    std::FILE* listing = popen("dpkg-query -L lazarus-src-2.2", "r");
    if (!listing)
        return {};
    std::string root;
    char line[4096];
    while (std::fgets(line, sizeof line, listing)) {
        std::string path(line);
        // fgets keeps the line break, and with it the suffix test below would match no line.
        if (!path.empty() && path.back() == '\n')
            path.pop_back();
        // "/usr/src/x/lcl/dialogs.pp" gives "/usr/src/x". With no match, or no such package, root
        // stays empty and main prints its usage.
        if (path.ends_with("/lcl/dialogs.pp"))
            root = path.substr(0, path.size() - std::string("/lcl/dialogs.pp").size());
    }
    pclose(listing);
    return root;
}

// Seconds of wall time the command took, its output thrown away; exits when it failed.
double secondsOf(const std::vector<std::string>& command, int worstStatus)
{
    // The pointers lead into the strings of `command`, which has to outlive the spawn; the null at
    // the end marks where the arguments stop.
    std::vector<char*> argv;
    for (const std::string& argument : command)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // These apply in the child alone, so this program's own output and its failure message still
    // appear.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    int status = 0;
    // waitpid runs only after a successful spawn, since `child` holds no process otherwise. The
    // time therefore runs from before the spawn until the child has ended.
    const bool ran = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0 &&
                     waitpid(child, &status, 0) == child;
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    posix_spawn_file_actions_destroy(&actions);
    // The exit status means something only after a normal exit, so that is tested first. With
    // worstStatus 1, statuses 0 and 1 pass and 2 ends the benchmark.
    if (!ran || !WIFEXITED(status) || WEXITSTATUS(status) > worstStatus) {
        std::fprintf(stderr, "%s failed\n", command[0].c_str());
        std::exit(1);
    }
    return took.count();
}

double medianSecondsOf(const std::vector<std::string>& command, int worstStatus)
{
    secondsOf(command, worstStatus);
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i)
        times.push_back(secondsOf(command, worstStatus));
    std::ranges::sort(times);
    return times[repetitions / 2];
}

std::uintmax_t bytesOf(const std::vector<std::string>& files)
{
    // file_size throws when a file cannot be read, and nothing here catches it.
    std::uintmax_t bytes = 0;
    for (const std::string& file : files)
        bytes += std::filesystem::file_size(file);
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string root = argc > 1 ? argv[1] : lazarusSources();
    if (root.empty()) {
        std::fprintf(stderr, "usage: check_benchmark [FOLDER] (default: lazarus-src-2.2)\n");
        return 2;
    }
    const std::vector<std::string> all = FindSourceFiles({root}).files;
    std::vector<std::string> tenth;
    // Takes indexes 0, 10, 20 and so on, so the sample is spread over the whole list; 25 files
    // give 3.
    for (std::size_t i = 0; i < all.size(); i += 10)
        tenth.push_back(all[i]);

    // grep -r takes the same files as the check by these names, in any case.
    std::vector<std::string> grep{"grep", "-rl", "MessageDlg"};
    // No shell stands between, so the brackets reach grep as they are and grep matches them
    // itself.
    for (const char* extension : {"[pP][aA][sS]", "[pP][pP]", "[pP]", "[lL][pP][rR]",
                                  "[dD][pP][rR]", "[dD][pP][kK]", "[iI][nN][cC]"})
        grep.push_back(std::string("--include=*.") + extension);
    grep.push_back(root);
    std::vector<std::string> checkTree{BREVANE_PATH, "check", root};
    std::vector<std::string> checkAll{BREVANE_PATH, "check", "--"};
    // Every path becomes an argument of its own, so the list has to fit the system's limit on
    // argument size; past it the spawn fails and secondsOf exits.
    checkAll.insert(checkAll.end(), all.begin(), all.end());
    std::vector<std::string> checkTenth{BREVANE_PATH, "check", "--"};
    checkTenth.insert(checkTenth.end(), tenth.begin(), tenth.end());

    const double startSeconds = medianSecondsOf({BREVANE_PATH, "--version"}, 0);
    // grep exits with 1 when nothing matches, which is no failure here.
    const double grepSeconds = medianSecondsOf(grep, 1);
    const double treeSeconds = medianSecondsOf(checkTree, 1);
    const double allSeconds = medianSecondsOf(checkAll, 1);
    const double tenthSeconds = medianSecondsOf(checkTenth, 1);
    const double allBytes = double(bytesOf(all));
    const double tenthBytes = double(bytesOf(tenth));

    std::printf("%s: %zu Pascal files, %.1f MB\n", root.c_str(), all.size(), allBytes / 1e6);
    std::printf("%-40s %10s %12s\n", "command", "median ms", "ns/byte");
    std::printf("%-40s %10.1f\n", "brevane --version (start-up)", startSeconds * 1e3);
    std::printf("%-40s %10.1f %12.2f\n", "grep -rl MessageDlg, the tree", grepSeconds * 1e3,
                grepSeconds * 1e9 / allBytes);
    std::printf("%-40s %10.1f %12.2f\n", "brevane check, the tree", treeSeconds * 1e3,
                treeSeconds * 1e9 / allBytes);
    std::printf("%-40s %10.1f %12.2f\n", "brevane check, every file named", allSeconds * 1e3,
                allSeconds * 1e9 / allBytes);
    // Divided by the sample's own bytes, since every tenth file need not hold a tenth of the
    // tree's bytes.
    std::printf("%-40s %10.1f %12.2f\n", "brevane check, every tenth file named",
                tenthSeconds * 1e3, tenthSeconds * 1e9 / tenthBytes);
    TBaselineReporter::printGoal("check / grep -rl, the whole tree", treeSeconds / grepSeconds, 5);
    // With a start-up of 0.01 s, 0.51 s for 50 MB and 0.06 s for 5 MB are both 10 ns per byte, a
    // ratio of 1. Left in, the start-up would weigh more on the small run and hide a cost that
    // grows faster than the input.
    TBaselineReporter::printGoal("per byte after start-up, every file / every tenth file",
                                 ((allSeconds - startSeconds) / allBytes) /
                                     ((tenthSeconds - startSeconds) / tenthBytes),
                                 1.5);
    return 0;
}
