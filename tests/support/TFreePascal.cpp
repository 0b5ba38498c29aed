/*
 * Compiles Pascal source with fpc and turns each run into a Compilation. compileUnit() leaves its
 * results in units_, where compileProgram() looks for them, so a program's own units must be
 * compiled before it. compileOnce() wraps compileProgram() with a record file to skip unchanged
 * work, while checkProgram() stops short of linking and searches only the folders it is given.
 */
#include "TFreePascal.h"

#include "RunProgram.h"

#include <fstream>
#include <iterator>

namespace {

QString pathText(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

QString modeOption(PascalMode mode)
{
    return mode == PascalMode::Delphi ? QStringLiteral("-Mdelphi") : QStringLiteral("-Mobjfpc");
}

// A file that cannot be opened reads as empty, which compileOnce() relies on for a record not yet
// written.
std::string contents(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

std::vector<std::filesystem::path> LclUnitFolders(const std::string& widgetSet)
{
    namespace fs = std::filesystem;
    const fs::path lazarus("/usr/lib/lazarus");
    // With the error code, a missing Lazarus folder gives an empty loop and so an empty result,
    // where the plain form would throw.
    std::error_code absent;
    for (const fs::directory_entry& version : fs::directory_iterator(lazarus, absent)) {
        const fs::path units = version.path() / "lcl" / "units";
        if (!fs::is_directory(units))
            continue;
        for (const fs::directory_entry& platform : fs::directory_iterator(units)) {
            if (!fs::is_directory(platform.path() / widgetSet))
                continue;
            // For "qt5" under a platform folder named x86_64-linux, this gives that folder, its
            // qt5 subfolder and lazutils/lib/x86_64-linux. The last is not checked for existence.
            return {platform.path(), platform.path() / widgetSet,
                    version.path() / "components" / "lazutils" / "lib" /
                        platform.path().filename()};
        }
    }
    return {};
}

// A symbol such as DEBUG becomes -dDEBUG. Only compileUnit() passes these on; programs are
// compiled without them.
TFreePascal::TFreePascal(std::vector<std::string> unitDefines)
{
    for (const std::string& symbol : unitDefines)
        unitDefines_.append(QStringLiteral("-d") + QString::fromStdString(symbol));
}

Compilation TFreePascal::compileUnit(const std::filesystem::path& source) const
{
    return run(QStringList{modeOption(PascalMode::Delphi)} + unitDefines_ +
               QStringList{QStringLiteral("-FU") + pathText(units_.path()), pathText(source)});
}

Compilation TFreePascal::compileProgram(const std::string& name, const std::string& text,
                                        const std::filesystem::path& folder, PascalMode mode,
                                        const std::vector<std::filesystem::path>& unitFolders) const
{
    // The folder must already exist, since writing the source does not create it.
    const std::filesystem::path source = writeSource(name, text, folder);
    QStringList arguments{modeOption(mode), QStringLiteral("-Fu") + pathText(units_.path())};
    for (const std::filesystem::path& unitFolder : unitFolders)
        arguments.append(QStringLiteral("-Fu") + pathText(unitFolder));
    Compilation compilation =
        run(arguments + QStringList{QStringLiteral("-FE") + pathText(folder), pathText(source)});
    compilation.executable = folder / name;
    // A zero exit code is not enough: a text that is a unit rather than a program compiles well
    // but yields no executable.
    if (compilation.succeeded && !std::filesystem::exists(compilation.executable)) {
        compilation.succeeded = false;
        compilation.messages += "\nno executable was written";
    }
    return compilation;
}

Compilation TFreePascal::compileOnce(const std::string& name, const std::string& text,
                                     const std::filesystem::path& folder, PascalMode mode,
                                     const std::vector<std::filesystem::path>& unitFolders,
                                     const std::vector<std::filesystem::path>& sources) const
{
    // Everything the result is compared by goes into one string: mode, unit folders, program text
    // and the contents of sources. The sources are only read here, so the caller must have
    // compiled them. As the string starts with the mode option it is never empty, and a missing
    // record cannot match.
    std::string made = modeOption(mode).toStdString() + "\n";
    for (const std::filesystem::path& unitFolder : unitFolders)
        made += unitFolder.string() + "\n";
    made += text;
    for (const std::filesystem::path& source : sources)
        made += contents(source);
    std::filesystem::create_directories(folder);
    const std::filesystem::path record = folder / (name + ".made");
    Compilation compilation;
    compilation.executable = folder / name;
    if (contents(record) == made && std::filesystem::exists(compilation.executable)) {
        compilation.succeeded = true;
        return compilation;
    }
    // The old record goes before compiling and the new one is written only after success. An
    // interrupted or failed run thus leaves no record that could vouch for the wrong executable.
    std::filesystem::remove(record);
    compilation = compileProgram(name, text, folder, mode, unitFolders);
    if (compilation.succeeded)
        std::ofstream(record, std::ios::binary) << made;
    return compilation;
}

Compilation TFreePascal::checkProgram(const std::string& text, const std::filesystem::path& folder,
                                      PascalMode mode,
                                      const std::vector<std::filesystem::path>& unitFolders) const
{
    const std::filesystem::path source = writeSource("Checked", text, folder);
    // -Cn leaves out the link step, so success rests on the exit code alone and executable stays
    // empty. Each check in the same folder overwrites the previous Checked.pas.
    QStringList arguments{modeOption(mode), QStringLiteral("-Cn")};
    for (const std::filesystem::path& unitFolder : unitFolders)
        arguments.append(QStringLiteral("-Fu") + pathText(unitFolder));
    return run(arguments + QStringList{QStringLiteral("-FE") + pathText(folder), pathText(source)});
}

std::filesystem::path TFreePascal::writeSource(const std::string& name, const std::string& text,
                                               const std::filesystem::path& folder)
{
    const std::filesystem::path source = folder / (name + ".pas");
    // The temporary stream is closed at the end of this statement, so the text is on file before
    // fpc reads it.
    std::ofstream(source, std::ios::binary) << text;
    return source;
}

Compilation TFreePascal::run(const QStringList& arguments) const
{
    const RunResult result = RunProgram(QStringLiteral("fpc"), arguments);
    Compilation compilation;
    compilation.succeeded = result.exitCode == 0;
    compilation.messages = result.output.toStdString();
    return compilation;
}
