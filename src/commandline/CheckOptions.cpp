/*
 * Turns the words after the command into the settings of a check, or throws a UsageError whose
 * text can be printed as it is. One loop sorts the words into paths and options; what was not
 * given is filled in afterwards. A target name is matched against any part of a caption, so one
 * name can pick several rows.
 */
#include "CheckOptions.h"

#include "DialogTargets.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace {

char lower(char c)
{
    // tolower is defined only for unsigned char values and EOF, so a byte beyond ASCII must not
    // reach it as a negative number.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool containsIgnoringCase(std::string_view text, std::string_view part)
{
    return std::search(text.begin(), text.end(), part.begin(), part.end(),
                       [](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

ReportFormat formatNamed(std::string_view name)
{
    if (name == "fpc")
        return ReportFormat::Fpc;
    if (name == "gcc")
        return ReportFormat::Gcc;
    if (name == "sarif")
        return ReportFormat::Sarif;
    throw UsageError("unknown format \"" + std::string(name) +
                     "\"; the formats are fpc, gcc and sarif");
}

// The value of an option given as "--name value" or "--name=value", moving past it.
std::optional<std::string> optionValue(const std::vector<std::string>& arguments, std::size_t& i,
                                       std::string_view name)
{
    const std::string& argument = arguments[i];
    if (argument == name) {
        // The next word is taken as the value whatever it looks like, even with a leading dash;
        // only the end of the list is an error.
        if (i + 1 == arguments.size())
            throw UsageError(std::string(name) + " needs a value");
        // Moves the caller's index too, so that its loop does not read the value again as a path.
        return arguments[++i];
    }
    // The "=" must follow the name directly, so "--targets=x" is not taken for "--target".
    // "--target=" gives an empty value, not none.
    if (argument.starts_with(name) && argument.size() > name.size() && argument[name.size()] == '=')
        return argument.substr(name.size() + 1);
    return std::nullopt;
}

} // namespace

std::vector<std::size_t> TargetsNamed(std::string_view name)
{
    std::vector<std::size_t> rows;
    // An empty name would be found in every caption and pick the whole table.
    if (name.empty())
        return rows;
    for (std::size_t row = 0; row < DialogTargets.size(); ++row) {
        if (containsIgnoringCase(DialogTargets[row].caption, name))
            rows.push_back(row);
    }
    return rows;
}

std::string TargetCaptionList()
{
    std::string list;
    for (const DialogTarget& target : DialogTargets)
        list += "  " + std::string(target.caption) + '\n';
    return list;
}

CheckOptions ParseCheckArguments(const std::vector<std::string>& arguments)
{
    CheckOptions options;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone "-" counts as a path, and after "--" every word does, which lets a file name
        // begin with a dash.
        if (optionsEnded || argument == "-" || !argument.starts_with('-')) {
            options.paths.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--verbose") {
            options.verbose = true;
        } else if (const auto name = optionValue(arguments, i, "--target")) {
            const std::vector<std::size_t> rows = TargetsNamed(*name);
            if (rows.empty())
                throw UsageError("no target's name holds \"" + *name + "\"; the targets are:\n" +
                                 TargetCaptionList());
            // Repeated target options add up, whereas the last format given wins.
            options.targets.insert(options.targets.end(), rows.begin(), rows.end());
        } else if (const auto format = optionValue(arguments, i, "--format")) {
            options.format = formatNamed(*format);
        } else {
            throw UsageError("unknown option " + argument);
        }
    }
    if (options.paths.empty())
        throw UsageError("check needs a file or folder to check");
    if (options.targets.empty()) {
        for (std::size_t row = 0; row < DialogTargets.size(); ++row)
            options.targets.push_back(row);
    }
    // unique() drops only neighbouring repeats, so sorting comes first: 5, 3, 5 becomes 3, 5, 5
    // and then 3, 5.
    std::ranges::sort(options.targets);
    const auto repeated = std::ranges::unique(options.targets);
    options.targets.erase(repeated.begin(), repeated.end());
    return options;
}
