/*
 * Decides from the arguments whether the program was started for a command, and carries it out on
 * the streams given. The outer function looks at the first argument and passes the words after the
 * program's name to the inner one, which prints help or version or runs the check. Exceptions
 * derived from std::exception that parsing or checking throws become a message and status 2.
 */
#include "CommandLine.h"

#include "BrevaneVersion.h"
#include "CheckCommand.h"
#include "SourceCheck.h"

#include <iostream>

namespace {

std::string usage()
{
    return "Usage: brevane\n"
           "       brevane check [--target NAME]... [--format fpc|gcc|sarif] [--verbose] PATH...\n"
           "       brevane --help | --version\n";
}

std::string help()
{
    // The target and rule lists come from the tables themselves, so a new row shows up here
    // without a change to this text.
    std::string text =
        usage() +
        "\n"
        "Without arguments, Brevane opens its window.\n"
        "\n"
        "check finds the message dialog calls in Pascal sources whose Escape key or\n"
        "close box takes the path of a button the user did not press, and the calls a\n"
        "target cannot build or run. PATH is a file, or a folder whose .pas .pp .p\n"
        ".lpr .dpr .dpk and .inc files are checked at any depth.\n"
        "\n"
        "  --target NAME    check for the targets whose name holds NAME, ignoring\n"
        "                   case; may repeat; without it, every target:\n" +
        TargetCaptionList() +
        "  --format FORMAT  fpc:   path(line,col) Warning: text (the default, which\n"
        "                          the Lazarus IDE reads as Free Pascal messages)\n"
        "                   gcc:   path:line:col: warning: text\n"
        "                   sarif: a SARIF 2.1.0 log, for code scanning\n"
        "  --verbose        list the calls that were not checked, and why\n"
        "\n"
        "Rules:\n";
    for (const CheckRule& rule : CheckRules())
        text += "  " + std::string(rule.id) + "  " + std::string(rule.summary) + '\n';
    text += "\n"
            "Exit status: 0 no findings, 1 findings, 2 bad usage or a file that could not be "
            "read.\n";
    return text;
}

} // namespace

int RunCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    // No arguments read as an empty command, which is refused below as unknown. So the list holds
    // at least one word where begin() + 1 is taken.
    const std::string command = arguments.empty() ? std::string() : arguments.front();
    if (command == "--help" || command == "-h" || command == "help") {
        out << help();
        return 0;
    }
    if (command == "--version") {
        out << "Brevane " << BrevaneVersion << '\n';
        return 0;
    }
    try {
        // Thrown inside the try block, so that an unknown command is reported the same way as a
        // bad option.
        if (command != "check")
            throw UsageError("unknown command \"" + command + "\"");
        return RunCheck(ParseCheckArguments({arguments.begin() + 1, arguments.end()}), out, err);
    } catch (const UsageError& error) {
        // UsageError is also a std::exception, so its handler must come first; only this one adds
        // the usage text.
        err << "brevane: " << error.what() << '\n' << usage();
        return 2;
    } catch (const std::exception& error) {
        err << "brevane: " << error.what() << '\n';
        return 2;
    }
}

std::optional<int> RunCommandLine(int argc, char** argv)
{
    // The first argument alone decides. "-style" opens the window, and so does "--verbose";
    // "--help" and "check" are commands, and so is any word without a dash, even an unknown one.
    if (argc < 2 || (argv[1][0] == '-' && std::string_view(argv[1]) != "--help" &&
                     std::string_view(argv[1]) != "-h" && std::string_view(argv[1]) != "--version"))
        return std::nullopt;
    return RunCommand({argv + 1, argv + argc}, std::cout, std::cerr);
}
