/*
 * Tests the brevane command from outside: units are written to a temporary folder, the program is
 * run on them, and its exit status, standard output and standard error are judged. brevane()
 * starts the program; ReadAsTheLazarusIdeDoes, ReadSummary or sarifOf then turns the text back
 * into values that the tests compare with the places known from the sources below. In these checks
 * status 0 goes with no findings, 1 with findings, and 2 with bad usage or a path that could not
 * be read. One test calls RunCommand in the test process instead, and SARIF logs go through a
 * validator program.
 */
#include "CheckOptions.h"
#include "CheckSummary.h"
#include "CommandLine.h"
#include "DialogTargets.h"
#include "FpcMessageLine.h"
#include "NamedCase.h"
#include "RunProgram.h"
#include "SourceCheck.h"
#include "TTemporaryFolder.h"
#include "TWithoutFileCapabilities.h"
#include "TestFiles.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The question of the README: Escape and the close box overwrite where No exits. The call is on
// line 17, column 6.
const QByteArray overwriting = "unit Overwriting;\n"
                               "\n"
                               "interface\n"
                               "\n"
                               "procedure SaveOver;\n"
                               "\n"
                               "implementation\n"
                               "\n"
                               "uses Dialogs, Controls;\n"
                               "\n"
                               "procedure Overwrite;\n"
                               "begin\n"
                               "end;\n"
                               "\n"
                               "procedure SaveOver;\n"
                               "begin\n"
                               "  if MessageDlg('Overwrite?', mtWarning, [mbYes, mbNo], 0) = mrNo "
                               "then Exit;\n"
                               "  Overwrite;\n"
                               "end;\n"
                               "\n"
                               "end.\n";

// Counts as a checked file but holds no dialog call, so it must raise the file count and nothing
// else.
const QByteArray withoutDialogs = "unit Quiet;\n\ninterface\n\nimplementation\n\nend.\n";

// Buttons in a variable: which they are is not in the text. The call is on line 9, column 6.
const QByteArray buttonsInAVariable = "unit Chosen;\n"
                                      "\n"
                                      "interface\n"
                                      "\n"
                                      "implementation\n"
                                      "\n"
                                      "procedure Ask(Buttons: TMsgDlgButtons);\n"
                                      "begin\n"
                                      "  if MessageDlg('Go on?', mtConfirmation, Buttons, 0) = "
                                      "mrYes then Halt;\n"
                                      "end;\n"
                                      "\n"
                                      "end.\n";

// No display and the X11 plugin asked for: a program that loads a window system fails.
QProcessEnvironment withoutDisplay()
{
    // Starting from the caller's environment keeps what the program needs to run at all, such as a
    // library path; only the display settings are changed.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Makes Qt write its search for plugins to standard error. The test for a window system looks
    // for that trace, so without this line it would have nothing to find.
    environment.insert(QStringLiteral("QT_DEBUG_PLUGINS"), QStringLiteral("1"));
    return environment;
}

// Each run gets the environment without a display, so every test that uses this also fails if a
// check starts to need a window system. Standard error is kept apart because the tests compare the
// findings and the summary separately. The folder matters to tests that pass relative paths, as
// the reported names are expected relative to it.
RunResult brevane(const QStringList& arguments, const QString& folder = QString())
{
    return RunProgram(QStringLiteral(BREVANE_EXECUTABLE), arguments,
                      {.environment = withoutDisplay(), .folder = folder, .errorsApart = true});
}

// Without a relative part the result ends in a slash, as in "/tmp/x/", which is how a whole folder
// is handed to the check.
QString pathIn(const TTemporaryFolder& folder, const QString& relative = QString())
{
    return QString::fromStdString(folder.path().string()) + QLatin1Char('/') + relative;
}

