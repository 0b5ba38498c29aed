/*
 * Supplies the dialog descriptions that the round-trip test turns into code, compiles in each
 * Pascal mode and runs once for each dialog result. A row is built from the inside out: describe
 * takes the message lines, type, buttons and whether results are tested, forTarget adds the target
 * and perhaps a default button, and withCaptions adds the captions. The helpers before the table
 * make the texts that are too long, or too dependent on another table, to be written in a row.
 * Since the test works out what should arrive from the description itself, a new row needs no
 * expected output beside it.
 */
#include "RoundTripCases.h"

#include "CharacterCodeRanges.h"
#include "TestTexts.h"
#include "Utf8Text.h"

#include <string>

namespace {

// Longer than the 4096 characters an editor line gives, with escaping spread through it.
std::string longLine()
{
    // The loop appends whole sentences of 29 characters and tests the length before each one, so
    // it overshoots: 172 sentences give 4988, still below 5000, and the 173rd brings the line to
    // 5017. Cutting the text to exactly 5000 could split a doubled apostrophe and change what the
    // line means. The length of 29 shares no factor with a power of two, so the apostrophes fall
    // at shifting offsets wherever the line is cut into pieces of such a size.
    std::string line;
    while (line.size() < 5000)
        line += "It's a long line, isn''t it? ";
    // Each sentence holds one lone and one doubled apostrophe, and both count as a single
    // apostrophe in the message that arrives. The 5017 characters typed therefore arrive as 4844,
    // which is still more than 4096, so the line stays long on both sides of the comparison.
    return line;
}

// A line for each range of characters written as codes, with its first, middle and last
// characters between plain text and an apostrophe.
Lines everyCharacterCodeRange()
{
    // One message line is made for each range, in the table's order, so a range added to
    // CharacterCodeRanges is covered without a change here.
    Lines lines;
    // Keeping the ranges on separate lines means that a line holds the characters of a single
    // range, and a wrong character in the message can be traced to its range by the line it stands
    // on. Joined into one line, neighbouring ranges would run together with no plain text between
    // them.
    for (const CodeRange& range : CharacterCodeRanges) {
        // Not first, where QString::fromUcs4 would take a byte-order mark for its own.
        std::u32string line = U"<";
        // The ends are taken because a bound that is off by one shows there, the middle because it
        // shows that the range is filled. The division rounds down: a range from 10 to 15 gives
        // 10, 12 and 15. A range of one character gives that character three times, and one of two
        // characters repeats its first, which does no harm, as the line needs no distinct
        // characters.
        for (char32_t c : {range.first, char32_t((range.first + range.last) / 2), range.last})
            line += c;
        // The apostrophe comes straight after the last coded character, so the generator has to go
        // from a character code to an escaped apostrophe with no plain text in between. Standing
        // alone, it counts as one apostrophe in the expected message.
        line += U'\'';
        // The length is passed along because fromUcs4 would otherwise stop at a zero character,
        // and a range may contain one. Going through QString turns the code points into UTF-8, the
        // form in which the descriptions hold their text and the test compares it.
        lines.push_back(Utf8Text(QString::fromUcs4(line.data(), line.size())).toStdString());
    }
    // The lines become the message of a single row, EveryCharacterCodeRange, where the expected
    // text joins them with CR LF.
    return lines;
}

// Eight buttons, each with a caption of another kind of text, for a target that takes captions.
DialogDescription captionsOfEveryKind(Target target)
{
    // All eight chosen buttons get a caption, so the expected captions never fall back on the
    // VCL's own, and All is the default button. Unlike message lines, captions are expected to
    // arrive exactly as written: a doubled apostrophe stays two here, where a message line would
    // give one. The two captions of 300 characters differ in their bytes: r takes one byte in
    // UTF-8 and 日 three, so the second is 900 bytes long but 300 UTF-16 units, which tells a limit
    // counted in bytes from one counted in units.
    return withCaptions(
        forTarget(describe({"x"}, Warning, {Yes, No, OK, Cancel, Abort, Retry, Ignore, All}, true),
                  target, All),
        {{Yes, "X"},
         {No, "'"},
         {OK, "Grüße 😀"},
         {Cancel, "שמור ו-save"},
         {Abort, "e\u0301\tb"},
         {Retry, repeated(300, "r")},
         {Ignore, "a\x1a\u202Eb"},
         {All, repeated(300, "日")}});
}

} // namespace

