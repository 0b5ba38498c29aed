#pragma once

#include "TTemporaryFolder.h"

#include <QStringList>

#include <filesystem>
#include <string>
#include <vector>

struct Compilation
{
    bool succeeded = false;
    std::string messages; // what the compiler printed
    std::filesystem::path executable;
};

// The language mode a program is compiled in: Delphi's, or Lazarus's own ({$mode objfpc}).
enum class PascalMode { Delphi, ObjFpc };

// Both modes, and a test case's name for one of them.
inline constexpr PascalMode PascalModes[] = {PascalMode::Delphi, PascalMode::ObjFpc};
inline std::string InModeName(PascalMode mode)
{
    return mode == PascalMode::Delphi ? "InDelphiMode" : "InObjFpcMode";
}

// The folders of the LCL's units with the given widget set ("gtk2", "qt5") and of the utilities
// they use, from the first Lazarus version installed that has it; empty where none has.
std::vector<std::filesystem::path> LclUnitFolders(const std::string& widgetSet);

// Free Pascal, found on PATH. Units it compiles, with the given symbols defined, are kept for the
// programs that follow, so a unit they share is compiled once.
class TFreePascal
{
public:
    explicit TFreePascal(std::vector<std::string> unitDefines = {});

    Compilation compileUnit(const std::filesystem::path& source) const;

    // Writes the program text to folder and compiles it there, with the units of unitFolders.
    Compilation compileProgram(const std::string& name, const std::string& text,
                               const std::filesystem::path& folder,
                               PascalMode mode = PascalMode::Delphi,
                               const std::vector<std::filesystem::path>& unitFolders = {}) const;

    // The same as compileProgram, but kept in folder beside what it was made of (its text, the
    // sources of its own units and how it was compiled) and compiled again only when that
    // changes, so that a test program's runs compile it once.
    Compilation compileOnce(const std::string& name, const std::string& text,
                            const std::filesystem::path& folder, PascalMode mode,
                            const std::vector<std::filesystem::path>& unitFolders,
                            const std::vector<std::filesystem::path>& sources) const;

    // Compiles the program text against the units in unitFolders without linking it: whether
    // it compiles, not what it does.
    Compilation checkProgram(const std::string& text, const std::filesystem::path& folder,
                             PascalMode mode,
                             const std::vector<std::filesystem::path>& unitFolders) const;

private:
    Compilation run(const QStringList& arguments) const;
    static std::filesystem::path writeSource(const std::string& name, const std::string& text,
                                             const std::filesystem::path& folder);

    QStringList unitDefines_;
    TTemporaryFolder units_;
};
