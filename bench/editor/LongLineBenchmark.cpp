// Messages pasted by accident, one long paragraph without spaces (a log line, an encoded blob),
// against the same amount of ordinary text, each in a main window of its own, measured in the
// same run:
// - pasting it and "Generate Code", with word wrap on and off, against 1 MB of ordinary text in
//   13,000 paragraphs as the window starts, with word wrap on;
// - the same on 1 MB against 300 KB without spaces;
// - a letter typed at the end of the 1 MB paragraph, and pasting the paragraph, against one
//   layout pass of that paragraph at the message editor's width and font: the least an editor
//   that lays out a paragraph whole can do;
// - a key at the end of one paragraph of 5 MB, word wrap on and off, against a key at the end of
//   5 MB of ordinary paragraphs.

#include "EditorBench.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QTest>
#include <QTextEdit>

#include <cstdio>

namespace {

constexpr int ordinaryParagraphs = 13'000;
constexpr int smallLine = 300 * 1024;

// A window whose message editor holds `text`, with word wrap as asked.
struct TMessageWindow : TWindow
{
    TMessageWindow(TShellLauncher& launcher, QString text, bool wrap)
        : TWindow(launcher), text(std::move(text))
    {
        if (wordWrap->isChecked() != wrap)
            wordWrap->click();
    }

    Case paste()
    {
        return {[this] {
                    memo1->clear();
                    memo1->setFocus();
                    QApplication::clipboard()->setText(text);
                },
                [this] { QTest::keyClick(memo1, Qt::Key_V, Qt::ControlModifier); }};
    }

    Case generateCode()
    {
        return {[this] {
                    if (memo1->document()->characterCount() != text.size() + 1)
                        memo1->setPlainText(text);
                },
                [this] { generate->click(); }};
    }

