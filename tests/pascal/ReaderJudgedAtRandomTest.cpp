// Random dialog calls, valid and not, compiled by Free Pascal in Delphi's mode and objfpc's
// against the stand-in Dialogs unit, which writes down what each call passes, and run: Read Code
// must read what the compiled call passes, and refuse what the compiler refuses, what stops the
// program at run time and what the description cannot hold. BREVANE_RANDOM_CALLS and
// BREVANE_RANDOM_SEED choose how many calls and which.

#include "DialogCodeReader.h"
#include "DialogTargets.h"
#include "RandomCalls.h"
#include "RecordedCalls.h"
#include "RunProgram.h"
#include "TFreePascal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <set>

namespace {

unsigned long setting(const char* name, unsigned long fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? std::stoul(value) : fallback;
}

// What the compiled program made of a call: nothing when the compiler refused it.
struct Compiled
{
    bool compiles = false;
    int exitCode = 0;
    std::optional<Passed> passed;
};

// One program for many calls, each in a procedure of its own that the program's second argument
// picks. A call the compiler refuses is left out and the rest compiled again; the first error
// names the call by its lines.
class TBatch
{
public:
    TBatch(const TFreePascal& compiler, PascalMode mode, const std::filesystem::path& folder)
        : compiler_(compiler), mode_(mode), folder_(folder)
    {
    }

    std::vector<Compiled> judge(const std::vector<RandomCall>& calls, const std::string& name)
    {
        std::vector<Compiled> judged(calls.size());
        std::vector<std::size_t> left(calls.size());
        for (std::size_t i = 0; i < left.size(); ++i)
            left[i] = i;
        for (;;) {
            std::vector<std::pair<std::size_t, std::size_t>> lines; // of each call left
            const std::string program = programText(calls, left, lines);
            const Compilation compiled = compiler_.compileProgram(name, program, folder_, mode_);
            if (compiled.succeeded) {
                const std::vector<Compiled> ran = run(compiled.executable, left.size());
                for (std::size_t at = 0; at < left.size(); ++at)
                    judged[left[at]] = ran[at];
                return judged;
            }
            const std::set<std::size_t> refused = refusedCalls(compiled.messages, name, lines);
            if (refused.empty()) {
                ADD_FAILURE() << "an error outside the calls:\n" << compiled.messages;
                return judged;
            }
            for (auto at = refused.rbegin(); at != refused.rend(); ++at)
                left.erase(left.begin() + std::ptrdiff_t(*at));
        }
    }

private:
    static std::string programText(const std::vector<RandomCall>& calls,
                                   const std::vector<std::size_t>& left,
                                   std::vector<std::pair<std::size_t, std::size_t>>& lines)
    {
        std::string text = "program Judged;\n{$codepage utf8}\n{$H+}\nuses Vcl.Dialogs, Dialogs;\n"
                           "var\n  Answer: Integer;\n";
        std::size_t line = 7;
        for (std::size_t at = 0; at < left.size(); ++at) {
            const std::string& statement = calls[left[at]].statement;
            text += "procedure Call" + std::to_string(at) + ";\nbegin\n" + statement + "\nend;\n";
            const std::size_t breaks = std::count(statement.begin(), statement.end(), '\n');
            lines.emplace_back(line, line + 3 + breaks);
            line += 4 + breaks;
        }
        text += "var\n  Which, ErrorAt: Integer;\nbegin\n  Val(ParamStr(2), Which, ErrorAt);\n"
                "  for Which := Which to " +
                std::to_string(left.size() - 1) +
                " do\n  begin\n    WriteLn('call ', Which);\n    case Which of\n";
        for (std::size_t at = 0; at < left.size(); ++at)
            text += "      " + std::to_string(at) + ": Call" + std::to_string(at) + ";\n";
        return text + "    end;\n  end;\nend.\n";
    }

