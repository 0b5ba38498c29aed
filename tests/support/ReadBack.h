#pragma once

#include "DescribeDialog.h"
#include "DialogAnswers.h"
#include "DialogCodeReader.h"
#include "DialogTargets.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// The message lines that give the same message as the user types them into the editor: the
// value split at its line breaks, each apostrophe the two the editor makes of a typed one.
inline Lines typedLines(const Lines& lines)
{
    const std::string value = DisplayedMessage(lines);
    if (value.empty())
        return {};
    Lines typed(1);
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\r' || value[i] == '\n') {
            if (value[i] == '\r' && i + 1 < value.size() && value[i + 1] == '\n')
                ++i;
            typed.emplace_back();
        } else {
            typed.back() += value[i] == '\'' ? "''" : std::string(1, value[i]);
        }
    }
    return typed;
}

// What the code written for a description can say of it, and so what reading it gives back:
// - the default button where the target writes one; the six-argument MessageDlg always names
//   one, so Automatic comes back as the button it names;
// - the captions of chosen buttons where the code has them: QuestionDlg's as they are; the
//   six-argument MessageDlg gives every chosen button one, the standard caption where it has none
//   of its own, so a standard caption comes back as none, unless every caption is standard: then
//   they all come back, so that the same call is written again;
// - the result test where a branch is written.
inline DialogDescription expressedBy(const DialogDescription& written)
{
    const DialogTarget& target = DialogTargets[written.TargetIndex];
    const bool lazarus = IsLazarusCode(target);
    const bool captioned = HasOwnCaptions(written);
    DialogDescription expressed = written;
    expressed.MessageLines = typedLines(written.MessageLines);
    if (!target.takesDefaultButton)
        expressed.DefaultButton.reset();
    if (captioned && !lazarus) {
        const auto& chosen = written.ButtonSelected;
        const std::size_t first = std::find(chosen.begin(), chosen.end(), true) - chosen.begin();
        expressed.DefaultButton = DefaultButtonOf(written).value_or(first);
    }
    bool ownCaption = false; // beside the standard ones of a six-argument call
    for (std::size_t i = 0; i < DialogButtonCount; ++i) {
        if (!captioned || !written.ButtonSelected[i])
            expressed.Captions[i].clear();
        else if (!lazarus)
            expressed.Captions[i] = ShownCaption(written, i);
        ownCaption |= !expressed.Captions[i].empty() &&
                      expressed.Captions[i] != StandardCaption(target.look, i);
    }
    bool branched = false;
    for (std::size_t i = 0; i < DialogButtonCount; ++i) {
        branched |= written.ButtonSelected[i] && (i != ButtonRow::Help || target.hasHelpResult);
        if (!lazarus && ownCaption && expressed.Captions[i] == StandardCaption(target.look, i))
            expressed.Captions[i].clear();
    }
    expressed.IncludeResultTest = written.IncludeResultTest && branched;
    return expressed;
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

// Reads the code written for the description, for every target, with that target chosen: the
// description comes back as far as the code expresses it, and where its message lines are the
// typed ones already, generating again gives the same code.
inline void expectReadsBackForEveryTarget(const DialogDescription& description)
{
    for (std::size_t target = 0; target < DialogTargets.size(); ++target) {
        SCOPED_TRACE(std::string(DialogTargets[target].caption));
        DialogDescription written = description;
        written.TargetIndex = target;
        Lines code;
        try {
            code = generate(written);
        } catch (const std::invalid_argument&) {
            // Unwritable for this target (Help in QuestionDlg): nothing to read. The generator's
            // own table proves the refusal; for the description's own target it must not refuse.
            ASSERT_NE(target, description.TargetIndex);
            continue;
        }
        // The window always has a button, so a call without one is refused.
        if (std::find(written.ButtonSelected.begin(), written.ButtonSelected.end(), true) ==
            written.ButtonSelected.end()) {
            EXPECT_THROW(ReadDialogCode(codeText(code), target), TCodeReadError);
            continue;
        }
        DialogDescription read;
        try {
            read = ReadDialogCode(codeText(code), target);
        } catch (const TCodeReadError& error) {
            FAIL() << error.what();
        }
        const DialogDescription expressed = expressedBy(written);
        expectSameDescription(read, expressed);
        EXPECT_EQ(DisplayedMessage(read.MessageLines), DisplayedMessage(written.MessageLines));
        if (expressed.MessageLines.size() == written.MessageLines.size()) {
            EXPECT_EQ(generate(read), code);
        }
    }
}
