/*
 * Finds the calls of the dialog functions in Pascal source and notes each call's buttons and the
 * argument forms it uses. MayCallDialogs is a quick search of the raw text, while FindDialogCalls
 * works on tokens. For each function name before an opening bracket the latter makes a DialogCall
 * and hands it to a TCallArguments, whose split must succeed before read may run. A call whose
 * buttons cannot be read keeps its place in the list with a skipReason; one that never closes is
 * left out.
 */
#include "DialogCalls.h"

#include "ButtonSets.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>

namespace {

using Kind = PascalToken::Kind;

struct NamedFunction
{
    std::string_view name;
    DialogFunction function;
};

// Every DialogFunction needs a row here, because FunctionName uses the row it finds without
// testing that there is one.
constexpr NamedFunction FunctionNames[] = {
    {"MessageDlg", DialogFunction::MessageDlg},
    {"MessageDlgPos", DialogFunction::MessageDlgPos},
    {"MessageDlgPosHelp", DialogFunction::MessageDlgPosHelp},
    {"QuestionDlg", DialogFunction::QuestionDlg},
    {"TaskMessageDlg", DialogFunction::TaskMessageDlg},
    {"TaskMessageDlgPos", DialogFunction::TaskMessageDlgPos},
    {"TaskMessageDlgPosHelp", DialogFunction::TaskMessageDlgPosHelp},
};

// The span of one argument, tokens first to last.
struct Argument
{
    // Both indexes are inclusive, so an argument of one token has first equal to last.
    std::size_t first;
    std::size_t last;
};

// The field chooses the column to search: the button's name for a set, its result for QuestionDlg.
// The row returned is also the index into DialogCall::buttons.
std::optional<std::size_t> rowOf(std::string_view name, std::string_view DialogButton::*field)
{
    for (std::size_t i = 0; i < DialogButtonCount; ++i) {
        if (SameName(name, DialogButtons[i].*field))
            return i;
    }
    return std::nullopt;
}

bool isDialogType(std::string_view name)
{
    // Only the part of typeText before its first comma is the type's name; without a comma, substr
    // takes the whole text.
    return std::any_of(DialogTypes.begin(), DialogTypes.end(), [name](const DialogType& type) {
        return SameName(name, type.typeText.substr(0, type.typeText.find(',')));
    });
}

// A literal that is exactly one of QuestionDlg's options, quoted, in any letter case.
bool isQuotedOption(std::string_view literal, std::string_view option)
{
    // The length is compared first, which also keeps front, back and substr within the literal: an
    // option of eight letters needs a literal of ten characters.
    return literal.size() == option.size() + 2 && literal.front() == '\'' &&
           literal.back() == '\'' && SameName(literal.substr(1, option.size()), option);
}

// Serves one call and keeps references to the tokens and the DialogCall, so both must outlive it.
// Its read relies on the arguments split has stored.
class TCallArguments
{
public:
    TCallArguments(const TSourceTokens& tokens, DialogCall& call) : tokens_(tokens), call_(call) {}

    // Splits the arguments at the commas outside brackets; false where the call never closes.
    bool split(std::size_t open)
    {
        // Becomes 1 at the call's own bracket, so only commas at depth 1 separate arguments. In
        // MessageDlg('a', mtError, [mbYes, mbNo], 0) the comma in the set is at depth 2, which
        // makes four arguments.
        int depth = 0;
        std::size_t start = open + 1;
        for (std::size_t i = open; i < tokens_.size(); ++i) {
            const PascalToken& t = tokens_[i];
            if (t.is("(") || t.is("[")) {
                ++depth;
            } else if (t.is(")") || t.is("]")) {
                if (--depth == 0) {
                    // An empty pair of brackets gives no argument at all, whereas anything after a
                    // comma counts as one.
                    if (i > start || !arguments_.empty())
                        arguments_.push_back({start, i - 1});
                    call_.last = i;
                    return true;
                }
            } else if (depth == 1 && t.is(",")) {
                arguments_.push_back({start, i - 1});
                start = i + 1;
            } else if (t.is(";") || t.isName("begin") || t.isName("end") || t.isName("then")) {
                // Giving up at these tokens keeps an unclosed bracket from taking in the
                // statements after it.
                return false;
            }
        }
        return false;
    }