    QString text;
};

// Paste and "Generate Code" of one message against another, each with its baseline beside it.
struct PasteAndGenerate
{
    double paste, pasteBaseline, generate, generateBaseline;
};

PasteAndGenerate compare(int runs, TMessageWindow& subject, TMessageWindow& baseline)
{
    PasteAndGenerate result{};
    std::tie(result.paste, result.pasteBaseline) =
        Alternate(runs, subject.paste(), baseline.paste());
    std::tie(result.generate, result.generateBaseline) =
        Alternate(runs, subject.generateCode(), baseline.generateCode());
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    TBenchApplication app(argc, argv);
    TIdleShellLauncher launcher;
    const QString ordinary = OrdinaryMessage(megabyte, ordinaryParagraphs);
    const QString noSpaces = MessageWithoutSpaces(megabyte);
    TMessageWindow ordinaryWrapped(launcher, ordinary, true);
    TMessageWindow longWrapped(launcher, noSpaces, true);
    TMessageWindow longUnwrapped(launcher, noSpaces, false);
    TMessageWindow shortWrapped(launcher, MessageWithoutSpaces(smallLine), true);
    for (TWindow* window : {&ordinaryWrapped, &longWrapped, &longUnwrapped, &shortWrapped}) {
        if (!window->ready()) {
            std::fprintf(stderr, "The main window or one of the controls driven was not shown\n");
            return 1;
        }
    }

    const int runs = 5;
    const int typingRuns = 21;
    const PasteAndGenerate wrapped = compare(runs, longWrapped, ordinaryWrapped);
    if (longWrapped.memo1->toPlainText() != noSpaces) {
        std::fprintf(stderr, "Pasting did not put the message into the editor\n");
        return 1;
    }
    const PasteAndGenerate unwrapped = compare(runs, longUnwrapped, ordinaryWrapped);
    const PasteAndGenerate growth = compare(runs, longWrapped, shortWrapped);

    longWrapped.memo1->setPlainText(noSpaces);
    const Case layoutPass{[] {},
                          [&] { LayOutOnce(*longWrapped.memo1, QTextOption::WrapAnywhere); }};
    const auto [letter, layoutPassBesideLetter] =
        Alternate(typingRuns,
                  {[&] {
                       longWrapped.memo1->setFocus();
                       longWrapped.memo1->moveCursor(QTextCursor::End);
                   },
                   [&] { QTest::keyClick(longWrapped.memo1, 'a'); }},
                  layoutPass);
    const auto [paste, layoutPassBesidePaste] = Alternate(runs, longWrapped.paste(), layoutPass);

    // A key at the end of 5 MB in one paragraph, with word wrap on and off, against a key at the
    // end of 5 MB in ordinary paragraphs.
    // Without the final line break, so that each key goes at the end of a paragraph of text.
    TMessageWindow fiveWrapped(launcher, OrdinaryMessage(5 * megabyte, 1).chopped(1), true);
    TMessageWindow fiveUnwrapped(launcher, fiveWrapped.text, false);
    TMessageWindow fiveOrdinary(
        launcher, OrdinaryMessage(5 * megabyte, 5 * ordinaryParagraphs).chopped(1), true);
    for (TMessageWindow* window : {&fiveWrapped, &fiveUnwrapped, &fiveOrdinary}) {
        window->memo1->setPlainText(window->text);
        if (!window->ready()) {
            std::fprintf(stderr, "The main window or one of the controls driven was not shown\n");
            return 1;
        }
    }
    // The caret goes to the end as a user sends it there, with Ctrl+End.
    const auto keyAtEnd = [](TMessageWindow& window) {
        return Case{[&window] {
                        window.memo1->setFocus();
                        QTest::keyClick(window.memo1, Qt::Key_End, Qt::ControlModifier);
                    },
                    [&window] { QTest::keyClick(window.memo1, 'a'); }};
    };
    const auto [keyWrapped, keyOrdinaryBesideWrapped] =
        Alternate(typingRuns, keyAtEnd(fiveWrapped), keyAtEnd(fiveOrdinary));
    const auto [keyUnwrapped, keyOrdinaryBesideUnwrapped] =
        Alternate(typingRuns, keyAtEnd(fiveUnwrapped), keyAtEnd(fiveOrdinary));

    std::printf("medians, ms:                     paste    baseline   Generate   baseline\n");
    const auto row = [](const char* what, const PasteAndGenerate& r) {
        std::printf("  %-28s %9.1f %9.1f %9.1f %9.1f\n", what, r.paste, r.pasteBaseline, r.generate,
                    r.generateBaseline);
    };
    row("1 MB no spaces / ordinary", wrapped);
    row("same, word wrap off", unwrapped);
    row("1 MB / 300 KB no spaces", growth);
    std::printf("  letter typed at the end of 1 MB without spaces %9.1f  (layout pass %.1f)\n",
                letter, layoutPassBesideLetter);
    std::printf("  pasting 1 MB without spaces                    %9.1f  (layout pass %.1f)\n",
                paste, layoutPassBesidePaste);
    std::printf("  key at the end of one 5 MB paragraph           %9.3f  (5 MB of lines %.3f)\n",
                keyWrapped, keyOrdinaryBesideWrapped);
    std::printf("  same, word wrap off                            %9.3f  (5 MB of lines %.3f)\n\n",
                keyUnwrapped, keyOrdinaryBesideUnwrapped);

    const Goal goals[] = {
        {"paste 1 MB no spaces / ordinary", wrapped.paste / wrapped.pasteBaseline, 2.0},
        {"Generate 1 MB no spaces / ordinary", wrapped.generate / wrapped.generateBaseline, 2.0},
        {"paste, word wrap off / ordinary", unwrapped.paste / unwrapped.pasteBaseline, 2.0},
        {"Generate, word wrap off / ordinary", unwrapped.generate / unwrapped.generateBaseline,
         2.0},
        {"paste 1 MB / 300 KB no spaces", growth.paste / growth.pasteBaseline, 4.0},
        {"Generate 1 MB / 300 KB no spaces", growth.generate / growth.generateBaseline, 4.0},
        {"letter at end of 1 MB no spaces / layout pass", letter / layoutPassBesideLetter, 1.5},
        {"key at end of 5 MB paragraph / 5 MB of lines", keyWrapped / keyOrdinaryBesideWrapped,
         2.0},
        {"same, word wrap off / 5 MB of lines", keyUnwrapped / keyOrdinaryBesideUnwrapped, 2.0},
    };
    for (const Goal& goal : goals)
        PrintGoal(goal);
    std::printf("%-48s %8.2f  (for reference)\n", "paste 1 MB no spaces / layout pass",
                paste / layoutPassBesidePaste);
    return 0;
}
