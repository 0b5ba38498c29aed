/*
 * Builds the Pascal text of one random MessageDlg or QuestionDlg call, for exercising code that
 * reads such calls. The text grows from the top down: make() lays out the statement, and a method
 * for each kind of argument returns its part, with random blanks and comments between the tokens.
 * Most parts are ordinary Pascal, but a few rare draws leave out an operator or use a name or
 * value that does not belong. The only state is the caller's random engine, which each draw
 * advances. The operands of + may be evaluated in any order, so a seed is sure to give the same
 * call again only with the same compiler and library.
 */
#include "RandomCalls.h"

#include <array>
#include <string_view>
#include <vector>

namespace {

class TCallMaker
{
public:
    explicit TCallMaker(std::mt19937& random) : random_(random) {}

    // One call in four is a QuestionDlg. Half of the others take four arguments, and the rest add
    // a default button alone or a default button and captions, so each of those two forms makes up
    // 3 in 16 of all calls.
    RandomCall make()
    {
        RandomCall call;
        const bool questionDlg = chance(4);
        const int extraArguments = questionDlg || chance(2) ? 0 : 1 + int(below(2));
        std::string text = chance(5) ? "Answer :=" : "";
        text += outerGap() + callName(questionDlg, questionDlg || extraArguments > 0) + gap() +
                "(" + gap();
        // The plus stands inside the conditional, so the first argument is a whole expression
        // whether DEBUG is defined or not. The flag tells the caller that the text holds a
        // directive.
        if (chance(30)) {
            call.directive = true;
            text += "{$IFDEF DEBUG}'Debug: ' +" + gap() + "{$ENDIF}";
        }
        if (questionDlg) {
            text += "''" + gap() + "," + gap() + message() + gap() + "," + gap() + type() + gap() +
                    "," + gap() + questionButtons() + gap() + "," + gap() + helpContext();
        } else {
            text += message() + gap() + "," + gap() + type() + gap() + "," + gap() + buttonSet() +
                    gap() + "," + gap() + helpContext();
            // The extra arguments go by position, so captions can only follow a default button.
            if (extraArguments > 0)
                text += gap() + "," + gap() + button();
            if (extraArguments > 1)
                text += gap() + "," + gap() + captions();
        }
        call.statement = text + gap() + ")" + outerGap() + ";";
        return call;
    }

private:
    bool chance(int oneIn) { return std::uniform_int_distribution<int>(1, oneIn)(random_) == 1; }
    // Gives 0 to n - 1. n must not be zero, or n - 1 wraps round to the largest size.
    std::size_t below(std::size_t n)
    {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
    }
    // An item listed twice is drawn twice as often; the tables below set their weights that way.
    template <class T, std::size_t N> const T& pick(const std::array<T, N>& items)
    {
        return items[below(N)];
    }

    // Names in any letter case, as Pascal reads them.
    std::string anyCase(std::string_view name)
    {
        std::string written(name);
        if (chance(2))
            return written;
        for (char& c : written) {
            // 32 is the distance between the cases in ASCII: m, 109, becomes M, 77. Dots and
            // digits stay, so a qualified name can be passed whole.
            if (chance(2))
                c = char(c >= 'a' && c <= 'z' ? c - 32 : c >= 'A' && c <= 'Z' ? c + 32 : c);
        }
        return written;
    }

    // Blanks, line breaks and comments between tokens. The nested ones read differently in
    // Delphi's mode and objfpc's.
    std::string gap()
    {
        // The line comment brings its own line end, or it would swallow the token after it.
        static constexpr std::array<std::string_view, 10> gaps{
            "",        " ",         "  ",        "\r\n  ",     "\t",
            " { a } ", " (* b *) ", " // c\r\n", " { (* d } ", " (* { e *) "};
        static constexpr std::array<std::string_view, 2> nested{"{ { f } g }", "(* (* h *) i *)"};
        if (chance(60))
            return std::string(pick(nested));
        // Apart from the rare nested comments, a third of the gaps come from the table, a third
        // are empty and a third are one blank. As a gap can be empty, callers put it only where
        // the neighbouring tokens cannot run together.
        return chance(3) ? std::string(pick(gaps)) : std::string(chance(2) ? "" : " ");
    }