    void read()
    {
        // The message comes first, except in QuestionDlg, the task dialog's functions and the
        // LCL's MessageDlg with a caption; where the type is no constant, the buttons' place
        // tells.
        const bool titled =
            call_.function == DialogFunction::QuestionDlg || IsTaskDialogFunction(call_.function);
        std::size_t type = titled ? 2 : 1;
        // For MessageDlg('Title', 'Text', mtError, [mbOK], 0) argument 1 is no type but argument 2
        // is, so the type is 2 and the buttons are argument 3.
        if (!titled && !typeAt(1) && (typeAt(2) || buttonsAt(3)))
            type = 2;
        // Either a known type or readable buttons is enough to trust the places, so a type held in
        // a variable does not spoil the call.
        if (arguments_.size() <= type + 1 || (!typeAt(type) && !buttonsAt(type + 1))) {
            call_.skipReason = "the buttons are not written out in the call";
            return;
        }
        if (call_.function == DialogFunction::QuestionDlg) {
            readQuestionButtons(arguments_[type + 1]);
            return;
        }
        readButtonSet(arguments_[type + 1]);
        // Delphi's MessageDlg (message, type, buttons, help, default button, captions); the
        // LCL's with a caption first takes its default button one place later, which every
        // target that has the form takes.
        if (call_.function == DialogFunction::MessageDlg && type == 1) {
            // Counts arguments from one: five set only the first flag, six set both.
            call_.defaultButtonArgument = arguments_.size() > 4;
            call_.delphiCaptions = arguments_.size() > 5;
        }
    }

private:
    bool typeAt(std::size_t i) const
    {
        if (i >= arguments_.size())
            return false;
        const Argument a = arguments_[i];
        // Looks only at the last token, so a constant with its unit's name in front is recognised
        // too.
        return tokens_[a.last].kind == Kind::Name && isDialogType(tokens_[a.last].text);
    }

    bool buttonsAt(std::size_t i) const
    {
        if (i >= arguments_.size())
            return false;
        const Argument a = arguments_[i];
        // Tells only that the argument has the form of a set; readButtonSet still has to know each
        // element.
        if (tokens_[a.first].is("[") && tokens_[a.last].is("]"))
            return true;
        return a.first == a.last &&
               std::any_of(ButtonSets.begin(), ButtonSets.end(),
                           [&](const ButtonSet& set) { return tokens_[a.first].isName(set.name); });
    }

    void readButtonSet(Argument a)
    {
        if (a.first == a.last && tokens_[a.first].kind == Kind::Name) {
            for (const ButtonSet& set : ButtonSets) {
                if (tokens_[a.first].isName(set.name)) {
                    // A named set replaces the whole array, as nothing has been marked before it.
                    call_.buttons = set.buttons;
                    return;
                }
            }
        }
        if (!tokens_[a.first].is("[") || !tokens_[a.last].is("]")) {
            call_.skipReason = "the buttons are not written out in the call";
            return;
        }
        for (std::size_t i = a.first + 1; i < a.last; ++i) {
            const PascalToken& t = tokens_[i];
            // Skips a qualifier and its dot, so of Dialogs.mbOK only mbOK is looked up.
            if (t.is(",") || (t.kind == Kind::Name && tokens_[i + 1].is(".")) || t.is("."))
                continue;
            const std::optional<std::size_t> row =
                t.kind == Kind::Name ? rowOf(t.text, &DialogButton::name) : std::nullopt;
            if (!row) {
                // Buttons marked before this element stay marked, so skipReason must be looked at
                // before buttons is relied on.
                call_.skipReason = "the buttons are not written out in the call";
                return;
            }
            call_.buttons[*row] = true;
        }
    }