QStringList linesOf(const QString& text)
{
    // Skipping empty parts drops the one after the last line end: "a\nb\n" gives two lines, not
    // three, and empty output gives an empty list. Line counts can therefore be compared with the
    // number of findings.
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Appended to failed expectations, so that a failure shows the status and both streams of the run
// it came from.
std::string text(const RunResult& result)
{
    return "exit " + std::to_string(result.exitCode) + "\nout:\n" + result.output.toStdString() +
           "\nerr:\n" + result.errors.toStdString();
}

} // namespace

TEST(CommandWithoutDisplay, RunsAndLoadsNoWindowSystem)
{
    TTemporaryFolder folder;
    writeFile(pathIn(folder, QStringLiteral("a.pas")), overwriting);
    // One run for each way through the command that must do without a window: help, version, a
    // check in the default format, a check in SARIF, and a usage error, as the last one names no
    // path.
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("--help")}, QStringList{QStringLiteral("--version")},
          QStringList{QStringLiteral("check"), pathIn(folder)},
          QStringList{QStringLiteral("check"), QStringLiteral("--format=sarif"), pathIn(folder)},
          QStringList{QStringLiteral("check")}}) {
        const RunResult result = brevane(arguments);
        EXPECT_GE(result.exitCode, 0) << text(result);
        EXPECT_LE(result.exitCode, 2) << text(result);
        // With plugin debugging on, Qt names the "platforms" folder as soon as it looks for a
        // window system plugin. The word being absent shows that none was looked for, which an
        // exit status alone would not.
        EXPECT_FALSE(result.errors.contains(QStringLiteral("platforms"))) << text(result);
    }
    // The same environment shows a window system being looked for when the window starts.
    const RunResult window = brevane({});
    // The counterpart of the loop above: without arguments the program does look for a platform
    // plugin and fails. If the trace were not captured, the loop would pass without proving
    // anything, and this would fail.
    EXPECT_NE(window.exitCode, 0);
    EXPECT_TRUE(window.errors.contains(QStringLiteral("plugins/platforms"))) << text(window);
}

