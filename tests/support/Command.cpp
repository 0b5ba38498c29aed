/*
 * Runs shell command lines through a pipe, collecting output and exit status, and quotes words for
 * use in them.
 */
#include "Command.h"

#include <array>
#include <cstdio>
#include <memory>
#include <sys/wait.h>

CommandResult runCommand(const std::string& commandLine)
{
    CommandResult result;
    const std::string merged = commandLine + " 2>&1";
    FILE* pipe = popen(merged.c_str(), "r");
    if (!pipe) {
        result.output = "cannot start: " + commandLine;
        return result;
    }
    std::array<char, 4096> chunk;
    std::size_t count;
    while ((count = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0)
        result.output.append(chunk.data(), count);
    const int status = pclose(pipe);
    // A shell killed by a signal leaves exitStatus at -1.
    if (status != -1 && WIFEXITED(status))
        result.exitStatus = WEXITSTATUS(status);
    return result;
}

std::string shellQuoted(std::string_view word)
{
    std::string quoted = "'";
    for (char c : word) {
        // Single quotes allow no escapes, so a quote closes the string, adds an escaped one and
        // reopens it: it's becomes 'it'\''s'.
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}
