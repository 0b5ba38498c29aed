// The check's units built as real LCL programs, for GTK2 and for Qt5: every dialog answered with
// Escape, with the close box and with its way-out button, each statement of the unit writing that
// it ran. The check must report exactly the calls where Escape or the close box ran something,
// and something other than the way-out button ran.

#include "DescribeDialog.h"
#include "DialogAnswers.h"
#include "DialogCalls.h"
#include "PathFormUnits.h"
#include "SourceCheck.h"
#include "TFreePascal.h"
#include "X11Windows.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Units the LCL cannot build or whose calls the check leaves unjudged, with the reason.
const std::map<std::string_view, std::string_view> leftOut{
    {"QualifiedNames", "Vcl.Dialogs is Delphi's unit"},
    {"TaskMessageDlgJudgedWhereItExists", "the LCL has no TaskMessageDlg"},
    {"ButtonsInAVariable", "the check skips the call"},
    {"DirectiveInTheTest", "the check skips the call"},
    {"DirectiveInTheCall", "the check skips the call"},
};

// Units whose result takes a way the check does not follow, though the program shows Escape taking
// another path: the check misses these calls, and knows it.
const std::set<std::string_view> notFollowed{"FieldIsNotFollowed"};

std::vector<CheckCase> liveUnits()
{
    std::vector<CheckCase> units;
    std::copy_if(PathFormUnits().begin(), PathFormUnits().end(), std::back_inserter(units),
                 [](const CheckCase& c) { return !leftOut.contains(c.name); });
    return units;
}

// Each unit is a method of a class whose stand-ins write their names as they run. A stand-in run
// too often ends a loop that would not end for Escape, by raising. Result is a field, as a
// procedure has none; CanClose is written at the end, since a comparison assigned to it is all
// such a unit does. A is defined: of a unit whose two branches of {$IFDEF A} the check reads, the
// program runs the first.
std::string program(const std::vector<CheckCase>& units, const std::string& report)
{
    std::string text = "program CheckLive;\n{$codepage utf8}\n{$H+}\n{$DEFINE A}\n"
                       "uses Interfaces, Forms, Controls, Dialogs, SysUtils, " +
                       report +
                       ";\n"
                       "resourcestring\n"
                       "  rsTitle = 'Title';\n  rsMessage = 'Overwrite?';\n"
                       "  rsOverwrite = 'Overwrite';\n  rsKeep = 'Keep';\n"
                       "type\n"
                       "  ELoopStopped = class(Exception);\n"
                       "  THelper = class\n"
                       "    function MessageDlg(const Msg: string; DlgType: TMsgDlgType;\n"
                       "      Buttons: TMsgDlgButtons; HelpCtx: Longint): TModalResult;\n"
                       "  end;\n"
                       "  TForm1 = class\n"
                       "    Result, FAnswer: TModalResult;\n"
                       "    Name: string;\n"
                       "    N, Rounds, MoreAsked: Integer;\n"
                       "    Helper: THelper;\n"
                       "    procedure Ran(const What: string);\n"
                       "    procedure Overwrite; overload;\n"
                       "    procedure Overwrite(Index: Integer); overload;\n"
                       "    procedure Keep;\n    procedure Save;\n    procedure Discard;\n"
                       "    procedure Prepare;\n    procedure Step;\n    procedure Next;\n"
                       "    procedure Close;\n    procedure Again;\n    procedure Skip;\n"
                       "    procedure DeleteFile(const FileName: string);\n"
                       "    procedure Process(Value: TModalResult);\n"
                       "    function Modified: Boolean;\n    function Force: Boolean;\n"
                       "    function More: Boolean;\n    function Other: TModalResult;\n";
    for (std::size_t i = 0; i < units.size(); ++i)
        text += "    procedure Unit" + std::to_string(i) + "(var CanClose: Boolean);\n";
    text += "  end;\n\n"
            "function THelper.MessageDlg(const Msg: string; DlgType: TMsgDlgType;\n"
            "  Buttons: TMsgDlgButtons; HelpCtx: Longint): TModalResult;\n"
            "begin\n  Result := mrYes;\nend;\n\n"
            "procedure TForm1.Ran(const What: string);\nbegin\n"
            "  WriteLn('ran ', What);\n  Flush(Output);\n  Inc(Rounds);\n"
            "  if Rounds > 6 then\n    raise ELoopStopped.Create('stopped');\nend;\n\n"
            "procedure TForm1.Overwrite;\nbegin\n  Ran('Overwrite');\nend;\n"
            "procedure TForm1.Overwrite(Index: Integer);\nbegin\n"
            "  Ran('Overwrite ' + IntToStr(Index));\nend;\n"
            "procedure TForm1.DeleteFile(const FileName: string);\nbegin\n"
            "  Ran('DeleteFile');\nend;\n"
            "procedure TForm1.Process(Value: TModalResult);\nbegin\n  Ran('Process');\nend;\n"
            "function TForm1.Modified: Boolean;\nbegin\n  Modified := True;\nend;\n"
            "function TForm1.Force: Boolean;\nbegin\n  Force := False;\nend;\n"
            "function TForm1.More: Boolean;\nbegin\n  Inc(MoreAsked);\n"
            "  More := MoreAsked = 1;\nend;\n"
            "function TForm1.Other: TModalResult;\nbegin\n  Other := mrYes;\nend;\n";
    for (const char* standIn :
         {"Keep", "Save", "Discard", "Prepare", "Step", "Next", "Close", "Again", "Skip"})
        text += "procedure TForm1." + std::string(standIn) + ";\nbegin\n  Ran('" + standIn +
                "');\nend;\n";
    for (std::size_t i = 0; i < units.size(); ++i)
        text += "\nprocedure TForm1.Unit" + std::to_string(i) +
                "(var CanClose: Boolean);\nvar\n  Answer: TModalResult;\n  I: Integer;\n"
                "  S: string;\nbegin\n" +
                units[i].body + "\nend;\n";
    text += "\nvar\n  Form1: TForm1;\n  CanClose: Boolean = False;\nbegin\n"
            "  Application.Initialize;\n  ReportDialogs;\n  Form1 := TForm1.Create;\n"
            "  try\n    case StrToInt(ParamStr(1)) of\n";
    for (std::size_t i = 0; i < units.size(); ++i)
        text += "      " + std::to_string(i) + ": Form1.Unit" + std::to_string(i) + "(CanClose);\n";
    return text + "    end;\n  except\n    on E: Exception do\n"
                  "      WriteLn('ran raise ', E.ClassName);\n  end;\n"
                  "  if CanClose then\n    WriteLn('ran CanClose := True');\n"
                  "  WriteLn('end');\nend.\n";
}