TEST(CommandLine, VersionAndHelp)
{
    const RunResult version = brevane({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    // Compared whole, so an extra line or a missing line end fails too. The version macro has to
    // be a string literal, as it is joined to its neighbours at compile time.
    EXPECT_EQ(version.output, QStringLiteral("Brevane " BREVANE_PROJECT_VERSION "\n"));

    const RunResult help = brevane({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.output.contains(QStringLiteral("brevane check [--target NAME]...")));
    // Driven by the tables themselves, so a target or rule added there without appearing in the
    // help fails here with its caption or id.
    for (const DialogTarget& target : DialogTargets)
        EXPECT_TRUE(help.output.contains(QString::fromUtf8(target.caption))) << target.caption;
    for (const CheckRule& rule : CheckRules())
        EXPECT_TRUE(help.output.contains(QString::fromUtf8(rule.id))) << rule.id;
}

// One wrong command line and a piece of the message it must produce. The name sits in the base
// NamedRow, which is why each row below opens with a pair of braces of its own.
struct BadUsage : NamedRow
{
    QStringList arguments;
    QString saying;
};

class CommandRefuses : public testing::TestWithParam<BadUsage>
{
};

TEST_P(CommandRefuses, WithStatus2AndSaysWhy)
{
    const RunResult result = brevane(GetParam().arguments);
    EXPECT_EQ(result.exitCode, 2);
    // A refused command must leave standard output empty, so that whoever reads the findings from
    // there never takes an error message for one.
    EXPECT_TRUE(result.output.isEmpty()) << text(result);
    EXPECT_TRUE(result.errors.contains(GetParam().saying)) << text(result);
    EXPECT_TRUE(result.errors.contains(QStringLiteral("Usage: brevane"))) << text(result);
}

// The saying is chosen so that the argument itself cannot supply it. For the unknown target it is
// "  Lazarus" with its indent, which comes from the list of targets that follows the refusal and
// not from the echoed "Kylix".
const BadUsage badUsages[] = {
    {{"UnknownCommand"}, {QStringLiteral("chekc"), QStringLiteral(".")}, "unknown command"},
    {{"NoPath"}, {QStringLiteral("check")}, "file or folder"},
    {{"UnknownTarget"},
     {QStringLiteral("check"), QStringLiteral("--target"), QStringLiteral("Kylix"),
      QStringLiteral(".")},
     "  Lazarus"},
    {{"UnknownFormat"},
     {QStringLiteral("check"), QStringLiteral("--format=xml"), QStringLiteral(".")},
     "fpc, gcc and sarif"},
};
INSTANTIATE_TEST_SUITE_P(Cases, CommandRefuses, testing::ValuesIn(badUsages), NamedCase());

// The parameter is the name of the folder the units lie in, as UTF-8 text.
class FpcMessagesInFolder : public testing::TestWithParam<const char*>
{
};

// The Lazarus IDE, running the command as an external tool, reads each finding as a warning at
// the call, whatever the folder is named.
TEST_P(FpcMessagesInFolder, AreReadByTheLazarusIdeAtTheCall)
{
    TTemporaryFolder folder;
    const QString units = QString::fromUtf8(GetParam());
    writeFile(pathIn(folder, units + QStringLiteral("/\u00DCber eins.pas")), overwriting);
    writeFile(pathIn(folder, units + QStringLiteral("/Quiet.pp")), withoutDialogs);

    // Run inside the temporary folder with a relative path, so the name in each message starts
    // with the parameter and can be compared exactly.
    const RunResult result = brevane({QStringLiteral("check"), units}, pathIn(folder));
    EXPECT_EQ(result.exitCode, 1) << text(result);
    const QStringList lines = linesOf(result.output);
    // An empty list would let the loop below pass without checking a line, so it ends the test
    // here.
    ASSERT_FALSE(lines.isEmpty()) << text(result);
    for (const QString& line : lines) {
        const std::optional<FpcMessageLine> message = ReadAsTheLazarusIdeDoes(line.toStdString());
        // Has to end the test, as the lines after it read through the optional.
        ASSERT_TRUE(message) << line.toStdString();
        EXPECT_EQ(message->file, (units + QStringLiteral("/\u00DCber eins.pas")).toStdString());
        EXPECT_EQ(message->line, 17);
        EXPECT_EQ(message->column, 6);
        EXPECT_EQ(message->urgency, "Warning");
        EXPECT_FALSE(message->text.empty());
    }
    // The summary is the second account of the same run: both units count as checked, and its
    // number of findings must equal the number of lines printed, one line for each finding.
    const std::optional<CheckSummary> summary = ReadSummary(result.errors);
    ASSERT_TRUE(summary) << text(result);
    EXPECT_EQ(summary->files, 2);
    EXPECT_EQ(summary->findings, lines.size());
}

// Names that strain the reading of "file(line,column)": parentheses, a comma, a tab, right-to-left
// letters, a combining accent and an emoji. For "a(1)" the line starts "a(1)/", and only the last
// "(" before the colon opens the position. None of the names holds a colon, since that is where
// the parser stops looking for the file name. No name generator is given, so the cases are
// numbered.
INSTANTIATE_TEST_SUITE_P(Names, FpcMessagesInFolder,
                         testing::Values("units", "my units", "Project (copy)", "a(1)",
                                         "\u05E2\u05D1\u05E8\u05D9\u05EA \u0627\u0644\u0639\u0631",
                                         "e\u0301 \U0001F600", "tab\there", "a,b) c"));

TEST(GccMessages, NameTheFileLineAndColumn)
{
    TTemporaryFolder folder;
    writeFile(pathIn(folder, QStringLiteral("my units/a.pas")), overwriting);
    // Here the format is a separate argument, where other tests write --format=NAME, so both
    // spellings are run through the program.
    const RunResult result = brevane({QStringLiteral("check"), QStringLiteral("--format"),
                                      QStringLiteral("gcc"), QStringLiteral("my units")},
                                     pathIn(folder));
    EXPECT_EQ(result.exitCode, 1) << text(result);
    const QStringList lines = linesOf(result.output);
    ASSERT_FALSE(lines.isEmpty());
    // The path stands unquoted despite its space, followed by line and column between colons.
    for (const QString& line : lines)
        EXPECT_TRUE(line.startsWith(QStringLiteral("my units/a.pas:17:6: warning: ")))
            << text(result);
}

// The IDE opens a file in UTF-8 and counts a column in its bytes, a tab as one; a mark, an 8-bit
// code page and other line ends land on the same place as plain UTF-8 does.
TEST(FindingPlaces, AreTheSameInEveryEncodingAndLineEnd)
{
    QByteArray utf8 = overwriting;
    // Puts a tab and a letter of two bytes before the call, so that counting characters, or a tab
    // as several columns, gives a different column than counting bytes.
    utf8.replace("  if MessageDlg", "\t{\xC3\x9C} if MessageDlg");
    const qsizetype lineStart = utf8.indexOf("\t{");
    // Offset of the call from the start of its line, plus one. The tab, "{", the two bytes of the
    // letter, "}", a space, "if" and a space make 9 bytes, so the column is 10.
    const int column = int(utf8.indexOf("MessageDlg") - lineStart) + 1;
    QByteArray codePage = utf8;
    // The same letter as a single byte. In the file's own bytes the call is now at column 9, yet
    // 10 is still expected, because the column counts the line as UTF-8.
    codePage.replace("\xC3\x9C", "\xDC");
    QByteArray crlf = utf8;
    crlf.replace("\n", "\r\n");
    QByteArray cr = codePage;
    cr.replace("\n", "\r");

    TTemporaryFolder folder;
    writeFile(pathIn(folder, QStringLiteral("1 plain.pas")), utf8);
    writeFile(pathIn(folder, QStringLiteral("2 mark and CRLF.pas")), "\xEF\xBB\xBF" + crlf);
    writeFile(pathIn(folder, QStringLiteral("3 code page.pas")), codePage);
    // The leading digits in the four names fix their sorted order, which the list at the end of
    // the test expects.
    writeFile(pathIn(folder, QStringLiteral("4 code page and CR.pas")), cr);
    const RunResult result =
        brevane({QStringLiteral("check"), QStringLiteral(".")}, pathIn(folder));
    EXPECT_EQ(result.exitCode, 1) << text(result);

    QStringList placed;
    for (const QString& line : linesOf(result.output)) {
        const std::optional<FpcMessageLine> message = ReadAsTheLazarusIdeDoes(line.toStdString());
        ASSERT_TRUE(message) << line.toStdString();
        EXPECT_EQ(message->line, 17) << message->file;
        EXPECT_EQ(message->column, column) << message->file;
        placed.append(QString::fromStdString(message->file));
    }
    // A call may give several findings, each with its own line. Removing repeats keeps the first
    // of each name in order, so the comparison shows that every file had a finding and that files
    // are reported in sorted order. The "./" comes from the path given to the check.
    placed.removeDuplicates();
    EXPECT_EQ(placed,
              (QStringList{QStringLiteral("./1 plain.pas"), QStringLiteral("./2 mark and CRLF.pas"),
                           QStringLiteral("./3 code page.pas"),
                           QStringLiteral("./4 code page and CR.pas")}));
}

// The command and core's rules together: the question of the README is reported with what
// Escape and the close box return, and the form that treats them as No is not.
TEST(RealCheck, TheOverwriteQuestionIsReportedAndItsSafeFormIsNot)
{
    TTemporaryFolder folder;
    writeFile(pathIn(folder, QStringLiteral("a.pas")), overwriting);
    const RunResult result =
        brevane({QStringLiteral("check"), QStringLiteral("a.pas")}, pathIn(folder));
    EXPECT_EQ(result.exitCode, 1) << text(result);
    EXPECT_TRUE(result.output.startsWith(QStringLiteral("a.pas(17,6) Warning: "))) << text(result);
    // mrCancel does not occur in the source, so it can only come from the check: it is the result
    // that is not mrNo and so reaches Overwrite.
    EXPECT_TRUE(result.output.contains(QStringLiteral("mrCancel"))) << text(result);

    QByteArray safe = overwriting;
    // Now every answer but Yes leaves the procedure. mrCancel is not mrYes, so Escape exits just
    // as No does and nothing is left to report.
    safe.replace("= mrNo", "<> mrYes");
    writeFile(pathIn(folder, QStringLiteral("b.pas")), safe);
    const RunResult clean =
        brevane({QStringLiteral("check"), QStringLiteral("b.pas")}, pathIn(folder));
    EXPECT_EQ(clean.exitCode, 0) << text(clean);
    EXPECT_TRUE(clean.output.isEmpty()) << text(clean);
}

TEST(CheckSummaryLine, CountsFilesCallsFindingsAndSkippedCalls)
{
    TTemporaryFolder folder;
    writeFile(pathIn(folder, QStringLiteral("quiet/a.pas")), withoutDialogs);
    // An empty include file still counts, which makes the 2 files expected below and shows that a
    // folder is searched for .inc as well as .pas.
    writeFile(pathIn(folder, QStringLiteral("quiet/b.inc")), "");
    writeFile(pathIn(folder, QStringLiteral("chosen/c.pas")), buttonsInAVariable);

    const RunResult quiet =
        brevane({QStringLiteral("check"), pathIn(folder, QStringLiteral("quiet"))});
    EXPECT_EQ(quiet.exitCode, 0) << text(quiet);
    EXPECT_TRUE(quiet.output.isEmpty());
    // The exact text, as nothing else may appear on standard error. Zero takes the plural; the run
    // after this one has counts of 1, which ReadSummary accepts with or without the "s".
    EXPECT_EQ(quiet.errors,
              QStringLiteral("2 files checked, 0 dialog calls, 0 findings, 0 calls skipped\n"));

    const RunResult chosen =
        brevane({QStringLiteral("check"), QStringLiteral("chosen")}, pathIn(folder));
    EXPECT_EQ(chosen.exitCode, 0) << text(chosen);
    // One file, one call, no findings, one call skipped, no path left unread. A skipped call is
    // still counted as a call and does not change the exit status from 0. If no summary were
    // found, the empty optional would compare unequal.
    EXPECT_EQ(ReadSummary(chosen.errors), (CheckSummary{1, 1, 0, 1, 0})) << text(chosen);
    // Without --verbose the skipped call shows only in the count, so the summary is the single
    // line.
    EXPECT_EQ(linesOf(chosen.errors).size(), 1) << text(chosen);

    // Verbose, the skipped call is a note the IDE lists and jumps to.
    const RunResult verbose =
        brevane({QStringLiteral("check"), QStringLiteral("--verbose"), QStringLiteral("chosen")},
                pathIn(folder));
    EXPECT_EQ(verbose.exitCode, 0) << text(verbose);
    const QStringList lines = linesOf(verbose.errors);
    // The note comes first and the summary last. The test stops here on any other count, as the
    // next line reads the first entry.
    ASSERT_EQ(lines.size(), 2) << text(verbose);
    const std::optional<FpcMessageLine> note = ReadAsTheLazarusIdeDoes(lines[0].toStdString());
    ASSERT_TRUE(note) << text(verbose);
    EXPECT_EQ(note->file, "chosen/c.pas");
    EXPECT_EQ(note->line, 9);
    EXPECT_EQ(note->column, 6);
    EXPECT_EQ(note->urgency, "Note");
    EXPECT_TRUE(note->text.starts_with("call not checked: ")) << note->text;
}

TEST(CheckExitStatus, APathNotReadGives2AndTheOthersAreStillChecked)
{
    TTemporaryFolder folder;
    writeFile(pathIn(folder, QStringLiteral("a.pas")), overwriting);
    // The unit that exists stands between two paths that do not, so stopping at the first failure
    // would lose its finding, and skipping what follows it would lose the second message.
    const RunResult result = brevane({QStringLiteral("check"), QStringLiteral("missing.pas"),
                                      QStringLiteral("a.pas"), QStringLiteral("gone")},
                                     pathIn(folder));
    // An unread path outweighs findings: a.pas alone would give 1, but the status is 2.
    EXPECT_EQ(result.exitCode, 2) << text(result);
    EXPECT_TRUE(result.output.startsWith(QStringLiteral("a.pas(17,6) Warning: "))) << text(result);
    EXPECT_TRUE(result.errors.startsWith(
        QStringLiteral("brevane check: cannot read missing.pas: No such file or directory\n"
                       "brevane check: cannot read gone: No such file or directory\n")))
        << text(result);
    const std::optional<CheckSummary> summary = ReadSummary(result.errors);
    ASSERT_TRUE(summary) << text(result);
    // Only what was read counts as a file; the two missing paths appear in the summary's last
    // count instead.
    EXPECT_EQ(summary->files, 1);
    EXPECT_EQ(summary->notRead, 2);
}

// Run here, so that the file's permission holds for root too.
TEST(CheckExitStatus, AFileThatCannotBeOpenedIsNamedAndGives2)
{
    TTemporaryFolder folder;
    writeFile(pathIn(folder, QStringLiteral("a.pas")), overwriting);
    writeFile(pathIn(folder, QStringLiteral("b.pas")), overwriting);
    writeFile(pathIn(folder, QStringLiteral("c.pas")), withoutDialogs);
    // Comes after the writing, since b.pas could not be filled once its permissions are gone.
    fs::permissions(folder.path() / "b.pas", fs::perms::none);

    std::ostringstream out, err;
    // A value the command is not expected to return, so the comparison below can only hold if
    // RunCommand assigned it.
    int status = -1;
    {
        // Lives just for the call: the block ends it before the results are judged and before the
        // temporary folder goes out of scope.
        TWithoutFileCapabilities asAnyUser;
        status = RunCommand({"check", folder.path().string()}, out, err);
    }
    EXPECT_EQ(status, 2);
    EXPECT_NE(out.str().find((folder.path() / "a.pas").string() + "(17,6) Warning: "),
              std::string::npos)
        << out.str();
    // b.pas has the same text as a.pas and would be reported at the same place if it had been
    // read.
    EXPECT_EQ(out.str().find("b.pas"), std::string::npos) << out.str();
    EXPECT_NE(err.str().find("cannot read " + (folder.path() / "b.pas").string() +
                             ": Permission denied\n"),
              std::string::npos)
        << err.str();
    // a.pas and c.pas; the file that could not be opened is left out of the count.
    EXPECT_EQ(ReadSummary(QString::fromStdString(err.str()))->files, 2) << err.str();
}

namespace {

// Reads the SARIF log from standard output. The expectation does not stop the test, as gtest's
// ASSERT macros cannot be used in a function that returns a value. Text that is not JSON gives an
// empty object, so the caller's own checks on the runs then fail as well.
QJsonObject sarifOf(const RunResult& result)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(result.output.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text(result);
    return document.object();
}

} // namespace

TEST(SarifLog, NamesTheToolItsRulesAndEachFindingsPlace)
{
    TTemporaryFolder folder;
    QByteArray wide = overwriting;
    // Chosen so that three ways of counting disagree. Before the call stand "{", the emoji, the ü,
    // "}", a space, "if" and a space: 9 UTF-16 units, but 8 characters and 12 bytes. The call is
    // thus at column 10, where the others would give 9 and 13.
    wide.replace("  if MessageDlg", "{\xF0\x9F\x98\x80\xC3\xBC} if MessageDlg");
    writeFile(pathIn(folder, QStringLiteral("here/my units/\u00DCber eins.pas")), wide);
    writeFile(pathIn(folder, QStringLiteral("elsewhere/a.pas")), overwriting);

    // Run from inside "here", so that one path lies below the working folder and the other outside
    // it; the two are written as different kinds of URI.
    const RunResult result = brevane({QStringLiteral("check"), QStringLiteral("--format"),
                                      QStringLiteral("sarif"), QStringLiteral("--target=lazarus"),
                                      QStringLiteral("my units"), QStringLiteral("../elsewhere")},
                                     pathIn(folder, QStringLiteral("here")));
    EXPECT_EQ(result.exitCode, 1) << text(result);
    const QJsonObject log = sarifOf(result);
    EXPECT_EQ(log[QStringLiteral("version")], QStringLiteral("2.1.0"));
    const QJsonArray runs = log[QStringLiteral("runs")].toArray();
    ASSERT_EQ(runs.size(), 1);
    const QJsonObject run = runs[0].toObject();
    const QJsonObject driver = run[QStringLiteral("tool")][QStringLiteral("driver")].toObject();
    EXPECT_EQ(driver[QStringLiteral("name")], QStringLiteral("Brevane"));
    EXPECT_EQ(driver[QStringLiteral("version")], QStringLiteral(BREVANE_PROJECT_VERSION));
    const QJsonArray rules = driver[QStringLiteral("rules")].toArray();
    ASSERT_EQ(std::size_t(rules.size()), CheckRules().size());
    // Order matters as well as content: a result refers to its rule by position in this array.
    for (qsizetype i = 0; i < rules.size(); ++i)
        EXPECT_EQ(rules[i][QStringLiteral("id")].toString().toStdString(), CheckRules()[i].id);

    // The captions a finding may name, since the run was limited to these targets.
    QStringList lazarus;
    for (const std::size_t row : TargetsNamed("Lazarus"))
        lazarus.append(QString::fromUtf8(DialogTargets[row].caption));
    QStringList places;
    const QJsonArray results = run[QStringLiteral("results")].toArray();
    ASSERT_FALSE(results.isEmpty()) << text(result);
    for (const QJsonValue& finding : results) {
        // The default of -1 makes a missing index fail the range check below. With toInt's usual
        // default of 0, it would pass as the first rule.
        const qsizetype index = finding[QStringLiteral("ruleIndex")].toInt(-1);
        ASSERT_TRUE(index >= 0 && index < rules.size());
        EXPECT_EQ(finding[QStringLiteral("ruleId")], rules[index][QStringLiteral("id")]);
        EXPECT_FALSE(
            finding[QStringLiteral("message")][QStringLiteral("text")].toString().isEmpty());
        for (const QJsonValue& target :
             finding[QStringLiteral("properties")][QStringLiteral("targets")].toArray())
            EXPECT_TRUE(lazarus.contains(target.toString())) << target.toString().toStdString();
        const QJsonObject place =
            finding[QStringLiteral("locations")][0][QStringLiteral("physicalLocation")].toObject();
        // Joins address, line and column into one text, such as "a.pas 17,6", so that whole places
        // can be compared and repeats removed. A missing line or column reads as 0 and does not
        // match.
        places.append(
            QStringLiteral("%1 %2,%3")
                .arg(place[QStringLiteral("artifactLocation")][QStringLiteral("uri")].toString(),
                     QString::number(
                         place[QStringLiteral("region")][QStringLiteral("startLine")].toInt()),
                     QString::number(
                         place[QStringLiteral("region")][QStringLiteral("startColumn")].toInt())));
    }
    // Several findings may share a call. What is left is one place for each file, in the order the
    // paths were given: a relative, percent-encoded URI below the working folder, and a full file
    // URL outside it.
    places.removeDuplicates();
    // Columns in UTF-16 code units: the emoji is two, the ü one.
    EXPECT_EQ(places,
              (QStringList{QStringLiteral("my%20units/%C3%9Cber%20eins.pas 17,10"),
                           QUrl::fromLocalFile(pathIn(folder, QStringLiteral("elsewhere/a.pas")))
                                   .toString(QUrl::FullyEncoded) +
                               QStringLiteral(" 17,6")}));
}

namespace {

// The schema goes first and the log second. The test below relies on status 0 for a valid log and
// 1 for one that breaks the schema.
RunResult validateSarif(const QString& log)
{
    return RunProgram(QStringLiteral(BREVANE_VALIDATE_SARIF),
                      {QStringLiteral(BREVANE_SARIF_SCHEMA), log});
}

} // namespace

// Logs with findings, without any and with every kind of path validate against the schema; a log
// broken on purpose shows the validator judges.
TEST(SarifLog, ValidatesAgainstTheSarif210Schema)
{
    TTemporaryFolder folder;
    writeFile(pathIn(folder, QStringLiteral("here/my units/\u00DCber eins.pas")), overwriting);
    writeFile(pathIn(folder, QStringLiteral("here/chosen.pas")), buttonsInAVariable);
    writeFile(pathIn(folder, QStringLiteral("here/quiet.pas")), withoutDialogs);
    // Blanks, parentheses, "#" and "%" all occur in this name; "#" and "%" have a meaning of their
    // own in a URI and must be escaped for the address to hold.
    writeFile(pathIn(folder, QStringLiteral("elsewhere/a (1) #%.pas")), overwriting);

    // The first check mixes paths below and outside the working folder with a skipped call; the
    // second gives a log without any results.
    const QStringList checks[] = {
        {QStringLiteral("."), pathIn(folder, QStringLiteral("elsewhere"))},
        {QStringLiteral("quiet.pas")},
    };
    for (const QStringList& paths : checks) {
        const RunResult result =
            brevane(QStringList{QStringLiteral("check"), QStringLiteral("--format=sarif")} + paths,
                    pathIn(folder, QStringLiteral("here")));
        // Status 2 would mean that the command line was refused or a path was not read, so the log
        // would not be the one this test is about.
        ASSERT_TRUE(result.exitCode == 0 || result.exitCode == 1) << text(result);
        // Lies beside the checked folders, not in them. Both logs are written to this one file, so
        // the good one has to be validated before the broken one replaces it.
        const QString log = pathIn(folder, QStringLiteral("log.sarif"));
        writeFile(log, result.output.toUtf8());
        const RunResult valid = validateSarif(log);
        EXPECT_EQ(valid.exitCode, 0) << valid.output.toStdString() << text(result);

        // The Qt JSON types hand out copies, so the change is made from the inside out: the run
        // goes back into the array and the array into the log. Leaving out either step would write
        // an unchanged, valid log.
        QJsonObject broken = sarifOf(result);
        QJsonArray runs = broken[QStringLiteral("runs")].toArray();
        QJsonObject run = runs[0].toObject();
        // SARIF 2.1.0 allows only utf16CodeUnits and unicodeCodePoints here.
        run.insert(QStringLiteral("columnKind"), QStringLiteral("bytes"));
        runs[0] = run;
        broken.insert(QStringLiteral("runs"), runs);
        writeFile(log, QJsonDocument(broken).toJson());
        const RunResult invalid = validateSarif(log);
        EXPECT_EQ(invalid.exitCode, 1) << invalid.output.toStdString();
        // The message must name the property that was broken; otherwise a validator that rejects
        // every log would pass too.
        EXPECT_TRUE(invalid.output.contains(QStringLiteral("runs/0/columnKind")))
            << invalid.output.toStdString();
    }
}