    // The calls whose lines the errors name. Free Pascal goes on after most errors, so one
    // compilation finds many; a fatal one ends it.
    static std::set<std::size_t>
    refusedCalls(const std::string& messages, const std::string& name,
                 const std::vector<std::pair<std::size_t, std::size_t>>& lines)
    {
        const std::regex error(name + R"(\.pas\((\d+),\d+\) (Error|Fatal):)");
        std::set<std::size_t> refused;
        for (auto found = std::sregex_iterator(messages.begin(), messages.end(), error);
             found != std::sregex_iterator(); ++found) {
            const std::size_t line = std::stoul((*found)[1]);
            for (std::size_t at = 0; at < lines.size(); ++at) {
                if (line >= lines[at].first && line <= lines[at].second)
                    refused.insert(at);
            }
        }
        return refused;
    }

    // Runs the calls from the first on; a call that stops the program is noted, and the run
    // goes on after it.
    static std::vector<Compiled> run(const std::filesystem::path& executable, std::size_t count)
    {
        std::vector<Compiled> compiled(count, Compiled{true, 0, std::nullopt});
        for (std::size_t first = 0; first < count;) {
            const RunResult ran = RunProgram(QString::fromStdString(executable.string()),
                                             {QStringLiteral("0"), QString::number(first)});
            const std::string output = ran.output.toStdString();
            std::size_t at = first;
            for (std::size_t start = output.find("call "); start != std::string::npos;) {
                at = std::stoul(output.substr(start + 5));
                const std::size_t end = output.find("\ncall ", start);
                const std::vector<Passed> passed =
                    ParseRecordedCalls(output.substr(start, end - start));
                if (passed.size() == 1)
                    compiled[at].passed = passed.front();
                start = end == std::string::npos ? end : end + 1;
            }
            if (ran.exitCode == 0)
                break;
            compiled[at] = Compiled{true, ran.exitCode, std::nullopt};
            first = at + 1;
        }
        return compiled;
    }