    // Outside the call, where a stray closer is the compiler's business, not the reader's.
    std::string outerGap() { return chance(4) ? " { a } " : " "; }

    // The stand-in Vcl.Dialogs declares only the four-argument MessageDlg.
    std::string callName(bool questionDlg, bool notVcl)
    {
        static constexpr std::array<std::string_view, 4> units{"", "", "Dialogs.", "Vcl.Dialogs."};
        std::string unit(chance(30) ? "Self." : pick(units));
        if (notVcl && unit == "Vcl.Dialogs.")
            unit = "Dialogs.";
        // Only a name that already has a qualifier gets the form in front, as in
        // Form1.Dialogs.MessageDlg.
        if (!unit.empty() && chance(40))
            unit = "Form1." + unit;
        return anyCase(unit) + anyCase(questionDlg ? "QuestionDlg" : "MessageDlg");
    }

    // Beyond ASCII only where asked: a QuestionDlg caption beyond it is a UnicodeString in the
    // array of const, which the LCL does not read.
    std::string literal(bool ascii = false)
    {
        // The first seven are the ASCII ones, and the 7 below relies on that order. Entries go
        // between quotes as they are, so a quote inside one must already be doubled.
        static constexpr std::array<std::string_view, 12> texts{
            "Save changes?", "It''s", "",        "x", "a b",  "\t", "''",
            "שלום",          "مرحبا", "e\u0301", "😀", "Grüße"};
        const auto text = [&]() { return std::string(texts[below(ascii ? 7 : texts.size())]); };
        std::string piece;
        // One to three atoms follow each other without a gap and make one literal. Two quoted
        // atoms that meet also merge: 'x' and 'x' give 'x''x', which Pascal reads as x'x.
        const int atoms = 1 + int(below(3));
        for (int i = 0; i < atoms; ++i) {
            switch (below(6)) {
            case 0:
            case 1:
                piece += "'" + text() + "'";
                break;
            case 2: {
                static constexpr std::array<std::string_view, 10> codes{
                    "#13", "#10", "#13#10", "#39", "#9", "#$41", "#$0d", "#65", "#$00E9", "#8238"};
                // As with the texts, the first eight codes are the ASCII ones; #$00E9 and #8238
                // lie beyond.
                piece += codes[below(ascii ? 8 : codes.size())];
                break;
            }
            case 3: {
                static constexpr std::array<std::string_view, 5> controls{"^M", "^J", "^m", "^I",
                                                                          "^M^J"};
                // ^M after a quote or a code, or first: where it is a character.
                piece += pick(controls);
                break;
            }
            default:
                piece += "'" + text() + "'";
            }
        }
        return piece;
    }

    // Parentheses open only below depth 2, which bounds the recursion between this method and
    // message().
    std::string piece(int depth)
    {
        if (chance(5))
            return anyCase(chance(2) ? "sLineBreak" : "LineEnding");
        if (depth < 2 && chance(8))
            return "(" + gap() + message(depth + 1) + gap() + ")";
        return literal();
    }

    std::string message(int depth = 0)
    {
        std::string text = piece(depth);
        const int more = int(below(4));
        // One joint in forty is a blank instead of a plus, which leaves two operands with no
        // operator between them.
        for (int i = 0; i < more; ++i)
            text += gap() + (chance(40) ? " " : "+") + gap() + piece(depth);
        return text;
    }

    std::string type()
    {
        static constexpr std::array<std::string_view, 6> types{
            "mtWarning", "mtError", "mtInformation", "mtConfirmation", "mtCustom", "mtWarning"};
        std::string name(pick(types));
        // mtQuestion is not among the LCL's or the VCL's dialog types, so about one call in fifty
        // names an unknown one.
        if (chance(50))
            name = "mtQuestion";
        static constexpr std::array<std::string_view, 5> scopes{"", "", "TMsgDlgType.", "Dialogs.",
                                                                "Dialogs.TMsgDlgType."};
        return anyCase(std::string(pick(scopes)) + name);
    }

    // Listed in the order TMsgDlgBtn declares them, because setConstructor() writes ranges by
    // index.
    static constexpr std::array<std::string_view, 11> buttons{
        "mbYes",    "mbNo",  "mbOK",      "mbCancel",   "mbAbort", "mbRetry",
        "mbIgnore", "mbAll", "mbNoToAll", "mbYesToAll", "mbHelp"};