// A button of a dialog shown: the result it returns and its centre on the screen.
struct Place
{
    std::string result;
    int x = 0;
    int y = 0;
};

// How to answer the dialogs of a run: each with the key, but those of one message with a click
// on the way-out button.
struct Answers
{
    Key key;
    std::optional<std::string> wayOutFor;
};

struct WidgetSet
{
    const char* name; // as LclUnitFolders and test names have it
    const char* report;
    std::size_t target; // row of DialogTargets
};

class LiveCheck : public testing::TestWithParam<CheckCase>
{
protected:
    static std::unique_ptr<Compilation> compile(const WidgetSet& set)
    {
        std::vector<fs::path> units = LclUnitFolders(set.name);
        if (units.empty()) {
            auto missing = std::make_unique<Compilation>();
            missing->messages = std::string("no LCL units for ") + set.name +
                                "; scripts/install-deps installs lcl-gtk2-2.2 and lcl-qt5-2.2";
            return missing;
        }
        const fs::path reports(BREVANE_LCL_REPORT_FOLDER);
        units.push_back(reports);
        return std::make_unique<Compilation>(TFreePascal().compileOnce(
            "CheckLive", program(liveUnits(), set.report),
            fs::path(BREVANE_CHECKLIVE_PROGRAM_FOLDER) / set.name, PascalMode::ObjFpc, units,
            {reports / (std::string(set.report) + ".pas"), reports / "FormDialogReport.pas"}));
    }

    std::size_t unitNumber() const
    {
        const std::vector<CheckCase> units = liveUnits();
        return std::size_t(std::find_if(units.begin(), units.end(),
                                        [this](const CheckCase& c) {
                                            return std::string_view(c.name) == GetParam().name;
                                        }) -
                           units.begin());
    }