    const TFreePascal& compiler_;
    PascalMode mode_;
    std::filesystem::path folder_;
};

// Why the compiled call is beyond what Read Code reads, if it is.
std::optional<std::string> beyondReading(const RandomCall& call, const Compiled& compiled)
{
    if (!compiled.compiles)
        return "the compiler refuses it";
    if (!compiled.passed)
        return "the program stops in the call";
    const Passed& passed = *compiled.passed;
    const auto& buttons = passed.buttons;
    if (call.directive)
        return "a directive stands in the call";
    if (buttons.empty())
        return "no button";
    if (passed.resultTwice)
        return "a result twice";
    if (passed.defaultButton >= 0 &&
        std::find(buttons.begin(), buttons.end(), passed.defaultButton) == buttons.end())
        return "a default button that is not a button of the call";
    if (passed.captionCount > int(buttons.size()))
        return "more captions than buttons";
    return std::nullopt;
}

// A refusal's reason without what it names, so that refusals for one reason count together.
std::string reason(const std::string& refusal)
{
    static const std::regex named(R"("[^"]*"|\b[\w.]*\b(m[brt]\w+|MessageDlg|QuestionDlg)\b)",
                                  std::regex::icase);
    const std::string general = std::regex_replace(refusal, named, "X");
    return general.substr(0, general.find(" (line"));
}

// Where the reading differs from what the compiled call passes; empty where they agree.
std::string difference(const DialogDescription& read, const Passed& passed)
{
    std::string found;
    if (read.MessageLines != TypedLinesOf(passed.message))
        found += " message";
    if (VclTypeOrdinal[read.DialogTypeIndex] != passed.type)
        found += " type";
    if (ButtonOrdinals(read) != passed.buttons)
        found += " buttons";
    if ((read.DefaultButton ? int(*read.DefaultButton) : -1) != passed.defaultButton)
        found += " default";
    // A caption read as none is the standard one that a six-argument call names.
    for (std::size_t b = 0; b < DialogButtonCount; ++b) {
        const auto caption = passed.captions.find(int(b));
        const bool agrees = caption == passed.captions.end()
                                ? read.Captions[b].empty()
                                : read.Captions[b] == caption->second ||
                                      (read.Captions[b].empty() && passed.captionCount >= 0 &&
                                       caption->second == VclCaption[b]);
        if (!agrees) {
            found += " captions";
            break;
        }
    }
    return found;
}

class ReaderJudgedAtRandom : public testing::TestWithParam<PascalMode>
{
};

TEST_P(ReaderJudgedAtRandom, AgreesWithTheCompiledCall)
{
    const unsigned long count = setting("BREVANE_RANDOM_CALLS", 200);
    const unsigned long seed = setting("BREVANE_RANDOM_SEED", 20261217);
    std::mt19937 random(seed);
    std::vector<RandomCall> calls;
    for (unsigned long i = 0; i < count; ++i)
        calls.push_back(MakeRandomCall(random));

    TFreePascal compiler({"CUSTOM_CAPTIONS", "QUESTION_DLG"});
    for (const char* unit : {"Dialogs.pas", "Vcl.Dialogs.pas"}) {
        const Compilation compiled =
            compiler.compileUnit(std::string(BREVANE_PASCAL_FOLDER) + unit);
        ASSERT_TRUE(compiled.succeeded) << compiled.messages;
    }
    // Each mode is read as the target that uses it would read it.
    const bool objfpc = GetParam() == PascalMode::ObjFpc;
    const auto lazarus =
        std::find_if(DialogTargets.begin(), DialogTargets.end(),
                     [](const DialogTarget& t) { return t.look == DialogLook::LazarusForm; });
    const std::size_t target = objfpc ? std::size_t(lazarus - DialogTargets.begin()) : 0;

    // Programs of a few dozen calls: each refusal costs one compilation of its program.
    TTemporaryFolder folder;
    constexpr std::size_t perProgram = 25;
    std::vector<Compiled> compiled;
    TBatch batch(compiler, GetParam(), folder.path());
    for (std::size_t first = 0; first < calls.size(); first += perProgram) {
        const std::vector<RandomCall> some(
            calls.begin() + std::ptrdiff_t(first),
            calls.begin() + std::ptrdiff_t(std::min(first + perProgram, calls.size())));
        for (Compiled& one : batch.judge(some, "Judged" + std::to_string(first / perProgram)))
            compiled.push_back(std::move(one));
    }
    ASSERT_EQ(compiled.size(), calls.size());

    std::size_t agreements = 0;
    std::size_t readAlike = 0;                   // calls read, and read as compiled
    std::map<std::string, std::size_t> beyond;   // why the compiled call is beyond reading
    std::map<std::string, std::size_t> refusals; // the reader's reasons, to the first colon
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const std::optional<std::string> why = beyondReading(calls[i], compiled[i]);
        std::optional<DialogDescription> read;
        std::string refusal;
        try {
            read = ReadDialogCode(calls[i].statement, target);
        } catch (const TCodeReadError& error) {
            refusal = error.what();
            ++refusals[reason(refusal)];
        }
        if (why) {
            ++beyond[*why];
            if (!read) {
                ++agreements;
                continue;
            }
            ADD_FAILURE() << "read, though " << *why << ":\n" << calls[i].statement;
        } else if (!read) {
            ADD_FAILURE() << "refused (" << refusal << "), though it compiles and runs:\n"
                          << calls[i].statement;
        } else if (const std::string differs = difference(*read, *compiled[i].passed);
                   !differs.empty()) {
            ADD_FAILURE() << "read otherwise than compiled:" << differs << "\n"
                          << calls[i].statement;
        } else {
            ++agreements;
            ++readAlike;
        }
    }
    std::cout << InModeName(GetParam()) << ", seed " << seed << ": " << agreements << " of "
              << calls.size() << " calls agree, " << readAlike
              << " of them read as compiled\n  beyond reading:";
    for (const auto& [why, n] : beyond)
        std::cout << "\n    " << n << " " << why;
    std::cout << "\n  refused:";
    for (const auto& [why, n] : refusals)
        std::cout << "\n    " << n << " " << why;
    std::cout << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Modes, ReaderJudgedAtRandom, testing::ValuesIn(PascalModes),
                         [](const testing::TestParamInfo<PascalMode>& info) {
                             return InModeName(info.param);
                         });

} // namespace
