// The code written for each round-trip case, for every target, compiled by Free Pascal against the
// stand-in Dialogs unit of the target's library and run: Read Code must find in it the message,
// type, buttons, default button and captions that the compiled call passes.

#include "DialogCodeReader.h"
#include "ReadBack.h"
#include "RecordedCalls.h"
#include "RoundTripCases.h"
#include "RunProgram.h"
#include "TFreePascal.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <stdexcept>

namespace {

// What the stand-in unit declares for each family, as its library does.
std::vector<std::string> definesOf(CodeFamily family)
{
    switch (family) {
    case CodeFamily::VclCaptions:
        return {"CUSTOM_CAPTIONS"};
    case CodeFamily::VclDefault:
        return {};
    case CodeFamily::VclNoMrHelp:
        return {"NO_MRHELP"};
    case CodeFamily::VclPlain:
        return {"NO_MRHELP", "NO_DEFAULT_BUTTON"};
    case CodeFamily::Lcl:
        return {"NO_MRHELP", "QUESTION_DLG"};
    }
    return {};
}

// QuestionDlg, which the LCL uses for captions, has no Help button.
bool writes(const DialogDescription& description, std::size_t target)
{
    return FamilyOfTarget[target] != CodeFamily::Lcl || !captionOnChosenButton(description) ||
           !description.ButtonSelected[ButtonRow::Help];
}

// The calls each case passes for each target, recorded from one program per family of targets
// and mode, with every case written for every target of the family.
class TRecordings
{
public:
    // What the case's call for the target passed; empty where the program recorded none.
    std::vector<Passed> of(const std::string& name, std::size_t target, PascalMode mode)
    {
        const CodeFamily family = FamilyOfTarget[target];
        auto batch = batches_.find({family, mode});
        if (batch == batches_.end())
            batch = batches_.emplace(std::make_pair(family, mode), record(family, mode)).first;
        if (!batch->second.problem.empty()) {
            ADD_FAILURE() << batch->second.problem; // once: each call shows it has no record
            batch->second.problem.clear();
        }
        return batch->second.calls[{name, target}];
    }

private:
    struct Batch
    {
        std::string problem; // why nothing was recorded
        std::map<std::pair<std::string, std::size_t>, std::vector<Passed>> calls;
    };

    static Batch record(CodeFamily family, PascalMode mode)
    {
        Batch batch;
        TFreePascal compiler(definesOf(family));
        const Compilation unit = compiler.compileUnit(BREVANE_DIALOGS_UNIT);
        if (!unit.succeeded) {
            batch.problem = "The Dialogs unit did not compile:\n" + unit.messages;
            return batch;
        }
        std::string program = "program ReadBack;\n{$codepage utf8}\n{$H+}\nuses Dialogs;\nbegin\n";
        std::vector<std::pair<std::string, std::size_t>> called;
        for (const RoundTripCase& row : RoundTripCases) {
            for (std::size_t target = 0; target < DialogTargets.size(); ++target) {
                DialogDescription written = row.description;
                written.TargetIndex = target;
                if (FamilyOfTarget[target] != family || !writes(written, target))
                    continue;
                Lines code;
                try {
                    code = generate(written);
                } catch (const std::invalid_argument&) {
                    continue; // reading that target back fails on it
                }
                program +=
                    "WriteLn('call " + std::to_string(called.size()) + "');\n" + codeText(code);
                called.emplace_back(row.name, target);
            }
        }
        program += "end.\n";

        TTemporaryFolder folder;
        const Compilation compiled =
            compiler.compileProgram("ReadBack", program, folder.path(), mode);
        if (!compiled.succeeded) {
            batch.problem = "The generated code did not compile:\n" + compiled.messages;
            return batch;
        }
        const RunResult ran = RunProgram(QString::fromStdString(compiled.executable.string()), {});
        if (ran.exitCode != 0)
            batch.problem = "The program stopped with " + std::to_string(ran.exitCode);

        // The output of each call follows the line naming it.
        std::istringstream lines(ran.output.toStdString());
        std::string callOutput;
        std::size_t call = called.size();
        const auto keep = [&] {
            if (call < called.size())
                batch.calls[called[call]] = ParseRecordedCalls(callOutput);
            callOutput.clear();
        };
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with("call ")) {
                keep();
                call = std::stoul(line.substr(5));
            } else {
                callOutput += line + '\n';
            }
        }
        keep();
        return batch;
    }

    std::map<std::pair<CodeFamily, PascalMode>, Batch> batches_;
};

class CompiledCall : public ReadBackJudge
{
public:
    CompiledCall(const RoundTripCase& row, PascalMode mode, TRecordings& recordings)
        : row_(row), mode_(mode), recordings_(recordings)
    {
    }

    bool writes(std::size_t target) const override { return ::writes(row_.description, target); }

    void judge(std::size_t target, const Lines& code, const DialogDescription& read) const override
    {
        const std::vector<Passed> calls = recordings_.of(row_.name, target, mode_);
        ASSERT_EQ(calls.size(), 1u) << "calls recorded for the code";
        const Passed& passed = calls.front();
        EXPECT_EQ(read.MessageLines, TypedLinesOf(passed.message));
        EXPECT_EQ(VclTypeOrdinal[read.DialogTypeIndex], passed.type);
        EXPECT_EQ(ButtonOrdinals(read), passed.buttons);
        EXPECT_EQ(read.DefaultButton ? int(*read.DefaultButton) : -1, passed.defaultButton);
        EXPECT_EQ(PassedCaptions(read), passed.captions);
        EXPECT_FALSE(passed.resultTwice);
        // A result test is the case statement round the call, with a branch for each result.
        EXPECT_EQ(read.IncludeResultTest, code.front().starts_with("Case "));
    }

private:
    const RoundTripCase& row_;
    PascalMode mode_;
    TRecordings& recordings_;
};

// One test for each mode, every case in it: the program of each family holds every case, and a
// test of its own would compile them all again.
class ReadBackAgreesWithCompiler : public testing::TestWithParam<PascalMode>
{
};

TEST_P(ReadBackAgreesWithCompiler, ForEveryCaseAndTarget)
{
    TRecordings recordings;
    for (const RoundTripCase& row : RoundTripCases) {
        SCOPED_TRACE(row.name);
        readBackForEveryTarget(row.description, CompiledCall(row, GetParam(), recordings));
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, ReadBackAgreesWithCompiler, testing::ValuesIn(PascalModes),
                         [](const testing::TestParamInfo<PascalMode>& info) {
                             return InModeName(info.param);
                         });

} // namespace