    // What a run wrote: "dialog <message>" as each dialog showed and "ran <what>" as each
    // statement ran, in order; and the buttons of each message's dialog.
    struct Run
    {
        std::vector<std::string> trace;
        std::map<std::string, std::vector<Place>> places;
    };

    // The unit's program run once, its dialogs answered as asked.
    Run run(const Compilation& compiled, const Answers& answers)
    {
        Run done;
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QString::fromStdString(compiled.executable.string()),
                      {QString::number(unitNumber())});
        const QDeadlineTimer deadline(60000);
        xcb_window_t window = 0;
        std::string message;
        std::vector<Place> places;
        bool ended = false;
        QString line;
        while (!ended && !deadline.hasExpired() &&
               (program.canReadLine() || program.waitForReadyRead(int(deadline.remainingTime())))) {
            while (program.canReadLine() && !ended) {
                line = QString::fromUtf8(program.readLine()).chopped(1);
                const QString rest = line.section(QLatin1Char(' '), 1);
                if (line.startsWith(QLatin1String("window "))) {
                    window = rest.toUInt();
                    message.clear();
                    places.clear();
                } else if (line.startsWith(QLatin1String("message "))) {
                    message = rest.toStdString();
                } else if (line.startsWith(QLatin1String("place "))) {
                    places.push_back({rest.section(QLatin1Char(' '), 0, 0).toStdString(),
                                      rest.section(QLatin1Char(' '), 1, 1).toInt(),
                                      rest.section(QLatin1Char(' '), 2, 2).toInt()});
                } else if (line == QLatin1String("shown")) {
                    done.trace.push_back("dialog " + message);
                    done.places.emplace(message, places);
                    EXPECT_TRUE(QTest::qWaitFor([&] { return windows_.viewable(window); }));
                    if (answers.wayOutFor == message)
                        clickWayOut(places);
                    else
                        press(windows_, window, answers.key);
                } else if (line.startsWith(QLatin1String("ran "))) {
                    done.trace.push_back(line.toStdString());
                } else if (line == QLatin1String("end")) {
                    ended = true;
                }
            }
        }
        EXPECT_TRUE(ended) << "the program did not end; its last line: " << line.toStdString();
        EXPECT_TRUE(program.waitForFinished(int(deadline.remainingTime())));
        return done;
    }

    static void clickWayOut(const std::vector<Place>& places)
    {
        const std::optional<Place> wayOut = wayOutOf(places);
        ASSERT_TRUE(wayOut) << "a dialog without a way-out button answered with it";
        click(wayOut->x, wayOut->y);
    }

    static std::optional<Place> wayOutOf(const std::vector<Place>& places)
    {
        std::array<bool, DialogButtonCount> shown{};
        for (const Place& place : places) {
            for (std::size_t row = 0; row < DialogButtonCount; ++row)
                shown[row] = shown[row] || DialogButtons[row].resultName == place.result;
        }
        const std::optional<std::size_t> row = WayOutButton(shown);
        if (!row)
            return std::nullopt;
        return *std::find_if(places.begin(), places.end(), [&](const Place& place) {
            return place.result == DialogButtons[*row].resultName;
        });
    }

    // What ran after the dialog of the message first showed.
    static std::vector<std::string> after(const std::vector<std::string>& trace,
                                          const std::string& message)
    {
        const auto shown = std::find(trace.begin(), trace.end(), "dialog " + message);
        return shown == trace.end() ? std::vector<std::string>{}
                                    : std::vector<std::string>(std::next(shown), trace.end());
    }

    // The lines of the unit's calls where Escape or the close box ran something, and something
    // other than the way-out button ran (anything, for a dialog without one), with the keys that
    // did. The other dialogs of a run are answered alike in both runs compared.
    std::map<std::size_t, std::set<Key>> differingCalls(const Compilation& compiled)
    {
        const std::string source = unitWith(GetParam().body);
        std::map<std::size_t, std::set<Key>> lines;
        for (const Key key : {Key::Escape, Key::CloseBox}) {
            SCOPED_TRACE(key == Key::Escape ? "Escape" : "close box");
            const Run keyed = run(compiled, {key, std::nullopt});
            for (const std::string& message : messagesOf(keyed.trace)) {
                const std::vector<std::string> ranForKey = after(keyed.trace, message);
                if (ranForKey.empty())
                    continue;
                if (!wayOutOf(keyed.places.at(message)) ||
                    after(run(compiled, {key, message}).trace, message) != ranForKey)
                    lines[lineOfCall(source, message)].insert(key);
            }
        }
        return lines;
    }

    // The line of the call that shows the message: the one whose text holds it, else the only
    // call (a message that is no literal, or a form that does not say it).
    static std::size_t lineOfCall(const std::string& source, const std::string& message)
    {
        const TSourceTokens tokens(source);
        const std::vector<DialogCall> calls = FindDialogCalls(tokens);
        auto call = std::find_if(calls.begin(), calls.end(), [&](const DialogCall& c) {
            return tokens.text(c.first, c.last).find("'" + message + "'") != std::string::npos;
        });
        if (call == calls.end()) {
            EXPECT_EQ(calls.size(), 1u) << "which call shows \"" << message << "\"?";
            call = calls.begin();
        }
        return TPositionCounter(source).at(tokens[call->first].offset).line;
    }

    static std::vector<std::string> messagesOf(const std::vector<std::string>& trace)
    {
        std::vector<std::string> messages;
        for (const std::string& event : trace) {
            if (event.starts_with("dialog ") &&
                std::find(messages.begin(), messages.end(), event.substr(7)) == messages.end())
                messages.push_back(event.substr(7));
        }
        return messages;
    }

    // How a finding names the keys that take another path.
    static std::string keysSaid(const std::set<Key>& keys)
    {
        if (keys.size() == 2)
            return "Escape and the close box return ";
        return keys.contains(Key::Escape) ? "Escape returns " : "The close box returns ";
    }

    // The check for the widget set's target against the program's runs: the calls it reports,
    // and which keys it says take another path.
    void checkAgainstTheProgram(const WidgetSet& set, const Compilation& compiled)
    {
        ASSERT_TRUE(compiled.succeeded) << compiled.messages;
        const std::vector<std::size_t> target{set.target};
        std::map<std::size_t, std::string> reported;
        for (const CheckFinding& finding :
             CheckPascalSource(unitWith(GetParam().body), target).findings) {
            if (finding.ruleId == RuleId::EscapeTakesButtonPath)
                reported.emplace(finding.line, finding.message);
        }
        const std::map<std::size_t, std::set<Key>> differing = differingCalls(compiled);
        if (notFollowed.contains(GetParam().name)) {
            EXPECT_TRUE(reported.empty());
            EXPECT_FALSE(differing.empty());
            return;
        }
        EXPECT_EQ(reported.size(), differing.size());
        for (const auto& [line, keys] : differing) {
            SCOPED_TRACE("the call on line " + std::to_string(line));
            ASSERT_TRUE(reported.contains(line)) << "not reported";
            EXPECT_TRUE(reported.at(line).starts_with(keysSaid(keys))) << reported.at(line);
        }
    }

    TWindows windows_;
};

