/*
 * Turns the first MessageDlg or QuestionDlg call in a piece of Pascal code into a
 * DialogDescription, by recursive descent over tokens with one token of lookahead. ReadDialogCall
 * builds a TCallReader, whose read() finds the call, reads its arguments in order and then looks
 * at the code behind it. Each reading method starts with token_ on the first token of its
 * construct and leaves it on the token after. What the call needs of a target is gathered in
 * needs_ on the way, and the target is chosen from it last. Whatever cannot be kept in the
 * description ends the reading with a TCodeReadError, except behind the call, where errors are
 * swallowed.
 */
#include "DialogCodeReader.h"

#include "ButtonSets.h"
#include "DialogTargets.h"
#include "PascalTokens.h"

#include <algorithm>
#include <optional>
#include <span>
#include <utility>

namespace {

using Kind = PascalToken::Kind;

// Stands both for an error without a place in the code and for a token without a directive.
constexpr std::size_t NoPosition = std::string_view::npos;

std::string positionText(std::size_t line, std::size_t column)
{
    if (line == 0)
        return {};
    return " (line " + std::to_string(line) + ", column " + std::to_string(column) + ")";
}

// The caller must pass a Unicode scalar value: halves of surrogate pairs and values above 0x10FFFF
// are not tested here. decode() joins or refuses them first. For U+00E9 the second branch writes
// 0xC3 (0xC0 | 3) and 0xA9 (0x80 | 0x29).
void appendUtf8(std::string& text, char32_t c)
{
    if (c < 0x80) {
        text += char(c);
    } else if (c < 0x800) {
        text += char(0xc0 | (c >> 6));
        text += char(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        text += char(0xe0 | (c >> 12));
        text += char(0x80 | ((c >> 6) & 0x3f));
        text += char(0x80 | (c & 0x3f));
    } else {
        text += char(0xf0 | (c >> 18));
        text += char(0x80 | ((c >> 12) & 0x3f));
        text += char(0x80 | ((c >> 6) & 0x3f));
        text += char(0x80 | (c & 0x3f));
    }
}

// The message's value as the lines the user types into the message editor: a line break of the
// value (CR LF, CR or LF) ends a line, and an apostrophe is the two the editor makes of one.
class TMessageLines
{
public:
    // An empty piece changes nothing: '' alone leaves started_ false, so the message has no lines,
    // and '' between #13 and #10 does not split them into two line breaks.
    void text(std::string_view text)
    {
        if (text.empty())
            return;
        line_.append(text);
        started_ = true;
        afterReturn_ = false;
    }
    void apostrophe() { text("''"); }
    // Room for a constant's value, which is never longer than its source; growing by at least
    // twice keeps a line of many pieces linear.
    void reserve(std::size_t bytes)
    {
        if (line_.size() + bytes > line_.capacity())
            line_.reserve(std::max(line_.size() + bytes, 2 * line_.capacity()));
    }
    // Takes CR LF as one line break by ending the line at the CR and swallowing an LF that comes
    // directly after. #13#10 gives one break, #10#13 gives two, and #13#10#10 gives two, because
    // the swallowed LF clears the flag.
    void code(char32_t c)
    {
        started_ = true;
        if (c == '\n' && afterReturn_) {
            afterReturn_ = false;
            return;
        }
        if (c == '\r' || c == '\n') {
            lineBreak();
            // Must come after lineBreak(), which clears the flag.
            afterReturn_ = c == '\r';
        } else if (c == '\'') {
            // Goes through text(), which doubles the apostrophe and also clears afterReturn_.
            apostrophe();
        } else {
            appendUtf8(line_, c);
            afterReturn_ = false;
        }
    }
    // Ends the current line even when it is empty, so two breaks in a row keep the blank line
    // between them.
    void lineBreak()
    {
        started_ = true;
        afterReturn_ = false;
        lines_.push_back(std::move(line_));
        // A moved-from string has an unspecified value, so it is emptied before the next line is
        // gathered in it.
        line_.clear();
    }

    // An empty value is no line at all, as the generator writes the empty message.
    std::vector<std::string> finish()
    {
        // The last line has no break behind it and is added here, empty or not: 'a'#10 gives the
        // lines "a" and "". The lines are moved out, so this can be called once only.
        if (started_)
            lines_.push_back(std::move(line_));
        return std::move(lines_);
    }

private:
    std::vector<std::string> lines_;
    std::string line_;
    // Tells a value with no content at all from one whose current line just happens to be empty.
    bool started_ = false;
    // True only while the last character taken was a CR, whose LF may still follow.
    bool afterReturn_ = false;
};

// A string's value as the program holds it: captions and titles.
struct PlainValue
{
    // Has the same four operations as TMessageLines, so that readStrings() and decode() can write
    // into either. Here an apostrophe stays single and line breaks stay in the value as
    // characters.
    void text(std::string_view text) { value.append(text); }
    void apostrophe() { value += '\''; }
    void code(char32_t c) { appendUtf8(value, c); }
    void reserve(std::size_t) {}

    std::string value;
};

// Takes what stands before the first comma, so "mtWarning," gives "mtWarning". Without a comma,
// find() returns npos and the whole text is the name.
std::string_view typeName(const DialogType& type)
{
    return type.typeText.substr(0, type.typeText.find(','));
}

// What the call uses that not every target has.
struct CallNeeds
{
    bool lazarusCall = false;    // QuestionDlg
    bool delphiCaptions = false; // MessageDlg's sixth argument
    // This and captions are filled from the finished description, once all arguments are read; the
    // other needs are noted while the tokens go by.
    bool defaultButton = false;
    bool captions = false;
    bool helpResult = false; // mrHelp is named
};

// Each part reads as "not needed, or the target has it", so a call that needs nothing fits every
// target. QuestionDlg and the six-argument MessageDlg exclude each other, one asking for Lazarus
// and the other for anything else.
bool fits(const DialogTarget& target, const CallNeeds& needs)
{
    const bool lazarus = IsLazarusCode(target);
    return (!needs.lazarusCall || lazarus) && (!needs.delphiCaptions || !lazarus) &&
           (!needs.defaultButton || target.takesDefaultButton) &&
           (!needs.captions || target.takesCaptions) && (!needs.helpResult || target.hasHelpResult);
}

// QuestionDlg is the LCL's alone, whatever else the code around it names: a chosen Lazarus
// target stays, any other gives way to the first Lazarus target.
std::size_t lazarusTarget(std::size_t current)
{
    // The index comes from the caller and may lie outside the table, so the range is tested before
    // the table is read.
    if (current < DialogTargets.size() && IsLazarusCode(DialogTargets[current]))
        return current;
    return std::size_t(std::find_if(DialogTargets.begin(), DialogTargets.end(),
                                    [](const DialogTarget& t) { return IsLazarusCode(t); }) -
                       DialogTargets.begin());
}

// Keeps the current target as long as it fits, so that reading code does not change the user's
// choice without need. Otherwise the first fitting row of the table wins. For example, a call with
// a caption list read under a Lazarus target moves to the first other target that takes captions
// and whatever else the call uses.
std::size_t chooseTarget(const CallNeeds& needs, std::size_t current)
{
    if (current < DialogTargets.size() && fits(DialogTargets[current], needs))
        return current;
    const auto newest = std::find_if(DialogTargets.begin(), DialogTargets.end(),
                                     [&needs](const DialogTarget& t) { return fits(t, needs); });
    // Where no target fits, the current index is handed back unchanged, so the result alone does
    // not prove a fit.
    return newest == DialogTargets.end() ? current : std::size_t(newest - DialogTargets.begin());
}

// A name with its qualifiers (Vcl.Dialogs.MessageDlg, TMsgDlgType.mtWarning): the last part
// says what it is, the whole is what an error names.
struct QualifiedName
{
    std::string_view last;
    std::string_view whole;
    std::size_t offset;
    std::vector<std::string_view> qualifiers; // the parts before the last
};

// The units whose names may stand before a dialog's own names, as the compilers take them.
constexpr std::string_view DialogsUnits[][2] = {{"Dialogs", {}}, {"Vcl", "Dialogs"}};
// An empty second part marks a unit whose name has a single part; qualifiedBy() takes the length
// to compare from it.
constexpr std::string_view TypeUnits[][2] = {
    {"Dialogs", {}}, {"Vcl", "Dialogs"}, {"System", "UITypes"}, {"UITypes", {}}};

// Whether the qualifiers are one of the units, optionally followed by the enumeration's type
// name (TMsgDlgType.mtWarning, Dialogs.TMsgDlgBtn.mbOK).
template <std::size_t N>
bool qualifiedBy(const QualifiedName& name, const std::string_view (&units)[N][2],
                 std::string_view typeName = {})
{
    // Works on a view of the qualifiers and shortens that, leaving the name itself whole for error
    // texts. For System.UITypes.TMsgDlgType.mtError the type name is cut off the end first, and
    // System and UITypes remain to be compared with the units.
    std::span<const std::string_view> parts = name.qualifiers;
    if (!typeName.empty() && !parts.empty() && SameName(parts.back(), typeName))
        parts = parts.first(parts.size() - 1);
    // No qualifier at all, or only the type name, is accepted: mtWarning and TMsgDlgType.mtWarning
    // both end here.
    if (parts.empty())
        return true;
    return std::any_of(std::begin(units), std::end(units), [&parts](const auto& unit) {
        const std::size_t size = unit[1].empty() ? 1 : 2;
        // The lengths must agree as well, so Vcl alone does not pass for Vcl.Dialogs.
        return parts.size() == size && SameName(parts[0], unit[0]) &&
               (size == 1 || SameName(parts[1], unit[1]));
    });
}

std::string_view modeName(CommentNesting nesting)
{
    return nesting == CommentNesting::Nested ? "objfpc" : "Delphi";
}

// Reads one dialog call token by token, from its name to its closing bracket and what follows.
class TCallReader
{
public:
    // The tokenizer gets the code from its beginning and the start position separately, so token
    // offsets count from the start of code_ and can index it directly. Both limits are clamped to
    // the code. end_ has to be declared before tokens_, which is initialized from it. Only views
    // are kept, so the code must outlive the reader.
    TCallReader(std::string_view code, std::size_t from, std::size_t to, CommentNesting nesting)
        : code_(code), end_(std::min(to, code.size())),
          tokens_(code.substr(0, end_), std::min(from, end_), nesting)
    {
    }

    CodeReading read(std::size_t currentTarget)
    {
        const bool questionDlg = findCall();
        DialogDescription description;
        if (questionDlg)
            readQuestionDlg(description);
        else
            readMessageDlg(description);
        // Must come before the next token is read: a directive behind the closing bracket is no
        // part of the call and must not refuse it.
        inCall_ = false;
        readWhatFollows();

        // A case statement or a comparison on either side of the call counts as testing the
        // result.
        description.IncludeResultTest = inCase_ || compared_;
        needs_.defaultButton = description.DefaultButton.has_value();
        needs_.captions = std::any_of(description.Captions.begin(), description.Captions.end(),
                                      [](const std::string& c) { return !c.empty(); });
        // Comes last because the needs are complete only now, after the arguments, the code behind
        // the call and the captions left in the description.
        description.TargetIndex =
            questionDlg ? lazarusTarget(currentTarget) : chooseTarget(needs_, currentTarget);
        return {std::move(description), modeNote()};
    }

private:
    // Said where the mode decided how a comment reads.
    std::string modeNote() const
    {
        // Stays silent where no comment in the code read so far would have read differently in the
        // other mode.
        if (!tokens_.nestingMattered())
            return {};
        const bool nested = tokens_.nesting() == CommentNesting::Nested;
        return "Comments were read as Free Pascal reads them in " +
               std::string(modeName(tokens_.nesting())) + " mode (" +
               (tokens_.nestingFromSource() ? "the code's {$mode} directive"
                                            : "the mode of the chosen target") +
               "): " +
               (nested ? "a comment inside another of its kind nests."
                       : "a comment ends at its first closer, whatever it holds.");
    }

    [[noreturn]] void fail(const std::string& what, std::size_t offset) const
    {
        std::size_t line = 0;
        std::size_t column = 0;
        if (offset != NoPosition) {
            // Counted only now: a call read whole never needs it.
            const std::string_view before = code_.substr(0, offset);
            // On the first line find_last_of() returns npos, and adding 1 wraps it to 0, the start
            // of the code.
            const std::size_t lineStart = before.find_last_of('\n') + 1;
            line = 1 + std::count(before.begin(), before.end(), '\n');
            // Counts characters, not bytes: UTF-8 continuation bytes have the top bits 10 and are
            // left out.
            column = 1 + std::count_if(before.begin() + lineStart, before.end(),
                                       [](char c) { return (c & 0xc0) != 0x80; });
        }
        const std::string note = modeNote();
        throw TCodeReadError(what, line, column, note);
    }

    static std::string shown(std::string_view text)
    {
        constexpr std::size_t longest = 40;
        return "\"" + std::string(text.substr(0, longest)) +
               (text.size() > longest ? "...\"" : "\"");
    }

    // The wording of expected runs on into "but found", which is why callers that add a purpose
    // end it with a comma. At the end of the code the error points to end_.
    [[noreturn]] void unexpected(std::string_view expected) const
    {
        const std::string found =
            token_.kind == Kind::End ? "the end of the code" : shown(token_.text);
        fail("Read Code expected " + std::string(expected) + " but found " + found,
             token_.kind == Kind::End ? end_ : token_.offset);
    }

    void advance()
    {
        // A token fetched by peek() is handed out first. It was checked for a directive when it
        // was fetched and is not checked again.
        if (lookahead_) {
            token_ = *lookahead_;
            lookahead_.reset();
            return;
        }
        try {
            token_ = tokens_.next();
        } catch (const PascalTokenError& error) {
            // Tokenizer errors become TCodeReadError here, so that they carry a line and column
            // and readWhatFollows() can catch them with the others.
            fail(std::string("Read Code cannot read ") + error.what, error.offset);
        }
        refuseDirectiveInCall(token_);
    }

    void refuseDirectiveInCall(const PascalToken& token) const
    {
        if (inCall_ && token.directive != NoPosition)
            fail("A compiler directive stands inside the call: which code it compiles depends "
                 "on what is defined when it is compiled, which the code does not say",
                 token.directive);
    }

    // Looks one token ahead, no further. advance() overwrites token_, so the current token is
    // saved and put back. The reference holds until the next advance().
    const PascalToken& peek()
    {
        if (!lookahead_) {
            const PascalToken current = token_;
            advance();
            lookahead_ = token_;
            token_ = current;
        }
        return *lookahead_;
    }

    // Requires the symbol and moves past it. It must not be used for the call's own closing
    // bracket, because it would read on into the code behind the call.
    void expect(std::string_view symbol, std::string_view where)
    {
        if (!token_.is(symbol))
            unexpected("\"" + std::string(symbol) + "\" " + std::string(where) + ",");
        advance();
    }

    // Expects token_ on a name. Vcl.Dialogs.MessageDlg ends with the qualifiers Vcl and Dialogs
    // and the last part MessageDlg.
    QualifiedName readQualifiedName()
    {
        QualifiedName name{token_.text, token_.text, token_.offset, {}};
        advance();
        // The token behind the dot is looked at before the dot is taken, so a dot without a name
        // after it, as in "end.", stays the current token.
        while (token_.is(".") && peek().kind == Kind::Name) {
            advance();
            name.qualifiers.push_back(name.last);
            name.last = token_.text;
            // Cut from the code rather than joined from the parts, so it shows any spaces or
            // comments between them as they were written.
            name.whole =
                code_.substr(name.offset, token_.offset + token_.text.size() - name.offset);
            advance();
        }
        return name;
    }

    // Finds the first call's name followed by its bracket, and notes whether the call stands in
    // a case statement or a comparison. Leaves the reader on the first argument.
    bool findCall()
    {
        PascalToken previous;       // the token before the current one; a name's last part
        PascalToken beforePrevious; // and the one before that
        advance();
        for (;;) {
            if (token_.kind == Kind::End)
                fail("There is no MessageDlg or QuestionDlg call in the code", NoPosition);
            if (token_.kind != Kind::Name) {
                beforePrevious = std::exchange(previous, token_);
                advance();
                continue;
            }
            // Pascal keywords arrive as names too, so "case" passes through here and can be
            // recognized as the previous token.
            PascalToken last = token_;
            const QualifiedName name = readQualifiedName();
            // The remembered token gets the last part as its text, so that a qualified mrHelp
            // before the "=" is recognized like a bare one.
            last.text = name.last;
            const bool questionDlg = SameName(name.last, "QuestionDlg");
            // A name without a bracket behind it, such as a mention of MessageDlg, is passed over.
            // The first name with a bracket ends the search, even if its qualifiers are then
            // refused.
            if ((questionDlg || SameName(name.last, "MessageDlg")) && token_.is("(")) {
                refuseOtherQualifiers(name, questionDlg);
                inCase_ = previous.isName("case");
                compared_ = previous.is("=") || previous.is("<>");
                // In "mrHelp = MessageDlg(" the previous token is the "=" and the one before it is
                // mrHelp. The order after the call is handled in readWhatFollows().
                if (compared_ && beforePrevious.isName("mrHelp"))
                    needs_.helpResult = true;
                inCall_ = true;
                // The bracket was read before inCall_ was set, so its directive has escaped the
                // check in advance() and is checked here.
                refuseDirectiveInCall(token_);
                advance();
                return questionDlg;
            }
            // No advance() here: readQualifiedName() has already moved to the token after the
            // name.
            beforePrevious = std::exchange(previous, last);
        }
    }

    // A method or another unit's function of the same name may do anything.
    void refuseOtherQualifiers(const QualifiedName& name, bool questionDlg) const
    {
        if (!qualifiedBy(name, DialogsUnits))
            fail(std::string(name.whole) + " is not the " + std::string(name.last) +
                     " of the Dialogs unit, which Read Code reads: write it alone or after "
                     "Dialogs. or Vcl.Dialogs.",
                 name.offset);
        // After the check above, two qualifiers can only be Vcl and Dialogs.
        if (questionDlg && name.qualifiers.size() == 2)
            fail("Vcl.Dialogs has no QuestionDlg: it is the LCL's", name.offset);
    }

    // The buttons have to be read before the default button and the captions, since both are
    // checked against the chosen set. Those two are optional, and the captions can only follow a
    // default button.
    void readMessageDlg(DialogDescription& description)
    {
        description.MessageLines = readMessage();
        expect(",", "after the message");
        description.DialogTypeIndex = readType();
        expect(",", "after the dialog type");
        description.ButtonSelected = readButtonSet();
        expect(",", "after the buttons");
        readHelpContext();
        if (token_.is(",")) {
            advance();
            description.DefaultButton = readDefaultButton(description.ButtonSelected);
            if (token_.is(",")) {
                advance();
                readDelphiCaptions(description);
                needs_.delphiCaptions = true;
                leaveOutStandardCaptions(description);
            }
        }
        // The bracket is tested but not passed: reading the next token while inCall_ is set would
        // refuse the call for a directive, or for unreadable code, that stands after it.
        if (!token_.is(")"))
            unexpected("\")\" to close the call,");
    }

    void readQuestionDlg(DialogDescription& description)
    {
        // Kept now because reading the title moves token_ on, and the refusal should point at its
        // start.
        const std::size_t titleOffset = token_.offset;
        const std::string title = readPlainString("title");
        // The value counts, not the spelling: '' and '' + '' are both empty.
        if (!title.empty())
            fail("The dialog's own title " + shown(title) +
                     " cannot be kept: Brevane writes QuestionDlg with the standard title",
                 titleOffset);
        expect(",", "after the title");
        description.MessageLines = readMessage();
        expect(",", "after the message");
        description.DialogTypeIndex = readType();
        expect(",", "after the dialog type");
        readQuestionButtons(description);
        expect(",", "after the buttons");
        readHelpContext();
        if (!token_.is(")"))
            unexpected("\")\" to close the call,");
        needs_.lazarusCall = true;
    }

    // After the call: a case list, or a comparison with a result. The code there only adds to
    // what is known, so code that cannot be read there is passed over.
    void readWhatFollows()
    {
        try {
            advance();
            if (token_.is("=") || token_.is("<>")) {
                // Set before the next token is read, so the comparison stays known even if what
                // follows it cannot be read and throws.
                compared_ = true;
                advance();
                if (token_.kind == Kind::Name && SameName(readQualifiedName().last, "mrHelp"))
                    needs_.helpResult = true;
            } else if (inCase_ && token_.isName("of")) {
                readCaseLabels();
            }
        } catch (const TCodeReadError&) {
        }
    }

    // A case label mrHelp needs a target that declares it. Nested blocks are passed over up to
    // the case statement's own end.
    void readCaseLabels()
    {
        // Counts the open blocks inside the case statement. A begin raises it to 1 and its end
        // brings it back to 0; an end met at 0 closes the case statement itself, and labels after
        // that belong to other code.
        int depth = 0;
        // The first advance() passes the "of". Code that stops before the closing end just ends
        // the loop.
        for (advance(); token_.kind != Kind::End; advance()) {
            if (token_.isName("begin") || token_.isName("case") || token_.isName("try") ||
                token_.isName("asm") || token_.isName("record")) {
                ++depth;
            } else if (token_.isName("end")) {
                // Compares the depth before lowering it, so an inner end does not return.
                if (depth-- == 0)
                    return;
            } else if (depth == 0 && token_.isName("mrHelp") &&
                       (peek().is(":") || peek().is(","))) {
                // Only a name followed by a colon or a comma at depth 0 is taken as a label; an
                // mrHelp used in a statement asks nothing of the target.
                needs_.helpResult = true;
            }
        }
    }

    // Literals and line break constants joined by "+", in brackets or not.
    std::vector<std::string> readMessage()
    {
        TMessageLines lines;
        readStrings(lines, "message");
        return lines.finish();
    }

    // Reads one or more parts joined by "+" and writes them to the sink in order. A bracket
    // recurses into the same sink, so no value is built in between and #13 + (#10) still makes a
    // single line break.
    template <class Sink> void readStrings(Sink& sink, std::string_view what)
    {
        for (;;) {
            if (token_.kind == Kind::StringConstant) {
                decode(token_, sink);
                advance();
            } else if (token_.is("(")) {
                advance();
                readStrings(sink, what);
                expect(")", "to close the bracket");
            } else if (token_.kind == Kind::Name) {
                const QualifiedName name = readQualifiedName();
                // These constants are known only bare or after System; the same name from another
                // unit could hold any text and is refused.
                const bool system =
                    name.qualifiers.empty() ||
                    (name.qualifiers.size() == 1 && SameName(name.qualifiers[0], "System"));
                if (!system ||
                    !(SameName(name.last, "sLineBreak") || SameName(name.last, "LineEnding")))
                    refuseName(name, what);
                // As Free Pascal compiles them on Linux: a line feed, which a carriage return
                // before it makes one line break with.
                sink.code('\n');
            } else {
                unexpected("a string literal in the " + std::string(what));
            }
            if (!token_.is("+"))
                return;
            advance();
        }
    }

    // Call it directly after readQualifiedName(): a bracket in token_ at that point tells a
    // function call from a constant or variable.
    [[noreturn]] void refuseName(const QualifiedName& name, std::string_view what)
    {
        if (token_.is("("))
            fail("The " + std::string(what) + " calls " + std::string(name.whole) +
                     ", whose result is not in the code",
                 name.offset);
        fail("The " + std::string(what) + " uses " + std::string(name.whole) +
                 ", whose text is not in the code",
             name.offset);
    }

    std::string readPlainString(std::string_view what)
    {
        PlainValue value;
        readStrings(value, what);
        return std::move(value.value);
    }

    // The value of quoted text and character codes. A code from 128 to 255 means another
    // character in each code page and compiler, except in four hex digits (#$00E9), which Delphi
    // and Free Pascal read as the Unicode character.
    template <class Sink> void decode(const PascalToken& constant, Sink& sink)
    {
        // Relies on the tokenizer for a well-formed constant: closed quotes, a character after
        // each ^ and digits after each #. Nothing here tests for them. The constant may mix the
        // three forms, as in 'it''s'#13^J, and each turn of the loop takes one piece.
        const std::string_view text = constant.text;
        sink.reserve(text.size());
        char32_t highSurrogate = 0; // waiting for its other half
        std::size_t highSurrogateOffset = 0;
        std::size_t at = 0;
        while (at < text.size()) {
            const std::size_t offset = constant.offset + at;
            if (text[at] == '\'') {
                // The halves of a surrogate pair must stand directly after one another, so quoted
                // text between them is refused, even ''.
                if (highSurrogate)
                    refuseHalfCharacter(highSurrogateOffset);
                ++at;
                for (;;) {
                    const std::size_t quote = text.find('\'', at);
                    // For 'it''s' this passes "it", finds a second quote and passes an apostrophe,
                    // then passes "s" and leaves the loop at the closing quote.
                    sink.text(text.substr(at, quote - at));
                    at = quote + 1;
                    if (at < text.size() && text[at] == '\'') {
                        sink.apostrophe();
                        ++at;
                    } else {
                        break;
                    }
                }
                continue;
            }
            if (text[at] == '^') {
                sink.code(char32_t((text[at + 1] & ~0x20) ^ 0x40)); // ^M and ^m are #13
                at += 2;
                continue;
            }
            const std::size_t start = at++;
            const bool hex = text[at] == '$';
            if (hex)
                ++at;
            char32_t code = 0;
            for (; at < text.size() && text[at] != '\'' && text[at] != '#' && text[at] != '^';
                 ++at) {
                const char digit = text[at];
                // Setting bit 0x20 makes a letter lower case, so both E and e give 14.
                const unsigned value = digit <= '9' ? digit - '0' : (digit | 0x20) - 'a' + 10;
                // Capped at each step, so any number of digits stays within 32 bits: the largest
                // intermediate value is 0x110000 * 16 + 15. A capped code stays above 0xFFFF and
                // is refused below.
                code = std::min<char32_t>(code * (hex ? 16 : 10) + value, 0x110000);
            }
            const std::string_view written = text.substr(start, at - start);
            // #$00E9 is six characters long and passes as é; #$E9 and #233 have the same value but
            // are refused as ambiguous.
            const bool unicode = hex && written.size() >= 6; // #$ and four digits
            const bool low = code >= 0xdc00 && code <= 0xdfff;
            if (highSurrogate && !low)
                refuseHalfCharacter(highSurrogateOffset);
            // A high half writes nothing yet; it waits for the next code of the same constant.
            if (code >= 0xd800 && code <= 0xdbff) {
                highSurrogate = code;
                highSurrogateOffset = offset;
            } else if (low) {
                if (!highSurrogate)
                    refuseHalfCharacter(offset);
                // Each half carries ten bits. #$D83D#$DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600.
                sink.code(0x10000 + ((highSurrogate - 0xd800) << 10) + (code - 0xdc00));
                highSurrogate = 0;
            } else if (code >= 0x80 && code <= 0xff && !unicode) {
                fail(std::string(written) +
                         " stands for another character in each code page and compiler; "
                         "write the character itself or " +
                         fourHexDigits(code),
                     offset);
            } else if (code > 0xffff) {
                fail(std::string(written) + " is more than one character code can hold; write "
                                            "the character itself",
                     offset);
            } else {
                sink.code(code);
            }
        }
        // A pair split over two constants joined by "+" is refused here, since the waiting half is
        // local to one constant.
        if (highSurrogate)
            refuseHalfCharacter(highSurrogateOffset);
    }

    // Writes the unambiguous form that the error suggests: 233 becomes #$00E9. Only the low 16
    // bits are written.
    static std::string fourHexDigits(char32_t code)
    {
        constexpr char digits[] = "0123456789ABCDEF";
        std::string written = "#$";
        for (int shift = 12; shift >= 0; shift -= 4)
            written += digits[(code >> shift) & 0xf];
        return written;
    }

    [[noreturn]] void refuseHalfCharacter(std::size_t offset) const
    {
        fail("This character code is half of a character whose other half does not follow it",
             offset);
    }

    // Returns the row in DialogTypes. A known name behind a foreign qualifier is refused just like
    // an unknown one.
    int readType()
    {
        if (token_.kind != Kind::Name)
            unexpected("a dialog type");
        const QualifiedName name = readQualifiedName();
        for (std::size_t i = 0; i < DialogTypes.size(); ++i) {
            if (SameName(name.last, typeName(DialogTypes[i])) &&
                qualifiedBy(name, TypeUnits, "TMsgDlgType"))
                return int(i);
        }
        fail(shown(name.whole) + " is not one of the five dialog types", name.offset);
    }

    // The member pointer picks the column to search: the name for MessageDlg's sets, resultName
    // for QuestionDlg's list. The row found is also the index into ButtonSelected and Captions.
    std::optional<std::size_t> buttonRow(std::string_view name,
                                         std::string_view DialogButton::*field) const
    {
        for (std::size_t i = 0; i < DialogButtonCount; ++i) {
            if (SameName(name, DialogButtons[i].*field))
                return i;
        }
        return std::nullopt;
    }

    // A button, or with button up to the end of a range (mbYes..mbCancel) in TMsgDlgBtn's order,
    // which the button table keeps.
    std::size_t readButton(std::string_view what = "button")
    {
        if (token_.kind != Kind::Name)
            unexpected("a " + std::string(what));
        const QualifiedName name = readQualifiedName();
        if (qualifiedBy(name, TypeUnits, "TMsgDlgBtn")) {
            if (const auto row = buttonRow(name.last, &DialogButton::name))
                return *row;
        }
        // Reached only when no button matched; a set constant gets an error of its own that says
        // what is wrong with it.
        if (buttonSet(name))
            fail(std::string(name.whole) + " is a set of buttons where one button belongs",
                 name.offset);
        fail(shown(name.whole) + " is not one of the eleven buttons", name.offset);
    }

    // Returns a row of the ButtonSets table, or null for an unknown name. No type name is passed
    // to qualifiedBy(), so only a unit may stand before a set constant.
    const ButtonSet* buttonSet(const QualifiedName& name) const
    {
        if (!qualifiedBy(name, TypeUnits))
            return nullptr;
        const auto set =
            std::find_if(ButtonSets.begin(), ButtonSets.end(),
                         [&name](const ButtonSet& s) { return SameName(name.last, s.name); });
        return set == ButtonSets.end() ? nullptr : &*set;
    }

    using Buttons = std::array<bool, DialogButtonCount>;

    // Sets joined by +, - and *, the last before the others, as Pascal computes them.
    Buttons readButtonSet()
    {
        const std::size_t offset = token_.offset;
        // Sums are computed from left to right: [mbYes, mbNo] - [mbNo] + [mbOK] leaves mbYes and
        // mbOK.
        Buttons buttons = readButtonSetProduct();
        while (token_.is("+") || token_.is("-")) {
            const bool add = token_.is("+");
            advance();
            const Buttons other = readButtonSetProduct();
            for (std::size_t i = 0; i < DialogButtonCount; ++i)
                buttons[i] = add ? buttons[i] || other[i] : buttons[i] && !other[i];
        }
        // Only the outermost set must hold a button. A bracketed part may be empty, as in ([mbOK]
        // - [mbOK]) + [mbYes], which is why depth_ is asked.
        if (std::find(buttons.begin(), buttons.end(), true) == buttons.end() && depth_ == 0)
            fail("The call has no buttons: the dialog Brevane describes always has one", offset);
        return buttons;
    }

    // Intersections are finished before the caller adds or subtracts them: [mbYes] + [mbNo] *
    // [mbOK] is mbYes alone.
    Buttons readButtonSetProduct()
    {
        Buttons buttons = readButtonSetTerm();
        while (token_.is("*")) {
            advance();
            const Buttons other = readButtonSetTerm();
            for (std::size_t i = 0; i < DialogButtonCount; ++i)
                buttons[i] = buttons[i] && other[i];
        }
        return buttons;
    }

    Buttons readButtonSetTerm()
    {
        if (token_.is("(")) {
            advance();
            ++depth_;
            const Buttons buttons = readButtonSet();
            --depth_;
            expect(")", "to close the bracket");
            return buttons;
        }
        if (token_.kind == Kind::Name) {
            const QualifiedName name = readQualifiedName();
            if (const ButtonSet* set = buttonSet(name))
                return set->buttons;
            // A single button such as mbOK in place of [mbOK] gets an error that shows how to
            // write it.
            if (qualifiedBy(name, TypeUnits, "TMsgDlgBtn") &&
                buttonRow(name.last, &DialogButton::name))
                fail(std::string(name.whole) + " is one button where a set belongs: write [" +
                         std::string(name.whole) + "]",
                     name.offset);
            fail(shown(name.whole) + " is not a button set whose buttons are known", name.offset);
        }
        expect("[", "or a button set constant for the buttons");
        Buttons chosen{};
        // An empty [] is a valid operand; readButtonSet() decides whether the final result may be
        // empty.
        if (token_.is("]")) {
            advance();
            return chosen;
        }
        for (;;) {
            const std::size_t offset = token_.offset;
            const std::size_t first = readButton();
            // A single button is treated as a range that starts and ends at itself.
            std::size_t last = first;
            if (token_.is("..")) {
                advance();
                last = readButton("button to end the range");
            }
            // Delphi and Free Pascal refuse an element written twice; a range the wrong way
            // round holds none.
            for (std::size_t row = first; row <= last; ++row) {
                // Ranges count as well: in [mbYes..mbOK, mbNo] the range has already chosen mbNo,
                // so the second element is refused at its own position.
                if (chosen[row])
                    fail(std::string(DialogButtons[row].name) +
                             " stands twice in the button set, which the compilers refuse",
                         offset);
                chosen[row] = true;
            }
            if (token_.is("]")) {
                advance();
                return chosen;
            }
            expect(",", "or \"]\" in the button set");
        }
    }

    // A constant expression of value 0: 0, $00, +0, (0).
    void readHelpContext()
    {
        const PascalToken context = token_;
        int brackets = 0;
        for (;; advance()) {
            // Signs and opening brackets may come in any order. The signs can be dropped, since
            // only zero is accepted; the brackets are counted so that each one is closed again.
            if (token_.is("("))
                ++brackets;
            else if (!token_.is("+") && !token_.is("-"))
                break;
        }
        const PascalToken number = token_;
        if (number.kind == Kind::Number) {
            advance();
            // The comparison counts as 0 or 1, so exactly a leading "$" is cut off: $00 becomes
            // 00.
            const std::string_view digits = number.text.substr(number.text[0] == '$');
            if (!digits.empty() && digits.find_first_not_of('0') == std::string_view::npos) {
                for (; brackets > 0; --brackets)
                    expect(")", "to close the bracket");
                return;
            }
        } else if (number.kind != Kind::Name) {
            unexpected("the help context");
        }
        // Reached by other numbers and by named constants, whose value cannot be seen in the call.
        fail("The help context is " + shown(number.text) + "; Brevane writes 0 and reads no other",
             context.offset);
    }

    std::size_t readDefaultButton(const std::array<bool, DialogButtonCount>& chosen)
    {
        const std::size_t offset = token_.offset;
        const std::size_t row = readButton();
        // The set has been read before, so the default button can be held against it here.
        if (!chosen[row])
            fail("The default button " + std::string(DialogButtons[row].name) +
                     " is not one of the call's buttons",
                 offset);
        return row;
    }

    // The six-argument call gives every button a caption, the standard one where the program
    // has none of its own; only where it gives no other are they kept, so that the call is
    // written again in its own form.
    static void leaveOutStandardCaptions(DialogDescription& description)
    {
        // Takes two passes, because one caption of the program's own anywhere in the table decides
        // about all the others. With the standard caption for mbYes and "Discard" for mbNo, the
        // first is cleared and "Discard" stays; with standard captions only, nothing is cleared.
        const auto standard = [&](std::size_t i) {
            return description.Captions[i] == DialogButtons[i].vclCaption;
        };
        bool ownCaption = false;
        for (std::size_t i = 0; i < DialogButtonCount; ++i)
            ownCaption |= !description.Captions[i].empty() && !standard(i);
        if (!ownCaption)
            return;
        for (std::size_t i = 0; i < DialogButtonCount; ++i) {
            if (standard(i))
                description.Captions[i].clear();
        }
    }

    // One caption for each button of the set, in the order of the set.
    void readDelphiCaptions(DialogDescription& description)
    {
        expect("[", "to open the button captions");
        // Moves through the button table along with the captions. That is the order of the set,
        // not of its spelling: for [mbNo, mbYes] the first caption goes to mbYes, the earlier row.
        std::size_t row = 0;
        while (!token_.is("]")) {
            const std::size_t offset = token_.offset;
            std::string caption = readPlainString("caption");
            // Skips rows that are not chosen. An empty caption still uses up its button, so those
            // after it stay in step; buttons left over at the end keep no caption.
            while (row < DialogButtonCount && !description.ButtonSelected[row])
                ++row;
            if (row == DialogButtonCount)
                fail("This caption has no button: the call has fewer buttons than captions",
                     offset);
            description.Captions[row] = std::move(caption);
            ++row;
            if (!token_.is("]"))
                expect(",", "or \"]\" between the captions");
        }
        advance();
    }

    // Only looks ahead, so that token_ stays on the name and the caller can still choose how to
    // read it.
    bool isUtf8Encode() { return token_.isName("UTF8Encode") && peek().is("("); }

    // A caption beyond ASCII is written inside UTF8Encode, which the LCL needs and which leaves
    // its text as it is.
    std::string readQuestionDlgString()
    {
        if (!isUtf8Encode())
            return readPlainString("button list");
        // The two steps pass the name and the opening bracket that isUtf8Encode() has already
        // seen.
        advance();
        advance();
        std::string text = readPlainString("caption");
        expect(")", "to close UTF8Encode");
        return text;
    }

    // Each result, followed by its caption and by "IsDefault" where it has them. QuestionDlg
    // names a caption only where the program has one, so each is kept as written, even the
    // standard one. What the LCL's QuestionDlg stops the program for is refused here.
    void readQuestionButtons(DialogDescription& description)
    {
        const std::size_t listOffset = token_.offset;
        expect("[", "to open the buttons");
        // The result named last; captions and "IsDefault" belong to it. For [mrYes, 'Ja',
        // 'IsDefault', mrNo] mrYes gets the caption and the default, and mrNo is chosen without a
        // caption.
        std::optional<std::size_t> button;
        bool captioned = false;
        while (!token_.is("]")) {
            const std::size_t offset = token_.offset;
            // A name that is not UTF8Encode must be a button's result; anything else is read as a
            // string.
            if (token_.kind == Kind::Name && !isUtf8Encode()) {
                const QualifiedName name = readQualifiedName();
                // Tested before the table lookup, so that the error can say why this result is
                // refused.
                if (SameName(name.last, "mrHelp"))
                    fail("mrHelp is declared by no LCL unit: QuestionDlg has no Help button",
                         name.offset);
                button = qualifiedBy(name, TypeUnits)
                             ? buttonRow(name.last, &DialogButton::resultName)
                             : std::nullopt;
                if (!button)
                    fail(shown(name.whole) + " is not the result of one of the eleven buttons",
                         name.offset);
                if (description.ButtonSelected[*button])
                    fail(std::string(name.whole) +
                             " stands twice in the buttons, and the description holds each "
                             "button once",
                         name.offset);
                description.ButtonSelected[*button] = true;
                // The new button may have a caption of its own again.
                captioned = false;
            } else {
                std::string text = readQuestionDlgString();
                if (!button)
                    fail("A caption or \"IsDefault\" must follow the result of its button", offset);
                // The decoded value is compared, so the option is recognized however its string is
                // put together. It is tested before captioned, so it may stand before or after the
                // caption.
                if (SameName(text, QuestionDlgDefaultOption)) {
                    // Naming the same button as the default again is let through; only a different
                    // one is refused.
                    if (description.DefaultButton && description.DefaultButton != button)
                        fail("A second \"IsDefault\" stops the LCL's QuestionDlg with an error",
                             offset);
                    description.DefaultButton = button;
                } else if (SameName(text, QuestionDlgCancelOption)) {
                    fail("\"IsCancel\" names the button that Escape presses, which the "
                         "description cannot hold",
                         offset);
                } else if (captioned) {
                    fail("A button has one caption, and this is a second one", offset);
                } else if (text.empty()) {
                    fail("An empty caption stops the LCL's QuestionDlg with an error", offset);
                } else {
                    captioned = true;
                    description.Captions[*button] = std::move(text);
                }
            }
            if (!token_.is("]"))
                expect(",", "or \"]\" between the buttons");
        }
        advance();
        // Still empty only if the list was empty, since any string before the first result has
        // already been refused.
        if (!button)
            fail("The call has no buttons: the dialog Brevane describes always has one",
                 listOffset);
    }

    std::string_view code_;
    std::size_t end_; // of what is read
    TPascalTokens tokens_;
    PascalToken token_;
    // Filled by peek() and emptied by the next advance(). While it is set, tokens_ is already one
    // token beyond token_.
    std::optional<PascalToken> lookahead_;
    bool inCall_ = false; // from the call's name to its closing bracket
    int depth_ = 0;       // of brackets in a button set
    bool inCase_ = false;
    // Set by an "=" or "<>" on either side of the call.
    bool compared_ = false;
    CallNeeds needs_;
};

} // namespace

// Joins what went wrong, the position if there is one, and the note on comments if there is one,
// into a single text. The line and column are also kept as numbers, with 0 for none.
TCodeReadError::TCodeReadError(const std::string& what, std::size_t line, std::size_t column,
                               const std::string& note)
    : std::runtime_error(what + positionText(line, column) + (note.empty() ? "" : ". " + note)),
      line_(line), column_(column)
{
}

// Searches only from from up to to, while errors still give lines and columns counted from the
// start of the whole code.
CodeReading ReadDialogCall(std::string_view code, std::size_t currentTarget, std::size_t from,
                           std::size_t to)
{
    // The target's mode is where the comment reading starts; a {$mode} directive in the code can
    // decide it instead. An index outside the table reads comments as Delphi does.
    const bool lazarus =
        currentTarget < DialogTargets.size() && IsLazarusCode(DialogTargets[currentTarget]);
    return TCallReader(code, from, to, lazarus ? CommentNesting::Nested : CommentNesting::Flat)
        .read(currentTarget);
}
