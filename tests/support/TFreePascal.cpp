#include "TFreePascal.h"

#include "Command.h"

#include <fstream>

TFreePascal::TFreePascal(std::vector<std::string> unitDefines)
{
    for (const std::string& symbol : unitDefines)
        unitDefines_ += " -d" + symbol;
}

Compilation TFreePascal::compileUnit(const std::filesystem::path& source) const
{
    return run("-Mdelphi" + unitDefines_ + " -FU" + shellQuoted(units_.path().string()) + " " +
               shellQuoted(source.string()));
}

Compilation TFreePascal::compileProgram(const std::string& name, const std::string& text,
                                        const std::filesystem::path& folder, PascalMode mode) const
{
    const std::filesystem::path source = writeSource(name, text, folder);
    Compilation compilation =
        run(std::string(mode == PascalMode::Delphi ? "-Mdelphi" : "-Mobjfpc") + " -Fu" +
            shellQuoted(units_.path().string()) + " -FE" + shellQuoted(folder.string()) + " " +
            shellQuoted(source.string()));
    compilation.executable = folder / name;
    if (compilation.succeeded && !std::filesystem::exists(compilation.executable)) {
        compilation.succeeded = false;
        compilation.messages += "\nno executable was written";
    }
    return compilation;
}

Compilation TFreePascal::checkProgram(const std::string& text, const std::filesystem::path& folder,
                                      PascalMode mode,
                                      const std::vector<std::filesystem::path>& unitFolders) const
{
    const std::filesystem::path source = writeSource("Checked", text, folder);
    std::string units;
    for (const std::filesystem::path& unitFolder : unitFolders)
        units += " -Fu" + shellQuoted(unitFolder.string());
    return run(std::string(mode == PascalMode::Delphi ? "-Mdelphi" : "-Mobjfpc") + " -Cn" + units +
               " -FE" + shellQuoted(folder.string()) + " " + shellQuoted(source.string()));
}

std::filesystem::path TFreePascal::writeSource(const std::string& name, const std::string& text,
                                               const std::filesystem::path& folder)
{
    const std::filesystem::path source = folder / (name + ".pas");
    std::ofstream(source, std::ios::binary) << text;
    return source;
}

Compilation TFreePascal::run(const std::string& arguments) const
{
    const CommandResult result = runCommand("fpc " + arguments);
    Compilation compilation;
    compilation.succeeded = result.exitStatus == 0;
    compilation.messages = result.output;
    if (result.exitStatus == 127)
        compilation.messages += "\nfpc was not found on PATH; scripts/install-deps installs it";
    return compilation;
}
