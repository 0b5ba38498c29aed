#pragma once

#include "DescribeDialog.h"
#include "DialogCodeReader.h"
#include "DialogTargets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <stdexcept>

// The newest target with a property: the first row of the target table that has it.
inline std::size_t newestTarget(const std::function<bool(const DialogTarget&)>& has)
{
    return std::find_if(DialogTargets.begin(), DialogTargets.end(), has) - DialogTargets.begin();
}

// Code lines as the code view holds them.
inline std::string codeText(const Lines& code, std::string_view lineBreak = "\n")
{
    std::string text;
    for (const std::string& line : code)
        text.append(line).append(lineBreak);
    return text;
}

// The kinds of code the targets are written in, as far as reading the code back can tell them
// apart: what the libraries declare decides it (mrHelp, MessageDlg's default button and captions,
// QuestionDlg).
enum class CodeFamily {
    VclCaptions, // MessageDlg with a default button and captions, mrHelp
    VclDefault,  // MessageDlg with a default button, mrHelp
    VclNoMrHelp, // MessageDlg with a default button
    VclPlain,    // MessageDlg's four arguments alone
    Lcl,         // MessageDlg with a default button, QuestionDlg for captions
};
inline constexpr std::size_t CodeFamilyCount = 5;

// Each target's family, in the order of the Target names.
inline constexpr std::array<CodeFamily, 10> FamilyOfTarget{
    CodeFamily::VclCaptions, // Delphi 12
    CodeFamily::VclCaptions, // Delphi 11.3
    CodeFamily::VclCaptions, // Delphi 10.4
    CodeFamily::VclDefault,  // Delphi XE2
    CodeFamily::VclNoMrHelp, // Delphi 2007
    CodeFamily::VclPlain,    // Delphi before 2007
    CodeFamily::VclCaptions, // VCL style, 10.4
    CodeFamily::VclDefault,  // VCL style, XE2
    CodeFamily::Lcl,         // Lazarus, GTK2
    CodeFamily::Lcl,         // Lazarus, Qt
};
static_assert(FamilyOfTarget.size() == DialogTargets.size(), "a family for every target");

inline bool anyButton(const DialogDescription& description)
{
    return std::find(description.ButtonSelected.begin(), description.ButtonSelected.end(), true) !=
           description.ButtonSelected.end();
}

// Whether a chosen button has a caption of the program's own.
inline bool captionOnChosenButton(const DialogDescription& description)
{
    for (std::size_t b = 0; b < DialogButtonCount; ++b) {
        if (description.ButtonSelected[b] && !description.Captions[b].empty())
            return true;
    }
    return false;
}

inline void expectSameDescription(const DialogDescription& actual,
                                  const DialogDescription& expected)
{
    EXPECT_EQ(actual.MessageLines, expected.MessageLines);
    EXPECT_EQ(actual.DialogTypeIndex, expected.DialogTypeIndex);
    EXPECT_EQ(actual.ButtonSelected, expected.ButtonSelected);
    EXPECT_EQ(actual.IncludeResultTest, expected.IncludeResultTest);
    EXPECT_EQ(actual.TargetIndex, expected.TargetIndex);
    EXPECT_EQ(actual.DefaultButton, expected.DefaultButton);
    EXPECT_EQ(actual.Captions, expected.Captions);
}

// Judges the code written for a description, one target at a time.
struct ReadBackJudge
{
    virtual ~ReadBackJudge() = default;
    // Whether the description can be written for the target at all.
    virtual bool writes(std::size_t target) const = 0;
    // Whether what was read from the target's code is what that code means.
    virtual void judge(std::size_t target, const Lines& code,
                       const DialogDescription& read) const = 0;
};

// Writes the description for every target and reads the code back with that target chosen, for
// the judge to weigh. What holds whatever the code means is checked here: the target chosen is
// the one read, a call without a button is refused (the window always has one), and where the
// message comes back in as many lines as were written, generating again gives the same code.
inline void readBackForEveryTarget(const DialogDescription& description, const ReadBackJudge& judge)
{
    for (std::size_t target = 0; target < DialogTargets.size(); ++target) {
        SCOPED_TRACE(std::string(DialogTargets[target].caption));
        DialogDescription written = description;
        written.TargetIndex = target;
        if (!judge.writes(target)) {
            EXPECT_THROW(generate(written), std::invalid_argument);
            continue;
        }
        Lines code;
        try {
            code = generate(written);
        } catch (const std::invalid_argument& error) {
            ADD_FAILURE() << error.what();
            continue;
        }
        if (!anyButton(written)) {
            EXPECT_THROW(ReadDialogCode(codeText(code), target), TCodeReadError);
            continue;
        }
        DialogDescription read;
        try {
            read = ReadDialogCode(codeText(code), target);
        } catch (const TCodeReadError& error) {
            ADD_FAILURE() << error.what();
            continue;
        }
        EXPECT_EQ(read.TargetIndex, target);
        judge.judge(target, code, read);
        if (read.MessageLines.size() == written.MessageLines.size()) {
            EXPECT_EQ(generate(read), code);
        }
    }
}
