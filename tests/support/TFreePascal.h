#pragma once

#include "TTemporaryFolder.h"

#include <filesystem>
#include <string>

struct Compilation
{
    bool succeeded = false;
    std::string messages; // what the compiler printed
    std::filesystem::path executable;
};

// Free Pascal in Delphi mode, found on PATH. Units it compiles are kept for the programs that
// follow, so a unit they share is compiled once.
class TFreePascal
{
public:
    Compilation compileUnit(const std::filesystem::path& source) const;

    // Writes the program text to folder and compiles it there.
    Compilation compileProgram(const std::string& name, const std::string& text,
                               const std::filesystem::path& folder) const;

private:
    Compilation run(const std::string& arguments) const;

    TTemporaryFolder units_;
};