// The name becomes part of a GoogleTest name, so it must be unique and made of letters and digits.
// The third member matters where a captioned MessageDlg has no chosen default: CaptionsDelphi12
// expects Yes there. No lines and one empty line are separate rows, though both expect an empty
// message. Text with a zero byte needs an explicit length, as in std::string("a\0b", 3), or it
// would end after the a. A \x escape takes in every hex digit that follows, so \x1a may stand
// before y but not directly before b.
const std::vector<RoundTripCase> RoundTripCases = {
    RoundTripCase{"OneLineWithResultTest",
                  describe({"Save changes?"}, Confirmation, {Yes, No, Cancel}, true)},
    RoundTripCase{"TwoLinesWithoutResultTest",
                  describe({"First line", "Second line"}, Warning, {OK}, false)},
    RoundTripCase{"EmptyMessage", describe({}, Information, {OK}, false)},
    RoundTripCase{"EmptyMessageWithResultTest", describe({}, Error, {Abort, Retry, Ignore}, true)},
    RoundTripCase{"OneEmptyLine", describe({""}, Custom, {OK}, false)},
    RoundTripCase{"EmptyLinesInsideAndAtTheEnd",
                  describe({"First", "", "", "Fourth", ""}, Information, {OK, Cancel}, true)},
    RoundTripCase{"ManyLines",
                  describe(GeneratorLines(numbered(QStringLiteral("Line %1 of the message"), 500)),
                           Custom, {All, NoToAll, YesToAll}, true)},
    RoundTripCase{"LoneApostrophes",
                  describe({"Don't", "'", "'quoted'", "end'"}, Warning, {Yes, No}, true)},
    RoundTripCase{"DoubledApostrophesFromTheEditor",
                  describe({"It''s", "''", "''''", "a''b''"}, Confirmation, {Yes}, false)},
    RoundTripCase{"OddRunsOfApostrophes",
                  describe({"'''", "x'''''y", "'' ' '''"}, Error, {Retry, Cancel}, true)},
    RoundTripCase{"Tabs", describe({"\tName:\tValue\t", "\t"}, Information, {OK}, false)},
    RoundTripCase{"RightToLeftMixedScriptsAndCombiningMarks",
                  forTarget(describe({"למחוק את הקובץ 'a.txt'?", "حذف الملف؟ 123",
                                      "abc שלום مرحبا e\u0301 a\u0308\u0304",
                                      "👩\u200D💻 🇩🇪 👍🏽"},
                                     Confirmation, {Yes, No, Cancel}, true),
                            Delphi12, No)},
    RoundTripCase{"NonAsciiText", describe({"Grüße, Ärger über Öl", "€ 100 — naïve café",
                                            "日本語のテキスト", "😀 outside the basic plane"},
                                           Warning, {Yes, No}, true)},
    RoundTripCase{
        "PascalSyntaxInsideTheMessage",
        describe({"a' + #13#10 + 'b", "{ not a comment } (* nor this *) // nor this", "end; begin"},
                 Information, {OK}, false)},
    RoundTripCase{"LineLongerThan4096Characters", describe({longLine()}, Error, {OK}, true)},
    RoundTripCase{"LongLineBetweenShortOnes",
                  describe({"before", longLine(), "after"}, Information, {OK, Help}, false)},
    RoundTripCase{
        "AllElevenButtons",
        describe({"Choose"}, Confirmation,
                 {Yes, No, OK, Cancel, Abort, Retry, Ignore, All, NoToAll, YesToAll, Help}, true)},
    RoundTripCase{"OnlyHelp", describe({"Help?"}, Custom, {Help}, true)},
    RoundTripCase{"ControlCharacters",
                  describe({"x\x1ay", "\x1ay", "x\x1a", "\x01\x02", std::string("a\0b", 3),
                            std::string(1, '\0'), "a\x7f", "'\x1a'", "It's\x1a''\x1b'",
                            "\x1f\r\n\x1b", "a\tb\x1a\t"},
                           Warning, {OK}, false)},
    RoundTripCase{"FormatCharacters",
                  describe({"abc\u202Edef", "\u202A\u202B\u202C\u202D", "\u2066\u2067\u2068\u2069'",
                            "\u200B\u200C\u200D\u200E\u200F", "\uFEFF", repeated(300, "\u202E")},
                           Information, {OK}, false)},
    RoundTripCase{"EveryCharacterCodeRange",
                  describe(everyCharacterCodeRange(), Warning, {OK}, false)},
    RoundTripCase{"LengthsAroundTheLimit",
                  describe({repeated(255, "a"), repeated(256, "b"), repeated(510, "c"),
                            repeated(511, "d"), repeated(6000, "e"), repeated(300, "\x1a")},
                           Information, {OK}, false)},
    RoundTripCase{"CutsBetweenElements",
                  describe({repeated(254, "a") + "'b", repeated(253, "a") + "'''",
                            repeated(254, "a") + "''b", repeated(254, "a") + "\U0001F600",
                            repeated(256, "é"), repeated(254, "a") + "日本",
                            repeated(253, "a") + "\x1a", repeated(252, "a") + "\x7f",
                            repeated(253, "a") + "\x01", repeated(2000, "'\x1a\U0001F600é")},
                           Confirmation, {Yes, No}, true)},
    RoundTripCase{"LongFirstLine",
                  describe({repeated(300, "f"), "b", "c"}, Information, {OK}, false)},
    RoundTripCase{"LongMiddleLine",
                  describe({"a", repeated(300, "m"), "c"}, Information, {OK}, false)},
    RoundTripCase{"LongLastLine",
                  describe({"a", "b", repeated(300, "l")}, Information, {OK}, false)},
    RoundTripCase{"LongOneLineWithResultTest",
                  describe({repeated(300, "r")}, Information, {OK, Cancel}, true)},
    RoundTripCase{"LongOneLineWithoutResultTest",
                  describe({repeated(300, "w")}, Information, {OK}, false)},
    // The longest code lines there can be: full pieces of characters three bytes long, the
    // last one followed by the longest type and every button.
    RoundTripCase{
        "WidestCodeLines",
        describe({"a", repeated(600, "日"), repeated(765, "日")}, Confirmation,
                 {Yes, No, OK, Cancel, Abort, Retry, Ignore, All, NoToAll, YesToAll, Help}, true)},
    // What differs between targets: the default button's argument and the Help branch.
    RoundTripCase{
        "DefaultButton",
        forTarget(describe({"Delete the file?"}, Confirmation, {Yes, No}, false), Delphi12, No)},
    RoundTripCase{
        "DefaultButtonWithResultTest",
        forTarget(describe({"a", "b"}, Warning, {Yes, No, Cancel, Help}, true), Delphi12, Cancel)},
    RoundTripCase{"DelphiXE2",
                  forTarget(describe({"x"}, Error, {Abort, Retry, Help}, true), DelphiXE2, Retry)},
    RoundTripCase{"Delphi2007",
                  forTarget(describe({"x"}, Information, {OK, Help}, true), Delphi2007, Help)},
    RoundTripCase{"Delphi2007HelpAlone",
                  forTarget(describe({"x"}, Information, {Help}, true), Delphi2007)},
    RoundTripCase{
        "DelphiBefore2007",
        forTarget(describe({"x"}, Warning, {Yes, NoToAll, Help}, true), DelphiBefore2007, NoToAll)},
    RoundTripCase{"DelphiStyled", forTarget(describe({}, Custom, {All, YesToAll, Help}, true),
                                            DelphiStyled, YesToAll)},
    RoundTripCase{"Lazarus", forTarget(describe({"x", "y"}, Confirmation, {Yes, No, Help}, true),
                                       Lazarus, No)},
    RoundTripCase{"LazarusHelpAlone", forTarget(describe({}, Custom, {Help}, true), Lazarus, Help)},
    // Captions, for every target that takes them.
    RoundTripCase{
        "CaptionsDelphi12",
        withCaptions(
            forTarget(describe({"Save changes?"}, Confirmation, {Yes, No, Cancel}, true), Delphi12),
            {{Yes, "&Save"}, {No, "Don't Save"}}),
        Yes},
    RoundTripCase{
        "CaptionsDelphi113",
        withCaptions(forTarget(describe({"a", "b"}, Warning, {Yes, No, Help}, true), Delphi113, No),
                     {{No, "Keep Both"}, {Help, "More…"}})},
    RoundTripCase{
        "CaptionsDelphi104DialogPicksNone",
        withCaptions(forTarget(describe({}, Custom, {No, Cancel, Ignore}, true), Delphi104),
                     {{Ignore, "Skip"}}),
        No},
    RoundTripCase{"CaptionsDelphiStyled104",
                  withCaptions(forTarget(describe({"x"}, Error, {Abort, Retry, Ignore}, true),
                                         DelphiStyled104, Retry),
                               {{Abort, "Stop"}, {Retry, "Try again"}})},
    RoundTripCase{
        "CaptionsLazarus",
        withCaptions(forTarget(describe({"Save changes?"}, Confirmation, {Yes, No, Cancel}, true),
                               Lazarus, No),
                     {{Yes, "&Save"}, {No, "Don't Save"}})},
    RoundTripCase{
        "CaptionsLazarusAutomatic",
        withCaptions(forTarget(describe({"x", "y"}, Information, {OK, Cancel, All, YesToAll}, true),
                               Lazarus),
                     {{YesToAll, "Yes, every one"}})},
    RoundTripCase{"StandardCaptionsOnly",
                  withCaptions(forTarget(describe({"x"}, Warning, {Yes, No}, false), Delphi12, No),
                               {{Yes, "&Yes"}})},
    RoundTripCase{"CaptionsOfEveryKindOfText", captionsOfEveryKind(Delphi12)},
    RoundTripCase{"CaptionsOfEveryKindOfTextLazarus", captionsOfEveryKind(Lazarus)},
    RoundTripCase{"BreaksInsideALine",
                  describe({"a\rb", "c\nd", "\r", "x\r\n", "\n\r"}, Warning, {OK}, false)},
    RoundTripCase{"CaptionsNearOptionsAndPieceEnds",
                  withCaptions(forTarget(describe({"x"}, Information,
                                                  {Yes, No, OK, Cancel, Abort, Retry, Ignore, All,
                                                   NoToAll, YesToAll},
                                                  true),
                                         Lazarus, NoToAll),
                               {{Yes, " "},
                                {No, "isdefault "},
                                {OK, "IsCancel2"},
                                {Cancel, "&&"},
                                {Abort, "''"},
                                {Retry, repeated(300, "'")},
                                {Ignore, repeated(254, "a") + "😀"},
                                {All, "a\r\nb"},
                                {NoToAll, "OK"},
                                {YesToAll, "\t"}})},
    RoundTripCase{"EveryButtonCaptionedHelpDefault",
                  withCaptions(forTarget(describe({"x"}, Information,
                                                  {Yes, No, OK, Cancel, Abort, Retry, Ignore, All,
                                                   NoToAll, YesToAll, Help},
                                                  true),
                                         Delphi12, Help),
                               {{Yes, " "},
                                {No, "isdefault"},
                                {Cancel, "&&"},
                                {Abort, "''"},
                                {Retry, repeated(300, "'")},
                                {Ignore, repeated(254, "a") + "😀"},
                                {All, "a\r\nb"},
                                {YesToAll, "\t"},
                                {Help, "?"}})},
};
