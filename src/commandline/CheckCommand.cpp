/*
 * Carries one check from paths to exit status. The paths are expanded to files, and each file is
 * read, decoded, checked and reported before the next is opened. A file that cannot be read is
 * counted and passed over, so the others are still checked. Findings go to one stream, problems
 * and the closing tally to the other, so the report can be redirected alone.
 */
#include "CheckCommand.h"

#include "CheckReport.h"
#include "SourceCheck.h"
#include "SourceFiles.h"
#include "SourceText.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

namespace {

// The file's bytes, or none with the system's reason in why.
std::optional<std::string> readFile(const std::string& path, std::string& why)
{
    // Closes the file on every way out; after a failed open the pointer is null and fclose is not
    // called.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                               std::fclose);
    std::string bytes;
    if (file) {
        char buffer[65536];
        std::size_t got = 0;
        // A read of 0 bytes means the end or an error, and ferror tells which; an empty file thus
        // gives an empty text, not a failure.
        while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
            bytes.append(buffer, got);
        if (!std::ferror(file.get()))
            return bytes;
    }
    // Taken while the file is still open, as closing it could change errno.
    why = std::strerror(errno);
    return std::nullopt;
}

std::string counted(std::size_t count, const std::string& one, const std::string& many)
{
    return std::to_string(count) + ' ' + (count == 1 ? one : many);
}

} // namespace

int RunCheck(const CheckOptions& options, std::ostream& out, std::ostream& err)
{
    const SourceFiles sources = FindSourceFiles(options.paths);
    std::size_t unreadable = sources.problems.size();
    for (const std::string& problem : sources.problems)
        err << "brevane check: cannot read " << problem << '\n';

    const std::unique_ptr<TCheckReport> report = MakeCheckReport(options.format, out);
    std::size_t files = 0, calls = 0, findings = 0, skipped = 0;
    for (const std::string& path : sources.files) {
        std::string why;
        const std::optional<std::string> bytes = readFile(path, why);
        if (!bytes) {
            err << "brevane check: cannot read " << path << ": " << why << '\n';
            ++unreadable;
            continue;
        }
        const SourceText text = DecodeSource(*bytes);
        const SourceCheck check = CheckPascalSource(text.utf8, options.targets, text.writtenInUtf8);
        ++files;
        calls += check.calls;
        findings += check.findings.size();
        skipped += check.skipped.size();
        for (const CheckFinding& finding : check.findings)
            report->add(path, text.utf8, finding);
        if (options.verbose) {
            for (const SkippedCall& call : check.skipped)
                err << SkippedCallLine(options.format, path, call);
        }
    }
    // Called even without findings, since a format may write its whole output only here.
    report->finish();

    err << counted(files, "file", "files") << " checked, "
        << counted(calls, "dialog call", "dialog calls") << ", "
        << counted(findings, "finding", "findings") << ", " << counted(skipped, "call", "calls")
        << " skipped";
    if (unreadable > 0)
        err << ", " << counted(unreadable, "path", "paths") << " not read";
    err << '\n';
    // An unread path outranks findings: three findings and one unread file give 2, not 1.
    if (unreadable > 0)
        return 2;
    return findings > 0 ? 1 : 0;
}
