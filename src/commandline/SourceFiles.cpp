/*
 * Turns the named paths into one list of files to read and one message for each path that could
 * not be examined. FindSourceFiles passes the paths to a single TSourceWalk, which descends into
 * folders and writes into the result it was given by reference. Its two sets of canonical paths
 * last for the whole run, so a file reached through two different arguments is still listed once.
 */
#include "SourceFiles.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace {

class TSourceWalk
{
public:
    explicit TSourceWalk(SourceFiles& found) : found_(found) {}

    void add(const fs::path& path)
    {
        std::error_code error;
        const fs::file_status status = fs::status(path, error);
        if (error)
            problem(path, error);
        else if (fs::is_directory(status))
            walk(path);
        else
            take(path);
    }

private:
    // The folder is recorded before its entries are read, so a link inside it that leads back here
    // ends the recursion at the insert.
    void walk(const fs::path& folder)
    {
        std::error_code error;
        const fs::path real = fs::canonical(folder, error);
        if (error)
            return problem(folder, error);
        if (!seenFolders_.insert(real).second)
            return;
        std::vector<fs::path> entries;
        fs::directory_iterator entry(folder, error);
        for (; !error && entry != fs::directory_iterator(); entry.increment(error))
            entries.push_back(entry->path());
        // A failure partway through reading drops the entries gathered so far: the folder gives a
        // problem and no files.
        if (error)
            return problem(folder, error);
        std::ranges::sort(entries, {}, [](const fs::path& path) { return path.native(); });
        for (const fs::path& path : entries) {
            const fs::file_status status = fs::status(path, error);
            if (!error && fs::is_directory(status))
                walk(path);
            else if (IsPascalSourceName(path.filename().native()))
                error ? problem(path, error) : take(path);
        }
    }

    void take(const fs::path& file)
    {
        std::error_code error;
        const fs::path real = fs::canonical(file, error);
        // The canonical path serves only for comparison, and the list keeps the path as it was
        // reached. If no canonical path can be had, the file is listed without a check for
        // repeats.
        if (error || seenFiles_.insert(real).second)
            found_.files.push_back(file.native());
    }

    void problem(const fs::path& path, const std::error_code& error)
    {
        found_.problems.push_back(path.native() + ": " + error.message());
    }

    SourceFiles& found_;
    std::set<fs::path> seenFolders_;
    std::set<fs::path> seenFiles_;
};

} // namespace

bool IsPascalSourceName(std::string_view name)
{
    static constexpr std::array<std::string_view, 7> extensions{".pas", ".pp",  ".p",  ".lpr",
                                                                ".dpr", ".dpk", ".inc"};
    const std::size_t dot = name.rfind('.');
    // A leading dot starts a hidden file's name, not an extension, so ".pas" alone is refused,
    // while "Unit1.PAS" yields ".pas" and "a.pas.bak" yields ".bak".
    if (dot == std::string_view::npos || dot == 0)
        return false;
    std::string extension(name.substr(dot));
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return std::ranges::find(extensions, extension) != extensions.end();
}

SourceFiles FindSourceFiles(const std::vector<std::string>& paths)
{
    SourceFiles found;
    TSourceWalk walk(found);
    for (const std::string& path : paths)
        walk.add(path);
    return found;
}
