// Code the generator writes, read back for every target: what comes back is spelled out by hand
// for each family of targets, so that a rule the generator and the reader share is checked
// rather than repeated.

#include "DialogCodeReader.h"
#include "GeneratorTable.h"
#include "NamedCase.h"
#include "ReadBack.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

// The code each generator case spells out reads back, with the case's target chosen, as the type
// and buttons written, and as a description that writes the same code again.
TEST_P(GeneratorTable, ReadsBackToTheSameCode)
{
    const DialogDescription& written = GetParam().description;
    const std::string code = codeText(GetParam().expected);
    if (!anyButton(written)) {
        EXPECT_THROW(ReadDialogCode(code, written.TargetIndex), TCodeReadError);
        return;
    }
    DialogDescription read;
    try {
        read = ReadDialogCode(code, written.TargetIndex);
    } catch (const TCodeReadError& error) {
        FAIL() << error.what();
    }
    EXPECT_EQ(read.TargetIndex, written.TargetIndex);
    EXPECT_EQ(read.DialogTypeIndex, written.DialogTypeIndex);
    EXPECT_EQ(read.ButtonSelected, written.ButtonSelected);
    if (read.MessageLines.size() == written.MessageLines.size()) {
        EXPECT_EQ(generate(read), GetParam().expected);
    }
}

namespace {

constexpr std::nullopt_t none = std::nullopt;       // no default button comes back
constexpr std::nullopt_t unwritable = std::nullopt; // the family cannot write the description

// What reading a family's code gives back beside the message, type and buttons, which are the
// same for all.
struct Back
{
    std::optional<Button> defaultButton;
    std::map<Button, std::string> captions;
    bool resultTest = false;
};

using Families = std::array<std::optional<Back>, CodeFamilyCount>; // in CodeFamily's order

Families everyFamily(const Back& back)
{
    Families families;
    families.fill(back);
    return families;
}

struct ReadBackCase : NamedRow
{
    DialogDescription written;
    Lines typed; // the message lines that come back, as the user types them
    Families back;
};

class WrittenOut : public ReadBackJudge
{
public:
    explicit WrittenOut(const ReadBackCase& row) : row_(row) {}

    bool writes(std::size_t target) const override { return backFor(target).has_value(); }

    void judge(std::size_t target, const Lines&, const DialogDescription& read) const override
    {
        const Back& back = *backFor(target);
        DialogDescription expected = row_.written;
        expected.TargetIndex = target;
        expected.MessageLines = row_.typed;
        expected.DefaultButton.reset();
        if (back.defaultButton)
            expected.DefaultButton = *back.defaultButton;
        expected.Captions = {};
        for (const auto& [button, caption] : back.captions)
            expected.Captions[button] = caption;
        expected.IncludeResultTest = back.resultTest;
        expectSameDescription(read, expected);
    }

private:
    const std::optional<Back>& backFor(std::size_t target) const
    {
        return row_.back[std::size_t(FamilyOfTarget[target])];
    }

