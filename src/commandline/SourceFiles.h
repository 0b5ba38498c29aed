#pragma once

#include <string>
#include <string_view>
#include <vector>

// The Pascal files a check reads, and what could not be looked at.
struct SourceFiles
{
    std::vector<std::string> files;
    std::vector<std::string> problems; // one line each, naming the path
};

// A file named as itself, whatever its name; the Pascal sources of a folder at any depth, its
// entries in the order of their names' bytes, so that reports compare from run to run. A file or
// folder reached a second time, through a link or a repeated path, is taken once, and a link
// back to a folder above does not loop.
SourceFiles FindSourceFiles(const std::vector<std::string>& paths);

// Whether a folder's file is read as Pascal: .pas .pp .p .lpr .dpr .dpk .inc in any case.
bool IsPascalSourceName(std::string_view name);