const WidgetSet gtk2{"gtk2", "Gtk2DialogReport", Lazarus};
const WidgetSet qt5{"qt5", "QtDialogReport", LazarusQt};

class Gtk2 : public LiveCheck
{
protected:
    static void SetUpTestSuite() { compiled_ = compile(gtk2); }
    static void TearDownTestSuite() { compiled_.reset(); }
    static inline std::unique_ptr<Compilation> compiled_;
};

class Qt5 : public LiveCheck
{
protected:
    static void SetUpTestSuite() { compiled_ = compile(qt5); }
    static void TearDownTestSuite() { compiled_.reset(); }
    static inline std::unique_ptr<Compilation> compiled_;
};

TEST_P(Gtk2, TheCheckReportsTheCallsWhoseEscapeRunsAnotherPath)
{
    checkAgainstTheProgram(gtk2, *compiled_);
}

TEST_P(Qt5, TheCheckReportsTheCallsWhoseEscapeRunsAnotherPath)
{
    checkAgainstTheProgram(qt5, *compiled_);
}

INSTANTIATE_TEST_SUITE_P(Units, Gtk2, testing::ValuesIn(liveUnits()), NamedCase());
INSTANTIATE_TEST_SUITE_P(Units, Qt5, testing::ValuesIn(liveUnits()), NamedCase());

} // namespace