    const ReadBackCase& row_;
};

class ReadBack : public testing::TestWithParam<ReadBackCase>
{
};

TEST_P(ReadBack, ForEveryTargetAsSpelledOut)
{
    readBackForEveryTarget(GetParam().written, WrittenOut(GetParam()));
}

Lines numberedLines(int count)
{
    Lines lines;
    for (int i = 1; i <= count; ++i)
        lines.push_back("Line " + std::to_string(i) + " of the message");
    return lines;
}

const std::map<Button, std::string> everyKindOfCaption{
    {Yes, "X"},
    {No, "'"},
    {OK, "Grüße 😀"},
    {Cancel, "שמור ו-save"},
    {Abort, "e\u0301\tb"},
    {Retry, repeated(300, "r")},
    {Ignore, "a\x1a\u202Eb"},
    {All, repeated(300, "日")},
};

DialogDescription withEveryKindOfCaption(DialogDescription description)
{
    for (const auto& [button, caption] : everyKindOfCaption)
        description.Captions[button] = caption;
    return description;
}

// Families: VclCaptions, VclDefault, VclNoMrHelp, VclPlain, Lcl.
INSTANTIATE_TEST_SUITE_P(
    Messages, ReadBack,
    testing::Values(
        ReadBackCase{"PlainCallWithResultTest",
                     describe({"Save changes?"}, Confirmation, {Yes, No, Cancel}, true),
                     {"Save changes?"},
                     everyFamily({none, {}, true})},
        ReadBackCase{"RightToLeftAndMixedScripts",
                     describe({"למחוק את הקובץ?", "حذف الملف 'report.txt'؟", "abc שלום 123 مرحبا"},
                              Warning, {Yes, No}, false),
                     {"למחוק את הקובץ?", "حذف الملف ''report.txt''؟", "abc שלום 123 مرحبا"},
                     everyFamily({none, {}, false})},
        ReadBackCase{"CombiningMarksEmojiAndTabs",
                     describe({"e\u0301 n\u0303 a\u0308\u0304",
                               "😀 👍🏽 🇩🇪 👩‍💻", "\tName:\tValue\t", "\t"},
                              Information, {OK}, true),
                     {"e\u0301 n\u0303 a\u0308\u0304", "😀 👍🏽 🇩🇪 👩‍💻",
                      "\tName:\tValue\t", "\t"},
                     everyFamily({none, {}, true})},
        ReadBackCase{
            "LoneAndTypedApostrophes",
            describe({"Don't", "It''s", "'''", "'", "''''x'"}, Error, {Retry, Cancel}, true),
            {"Don''t", "It''s", "''''", "''", "''''x''"},
            everyFamily({none, {}, true})},
        ReadBackCase{"EmptyMessage",
                     describe({}, Information, {OK}, false),
                     {},
                     everyFamily({none, {}, false})},
        ReadBackCase{"OneEmptyLineComesBackAsNone",
                     describe({""}, Custom, {OK}, false),
                     {},
                     everyFamily({none, {}, false})},
        ReadBackCase{"EmptyLinesInsideAndAtTheEnd",
                     describe({"First", "", "", "Fourth", ""}, Information, {OK, Cancel}, true),
                     {"First", "", "", "Fourth", ""},
                     everyFamily({none, {}, true})},
        // A break typed inside a line is a line of its own once read.
        ReadBackCase{"BreaksInsideALine",
                     describe({"a\rb", "c\nd", "x\r\n"}, Information, {OK}, false),
                     {"a", "b", "c", "d", "x", ""},
                     everyFamily({none, {}, false})},
        ReadBackCase{
            "VeryLongLines",
            describe({"before", repeated(700, "日本語 'q' "), repeated(5000, "x"), "after"},
                     Warning, {OK}, false),
            {"before", repeated(700, "日本語 ''q'' "), repeated(5000, "x"), "after"},
            everyFamily({none, {}, false})},
        ReadBackCase{"ManyLines", describe(numberedLines(300), Custom, {All, NoToAll}, true),
                     numberedLines(300), everyFamily({none, {}, true})},
        // The window always has a button: the empty set is written, and reading it is refused.
        ReadBackCase{"NoButtonIsRefused",
                     describe({"x"}, Information, {}, false),
                     {"x"},
                     everyFamily({none, {}, false})}),
    NamedCase());

INSTANTIATE_TEST_SUITE_P(
    ButtonsAndDefaults, ReadBack,
    testing::Values(ReadBackCase{"EveryButton",
                                 describe({"Choose"}, Confirmation,
                                          {Yes, No, OK, Cancel, Abort, Retry, Ignore, All, NoToAll,
                                           YesToAll, Help},
                                          true),
                                 {"Choose"},
                                 everyFamily({none, {}, true})},
                    // Without mrHelp Help has no branch, so a lone Help leaves no result test.
                    ReadBackCase{"HelpAloneWithResultTest",
                                 describe({"Help?"}, Custom, {Help}, true),
                                 {"Help?"},
                                 {Back{none, {}, true}, Back{none, {}, true}, Back{none, {}, false},
                                  Back{none, {}, false}, Back{none, {}, false}}},
                    ReadBackCase{"NamedDefault",
                                 forTarget(describe({"Delete the file?"}, Confirmation,
                                                    {Yes, No, Cancel}, true),
                                           Delphi12, No),
                                 {"Delete the file?"},
                                 {Back{No, {}, true}, Back{No, {}, true}, Back{No, {}, true},
                                  Back{none, {}, true}, Back{No, {}, true}}},
                    ReadBackCase{
                        "HelpAsDefault",
                        forTarget(describe({"?"}, Warning, {OK, Help}, true), Delphi12, Help),
                        {"?"},
                        {Back{Help, {}, true}, Back{Help, {}, true}, Back{Help, {}, true},
                         Back{none, {}, true}, Back{Help, {}, true}}}),
    NamedCase());

// MessageDlg's sixth argument gives every button a caption and names the default, the first of
// OK, Yes and Retry where the dialog would choose, else the first button; a standard caption
// beside one of the program's own comes back as none. QuestionDlg's come back as written.
INSTANTIATE_TEST_SUITE_P(
    Captions, ReadBack,
    testing::Values(
        ReadBackCase{
            "CaptionsWithTheDialogsOwnDefault",
            withCaptions(describe({"Save changes?"}, Confirmation, {Yes, No, Cancel}, true),
                         {{Yes, "&Save"}, {No, "Don't Save"}}),
            {"Save changes?"},
            {Back{Yes, {{Yes, "&Save"}, {No, "Don't Save"}}, true}, Back{none, {}, true},
             Back{none, {}, true}, Back{none, {}, true},
             Back{none, {{Yes, "&Save"}, {No, "Don't Save"}}, true}}},
        ReadBackCase{
            "CaptionsWhereTheDialogPicksNoDefault",
            withCaptions(describe({}, Custom, {No, Cancel, Ignore}, true), {{Ignore, "Skip"}}),
            {},
            {Back{No, {{Ignore, "Skip"}}, true}, Back{none, {}, true}, Back{none, {}, true},
             Back{none, {}, true}, Back{none, {{Ignore, "Skip"}}, true}}},
        // Every caption the standard one: they all come back, so the call keeps its form.
        ReadBackCase{
            "StandardCaptionsOnly",
            withCaptions(forTarget(describe({"x"}, Warning, {Yes, No}, false), Delphi12, No),
                         {{Yes, "&Yes"}}),
            {"x"},
            {Back{No, {{Yes, "&Yes"}, {No, "&No"}}, false}, Back{No, {}, false},
             Back{No, {}, false}, Back{none, {}, false}, Back{No, {{Yes, "&Yes"}}, false}}},
        ReadBackCase{
            "StandardCaptionBesideAnOwnOne",
            withCaptions(forTarget(describe({"x"}, Warning, {Yes, No}, false), Delphi104, No),
                         {{Yes, "&Yes"}, {No, "Keep"}}),
            {"x"},
            {Back{No, {{No, "Keep"}}, false}, Back{No, {}, false}, Back{No, {}, false},
             Back{none, {}, false}, Back{No, {{Yes, "&Yes"}, {No, "Keep"}}, false}}},
        // The LCL's caption of OK is not the VCL's.
        ReadBackCase{"LclStandardCaptionOnAVclButton",
                     withCaptions(describe({"x"}, Warning, {OK, Cancel}, false), {{OK, "&OK"}}),
                     {"x"},
                     {Back{OK, {{OK, "&OK"}}, false}, Back{none, {}, false}, Back{none, {}, false},
                      Back{none, {}, false}, Back{none, {{OK, "&OK"}}, false}}},
        ReadBackCase{
            "CaptionsOfEveryKindOfText",
            withEveryKindOfCaption(forTarget(
                describe({"x"}, Warning, {Yes, No, OK, Cancel, Abort, Retry, Ignore, All}, true),
                Delphi12, All)),
            {"x"},
            {Back{All, everyKindOfCaption, true}, Back{All, {}, true}, Back{All, {}, true},
             Back{none, {}, true}, Back{All, everyKindOfCaption, true}}},
        // QuestionDlg has no Help button.
        ReadBackCase{"CaptionBesideHelp",
                     withCaptions(describe({"x"}, Information, {OK, Help}, false), {{OK, "Fine"}}),
                     {"x"},
                     {Back{OK, {{OK, "Fine"}}, false}, Back{none, {}, false}, Back{none, {}, false},
                      Back{none, {}, false}, unwritable}},
        ReadBackCase{"CaptionsOfButtonsNotChosen",
                     withCaptions(describe({"x"}, Information, {OK}, false), {{Cancel, "Stop"}}),
                     {"x"},
                     everyFamily({none, {}, false})}),
    NamedCase());

} // namespace