    // Results, each followed by its caption and options, as the LCL reads them.
    void readQuestionButtons(Argument a)
    {
        if (!tokens_[a.first].is("[") || !tokens_[a.last].is("]")) {
            call_.skipReason = "the buttons are not written out in the call";
            return;
        }
        std::size_t i = a.first + 1;
        // Lives across all elements of the call, since a second default option can only be told by
        // remembering the first.
        bool defaultSeen = false;
        while (i < a.last) {
            std::size_t end = i;
            int depth = 0;
            // Finds the end of one element. Brackets are counted so that a function call with
            // commas of its own, used as a caption, stays one element.
            for (; end < a.last; ++end) {
                if (tokens_[end].is("(") || tokens_[end].is("["))
                    ++depth;
                else if (tokens_[end].is(")") || tokens_[end].is("]"))
                    --depth;
                else if (depth == 0 && tokens_[end].is(","))
                    break;
            }
            readQuestionElement(i, end - 1, defaultSeen);
            // Steps over the comma; after the last element this passes a.last and ends the loop.
            i = end + 1;
        }
    }

    void readQuestionElement(std::size_t first, std::size_t last, bool& defaultSeen)
    {
        // A result that is no button's (a number, mrClose) and a caption from a name (a resource
        // string) change nothing the check knows.
        const PascalToken& t = tokens_[first];
        if (t.kind == Kind::StringConstant && first == last) {
            const std::string_view literal = t.text;
            if (isQuotedOption(literal, QuestionDlgDefaultOption)) {
                // Reads the flag before the next line sets it, so the first default option leaves
                // secondDefault false and the second makes it true.
                call_.secondDefault |= defaultSeen;
                defaultSeen = true;
            } else if (isQuotedOption(literal, QuestionDlgCancelOption)) {
                call_.cancelOption = true;
            } else if (literal == "''") {
                call_.emptyCaption = true;
            } else if (QuestionDlgRefusesPlainLiteral(literal)) {
                call_.plainCaptionBeyondAscii = true;
            }
            return;
        }
        if (t.kind == Kind::StringConstant) {
            // Literals joined by "+" make one literal too.
            bool literals = true;
            bool beyond = false;
            for (std::size_t i = first; i <= last; ++i) {
                literals &= tokens_[i].kind == Kind::StringConstant || tokens_[i].is("+");
                beyond |= QuestionDlgRefusesPlainLiteral(tokens_[i].text);
            }
            // Every token must be a literal or a plus sign: 'Ja' + Suffix is not a plain literal
            // and leaves the flag as it was.
            call_.plainCaptionBeyondAscii |= literals && beyond;
            return;
        }
        if (t.kind != Kind::Name)
            return;
        // Takes a lone name or one behind a qualifier, such as Controls.mrYes. A caption made by a
        // function call ends in a bracket and is passed over.
        if (first == last || (tokens_[last].kind == Kind::Name && tokens_[last - 1].is("."))) {
            if (const auto row = rowOf(tokens_[last].text, &DialogButton::resultName))
                call_.buttons[*row] = true;
        }
    }

    const TSourceTokens& tokens_;
    DialogCall& call_;
    std::vector<Argument> arguments_;
};

std::optional<DialogFunction> functionNamed(std::string_view name)
{
    // Whole names are compared, so a program's own MyMessageDlg is not taken for one of these.
    for (const NamedFunction& f : FunctionNames) {
        if (SameName(name, f.name))
            return f.function;
    }
    return std::nullopt;
}

} // namespace

std::string_view FunctionName(DialogFunction function)
{
    return std::find_if(std::begin(FunctionNames), std::end(FunctionNames),
                        [function](const NamedFunction& f) { return f.function == function; })
        ->name;
}

