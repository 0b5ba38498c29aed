/*
 * Checks which paths the search for source files returns, in what order, and what it reports as a
 * problem. The tests build small trees in a temporary folder, pass folders and files to
 * FindSourceFiles as a command line would, and compare the result as paths relative to the tree.
 * Files and problems come back together, so one unreadable entry must not hide the rest.
 */
#include "SourceFiles.h"

#include "TTemporaryFolder.h"
#include "TWithoutFileCapabilities.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

void touch(const fs::path& file)
{
    // An ofstream creates a file but not its folders, so the parents must exist first.
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "unit x;";
}

// The paths relative to the folder, as found.
std::vector<std::string> relativeTo(const fs::path& folder, const std::vector<std::string>& paths)
{
    std::vector<std::string> relative;
    // lexically_relative works on the text of the path alone, so a file reached through a link
    // keeps the name it was found by.
    for (const std::string& path : paths)
        relative.push_back(fs::path(path).lexically_relative(folder).string());
    return relative;
}

} // namespace

TEST(SourceFileNames, ThePascalExtensionsInAnyCase)
{
    for (const char* name : {"a.pas", "A.PAS", "b.pp", "c.p", "d.lpr", "e.DPR", "f.dpk", "g.Inc",
                             "unit with spaces.pas", "x.y.pas"})
        EXPECT_TRUE(IsPascalSourceName(name)) << name;
    // Refused are a further ending after the extension, a bare "pas" without a dot, and ".pas"
    // with nothing before the dot.
    for (const char* name : {"a.lfm", "a.dfm", "a.lpi", "a.pas.bak", "a.pas~", "pas", ".pas",
                             "a.ppu", "a.inc.orig", "a.", ""})
        EXPECT_FALSE(IsPascalSourceName(name)) << name;
}

TEST(SourceFiles, AFolderGivesItsPascalFilesAtAnyDepthInByteOrder)
{
    TTemporaryFolder folder;
    const fs::path root = folder.path();
    for (const char* name :
         {"b.pas", "A.PAS", "a.pas", "sub/z.inc", "sub/deeper/m.lpr", "sub/deeper/Form.lfm",
          "notes.txt", "Ünits/ü.pp", "a b/c.dpr", "sub.pas/x.pas", "backup/old.pas.bak"})
        touch(root / name);

    // Names are compared folder by folder, not as whole paths: "sub" comes before "sub.pas", so
    // sub/z.inc precedes sub.pas/x.pas although '/' is a higher byte than '.'. The folder sub.pas
    // is entered, not taken for a source.
    const SourceFiles found = FindSourceFiles({root.string()});
    EXPECT_TRUE(found.problems.empty());
    EXPECT_EQ(relativeTo(root, found.files),
              (std::vector<std::string>{"A.PAS", "a b/c.dpr", "a.pas", "b.pas", "sub/deeper/m.lpr",
                                        "sub/z.inc", "sub.pas/x.pas", "Ünits/ü.pp"}));
}

TEST(SourceFiles, AFileNamedOnTheCommandLineIsReadWhateverItsName)
{
    TTemporaryFolder folder;
    touch(folder.path() / "unit1.lfm");
    touch(folder.path() / "project.lpr");
    // The result keeps the order of the arguments: unit1.lfm stays first although project.lpr
    // sorts before it.
    const SourceFiles found = FindSourceFiles(
        {(folder.path() / "unit1.lfm").string(), (folder.path() / "project.lpr").string()});
    EXPECT_EQ(relativeTo(folder.path(), found.files),
              (std::vector<std::string>{"unit1.lfm", "project.lpr"}));
}

TEST(SourceFiles, LinksAreFollowedOnceAndACycleEnds)
{
    TTemporaryFolder folder;
    const fs::path root = folder.path() / "tree";
    touch(root / "a.pas");
    touch(root / "sub/b.pas");
    // ".." is resolved from sub, so this link leads back to the root and closes the cycle.
    fs::create_directory_symlink("..", root / "sub/up");
    // "again" sorts before "sub", so b.pas is met through the link first and listed as
    // again/b.pas; sub then adds nothing.
    fs::create_directory_symlink(root / "sub", root / "again");
    fs::create_symlink("a.pas", root / "same.pas");
    fs::create_symlink("missing.pas", root / "broken.pas");

    // a.pas is reached three times, in the folder, through same.pas and by its own argument, and
    // is listed once.
    const SourceFiles found = FindSourceFiles({root.string(), (root / "a.pas").string()});
    EXPECT_EQ(relativeTo(root, found.files), (std::vector<std::string>{"a.pas", "again/b.pas"}));
    ASSERT_EQ(found.problems.size(), 1u);
    EXPECT_NE(found.problems[0].find("broken.pas: "), std::string::npos) << found.problems[0];
}

TEST(SourceFiles, WhatCannotBeReadIsNamedAndTheRestIsStillFound)
{
    TTemporaryFolder folder;
    const fs::path root = folder.path();
    touch(root / "open/a.pas");
    touch(root / "shut/b.pas");
    fs::permissions(root / "shut", fs::perms::none);

    // Permission bits do not stop a process that may override them, as root may, so the denial
    // expected below depends on running without that power.
    TWithoutFileCapabilities asAnyUser;
    const SourceFiles found =
        FindSourceFiles({(root / "missing").string(), (root / "shut").string(), root.string()});
    // Given back before the checks, since a folder without permissions cannot be listed or emptied
    // by an ordinary user.
    fs::permissions(root / "shut", fs::perms::owner_all);

    EXPECT_EQ(relativeTo(root, found.files), std::vector<std::string>{"open/a.pas"});
    // The folder named and then met again is reported once.
    EXPECT_EQ(found.problems,
              (std::vector<std::string>{(root / "missing").string() + ": No such file or directory",
                                        (root / "shut").string() + ": Permission denied"}));
}
