#pragma once

#include "DescribeDialog.h"
#include "DialogCodeReader.h"
#include "DialogTargets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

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

// What the code written for a description can say of it: the default button and captions where
// the target writes them, the result test where a branch is written, a standard caption as none.
inline DialogDescription expressedBy(const DialogDescription& written)
{
    const DialogTarget& target = DialogTargets[written.TargetIndex];
    DialogDescription expressed = written;
    expressed.MessageLines = typedLines(written.MessageLines);
    if (!target.takesDefaultButton)
        expressed.DefaultButton.reset();
    bool branched = false;
    for (std::size_t i = 0; i < DialogButtonCount; ++i) {
        branched |= written.ButtonSelected[i] && (i != ButtonRow::Help || target.hasHelpResult);
        const std::string_view standard = target.look == DialogLook::LazarusForm
                                              ? DialogButtons[i].lclCaption
                                              : DialogButtons[i].vclCaption;
        if (!target.takesCaptions || expressed.Captions[i] == standard)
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
        const Lines code = generate(written);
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