bool IsTaskDialogFunction(DialogFunction function)
{
    return function == DialogFunction::TaskMessageDlg ||
           function == DialogFunction::TaskMessageDlgPos ||
           function == DialogFunction::TaskMessageDlgPosHelp;
}

bool MayCallDialogs(std::string_view source)
{
    // Every name holds "MessageDlg" or "QuestionDlg", in any letter case. Both end in the same
    // ten-byte window's last byte, and one skip table for both (Horspool's search) passes over
    // most bytes without looking at them, in one pass.
    constexpr std::string_view message = "messagedlg";
    // One letter longer than the window, so the skip table takes its last ten letters,
    // "uestiondlg", and endsAt compares all eleven.
    constexpr std::string_view question = "questiondlg";
    constexpr std::size_t window = message.size();
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    std::array<std::uint8_t, 256> skip;
    skip.fill(window);
    for (std::string_view name : {message, question.substr(question.size() - window)}) {
        // Leaves out the last letter, whose shift would be 0 and would stop the search from
        // advancing. The g within "messagedlg", at index 5, gives g a shift of 4.
        for (std::size_t i = 0; i + 1 < window; ++i) {
            const auto shift = std::uint8_t(window - 1 - i);
            for (char c : {name[i], char(name[i] - 'a' + 'A')}) {
                std::uint8_t& entry = skip[static_cast<unsigned char>(c)];
                // The smaller shift wins, so a step made for one name cannot jump over the other:
                // s is 6 from the end in "messagedlg" and 7 in "uestiondlg", and gets 6.
                entry = std::min(entry, shift);
            }
        }
    }
    const auto endsAt = [&](std::string_view name, std::size_t end) {
        // The first window ends at 10, too early for the eleven letters of "questiondlg"; the
        // subtraction below would wrap round.
        if (end < name.size())
            return false;
        for (std::size_t i = 0; i < name.size(); ++i) {
            if (lower(source[end - name.size() + i]) != name[i])
                return false;
        }
        return true;
    };
    // Here end is one past the window's last byte, so a source shorter than ten bytes never enters
    // the loop.
    for (std::size_t end = window; end <= source.size();
         end += skip[static_cast<unsigned char>(source[end - 1])]) {
        // Setting bit 0x20 turns G into g, so the full comparisons run only where a name could
        // end.
        if ((source[end - 1] | 0x20) == 'g' && (endsAt(message, end) || endsAt(question, end)))
            return true;
    }
    return false;
}

std::vector<DialogCall> FindDialogCalls(const TSourceTokens& tokens)
{
    std::vector<DialogCall> calls;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const PascalToken& t = tokens[i];
        if (t.kind != Kind::Name || !tokens[i + 1].is("("))
            continue;
        const std::optional<DialogFunction> function = functionNamed(t.text);
        if (!function)
            continue;
        DialogCall call;
        call.function = *function;
        call.first = i;
        // Dialogs.MessageDlg and Vcl.Dialogs.MessageDlg; another object's MessageDlg is not this.
        if (i >= 2 && tokens[i - 1].is(".")) {
            if (!tokens[i - 2].isName("Dialogs"))
                continue;
            // Widens the call to its qualifiers: in Vcl.Dialogs.MessageDlg the name is token 4 and
            // first becomes 0.
            call.first = i - 2;
            if (i >= 4 && tokens[i - 3].is(".") && tokens[i - 4].isName("Vcl"))
                call.first = i - 4;
        }
        TCallArguments arguments(tokens, call);
        // The outer loop goes on with the next token either way, so a dialog call within another's
        // arguments is found as well, listed after the outer one.
        if (!arguments.split(i + 1))
            continue;
        arguments.read();
        // The call can be moved only now, as arguments writes to it through a reference until read
        // is done.
        calls.push_back(std::move(call));
    }
    return calls;
}