    std::string button()
    {
        std::string name(pick(buttons));
        return anyCase((chance(6) ? "TMsgDlgBtn." : "") + name);
    }

    std::string setConstructor()
    {
        std::string text = "[";
        const int elements = chance(20) ? 0 : 1 + int(below(3));
        std::vector<std::size_t> used;
        for (int i = 0; i < elements; ++i) {
            if (i > 0)
                text += gap() + "," + gap();
            if (chance(5)) {
                // Four ranges in five end at most two buttons after their start, cut off at the
                // last: from index 10 only mbHelp..mbHelp can come. The fifth may end anywhere,
                // even before its start, as in mbAll..mbOK, which is an empty range.
                const std::size_t a = below(buttons.size());
                const std::size_t b =
                    chance(5) ? below(buttons.size()) : std::min(a + below(3), buttons.size() - 1);
                text += anyCase(buttons[a]) + gap() + ".." + gap() + anyCase(buttons[b]);
            } else {
                text += button();
            }
        }
        return text + "]";
    }

    // Only a term at depth 0 can be a set in parentheses, so they nest one level deep at most.
    std::string setTerm(int depth)
    {
        static constexpr std::array<std::string_view, 6> constants{
            "mbYesNo",       "mbYesNoCancel",      "mbOKCancel", "mbAbortRetryIgnore",
            "mbAbortIgnore", "mbYesAllNoAllCancel"};
        if (chance(4))
            return anyCase((chance(5) ? "Dialogs." : "") + std::string(pick(constants)));
        if (depth < 1 && chance(10))
            return "(" + buttonSet(depth + 1) + ")";
        if (chance(40))
            return button(); // one button where a set belongs
        return setConstructor();
    }

    // With minus or times the result can be empty though neither term is: [mbYes] * [mbNo] holds
    // nothing.
    std::string buttonSet(int depth = 0)
    {
        std::string text = setTerm(depth);
        if (chance(3)) {
            static constexpr std::array<std::string_view, 4> operators{"+", "+", "-", "*"};
            text += gap() + std::string(pick(operators)) + gap() + setTerm(depth);
        }
        return text;
    }

    // The value is zero each time; only the spelling varies.
    std::string helpContext()
    {
        static constexpr std::array<std::string_view, 8> contexts{"0",   "0",  "$0",  "+0",
                                                                  "(0)", "-0", "$00", "0_0"};
        return std::string(pick(contexts));
    }

    // The count is drawn without regard to the button set, so there may be fewer or more captions
    // than buttons.
    std::string captions()
    {
        std::string text = "[";
        const int count = 1 + int(below(3));
        for (int i = 0; i < count; ++i)
            text += (i ? "," + gap() : "") + literal();
        return text + "]";
    }

    std::string questionButtons()
    {
        static constexpr std::array<std::string_view, 11> results{
            "mrYes",    "mrNo",  "mrOK",      "mrCancel",   "mrAbort", "mrRetry",
            "mrIgnore", "mrAll", "mrNoToAll", "mrYesToAll", "mrHelp"};
        std::string text = "[";
        const int count = chance(20) ? 0 : 1 + int(below(3));
        for (int i = 0; i < count; ++i) {
            if (i > 0)
                text += gap() + "," + gap();
            // mrHelp must stay last in the table: only one draw in twenty reaches index 10 at all.
            text += anyCase(results[below(chance(20) ? 11 : 10)]);
            // A caption may go beyond ASCII only inside UTF8Encode, which turns it into a byte
            // string; a bare one keeps to ASCII.
            if (chance(2))
                text += gap() + "," + gap() +
                        (chance(4) ? "UTF8Encode(" + literal() + ")" : literal(true));
            // Drawn for each button separately, so several buttons may claim the default, with or
            // without a caption before the mark.
            if (chance(4))
                text += gap() + "," + gap() + "'" + anyCase("IsDefault") + "'";
        }
        return text + "]";
    }

    std::mt19937& random_;
};

} // namespace

RandomCall MakeRandomCall(std::mt19937& random)
{
    return TCallMaker(random).make();
}
