/*
 * Runs the program's check command over an installed Lazarus source tree and holds the summary it
 * reports, its exit code and its message lines against one another. The tree is found through the
 * package database, and its Pascal files are counted here a second time, apart from the program's
 * own walk. The ASSERTs on the root, the exit code and the summary come first, because the later
 * checks use those values.
 */
#include "CheckSummary.h"
#include "FpcMessageLine.h"
#include "RunProgram.h"
#include "SourceCheck.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// The root of the Lazarus sources Debian ships: the folder above the LCL's Dialogs unit.
QString lazarusSources()
{
    const RunResult listing = RunProgram(QStringLiteral("dpkg-query"),
                                         {QStringLiteral("-L"), QStringLiteral("lazarus-src-2.2")},
                                         {.errorsApart = true});
    for (const QString& path : listing.output.split(QLatin1Char('\n'))) {
        // The folder of the match loses the four characters of "/lcl": /x/lcl/dialogs.pp gives
        // /x/lcl and then /x.
        if (path.endsWith(QStringLiteral("/lcl/dialogs.pp")))
            return QFileInfo(path).dir().absolutePath().chopped(QStringLiteral("/lcl").size());
    }
    // Empty means that no listed path matched; the test asserts on it before using it.
    return QString();
}

int pascalFilesUnder(const QString& root)
{
    static const QStringList extensions{"pas", "pp", "p", "lpr", "dpr", "dpk", "inc"};
    int count = 0;
    for (QDirIterator file(root, QDir::Files, QDirIterator::Subdirectories); file.hasNext();) {
        // suffix() is what follows the last dot, so a.pas.bak counts as "bak" and is left out.
        if (extensions.contains(file.nextFileInfo().suffix().toLower()))
            ++count;
    }
    return count;
}

} // namespace

// The sources of a real IDE and its library: thousands of units, hundreds of dialog calls.
TEST(LazarusSources, AreCheckedWholeWithoutACrash)
{
    const QString root = lazarusSources();
    ASSERT_FALSE(root.isEmpty()) << "lazarus-src-2.2 is not installed (scripts/install-deps test)";
    const RunResult result =
        RunProgram(QStringLiteral(BREVANE_EXECUTABLE), {QStringLiteral("check"), root},
                   {.errorsApart = true, .timeoutMs = 240000});
    ASSERT_TRUE(result.exitCode == 0 || result.exitCode == 1) << result.errors.toStdString();

    const std::optional<CheckSummary> summary = ReadSummary(result.errors);
    ASSERT_TRUE(summary) << result.errors.toStdString();
    EXPECT_EQ(summary->files, pascalFilesUnder(root));
    EXPECT_GT(summary->files, 3000);
    EXPECT_GT(summary->calls, 200);
    EXPECT_EQ(summary->notRead, 0);
    EXPECT_LE(summary->skipped, summary->calls);
    EXPECT_GT(summary->findings, 0);
    // A finding is one per call and rule.
    EXPECT_LE(summary->findings, summary->calls * int(CheckRules().size()));
    EXPECT_EQ(result.exitCode, summary->findings > 0 ? 1 : 0);

    const QStringList lines = result.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One output line per finding; SkipEmptyParts drops the empty piece after the last line break,
    // which would make one too many.
    EXPECT_EQ(lines.size(), summary->findings);
    for (const QString& line : lines) {
        const std::optional<FpcMessageLine> message = ReadAsTheLazarusIdeDoes(line.toStdString());
        ASSERT_TRUE(message) << line.toStdString();
        EXPECT_TRUE(QFileInfo(QString::fromStdString(message->file)).isFile()) << message->file;
        // The added slash keeps out a neighbouring folder whose name only begins like the root's.
        EXPECT_TRUE(message->file.starts_with(root.toStdString() + '/')) << message->file;
        EXPECT_GT(message->line, 0);
        EXPECT_GT(message->column, 0);
        EXPECT_EQ(message->urgency, "Warning");
    }
}
