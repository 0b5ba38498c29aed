// Where typing in one long paragraph stops feeling immediate: a key typed at the end and in the
// middle of one paragraph of sentences in the main window's message editor, word wrap on, for
// paragraphs of 5,000 to 150,000 characters, and Down pressed in its middle, alone and followed by
// what a screen reader asks then, beside a key typed into a one-line message. A key costs a layout
// of its whole paragraph, so its time grows with the paragraph; the longest paragraph whose keys
// and moves stay under `immediate` is where pasting starts to ask. Run by
// scripts/with-accessibility, it measures them with the accessibility bridge on, as a screen
// reader's user has it.

#include "EditorBench.h"

#include "LongParagraphs.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QPlainTextEdit>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

// A key answered within this time feels immediate; past it the typing visibly lags.
constexpr double immediate = 50.0;

// What a screen reader asks when the caret moves: where it is, the row it is on and the box of
// the character there.
void readCaretAsAScreenReaderDoes(QPlainTextEdit* editor)
{
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(editor)->textInterface();
    const int caret = text->cursorPosition();
    int start = 0;
    int end = 0;
    text->textAtOffset(caret, QAccessible::LineBoundary, &start, &end);
    text->characterRect(caret);
}

} // namespace

int main(int argc, char** argv)
{
    TBenchApplication app(argc, argv);
    TIdleShellLauncher launcher;
    TWindow window(launcher);
    TWindow oneLine(launcher);
    if (!window.ready() || !oneLine.ready()) {
        std::fprintf(stderr, "The main window or one of the controls driven was not shown\n");
        return 1;
    }
    oneLine.memo1->setPlainText(QStringLiteral("Save your changes?"));
    const int runs = 11;
    const auto keyAt = [](TWindow& at, bool middle, Qt::Key key = Qt::Key_A, bool read = false) {
        return Case{[&at, middle] {
                        at.memo1->setFocus();
                        QTest::keyClick(at.memo1, Qt::Key_End, Qt::ControlModifier);
                        if (middle) {
                            QTextCursor caret = at.memo1->textCursor();
                            caret.setPosition(caret.position() / 2);
                            at.memo1->setTextCursor(caret);
                        }
                    },
                    [&at, key, read] {
                        QTest::keyClick(at.memo1, key);
                        if (read)
                            readCaretAsAScreenReaderDoes(at.memo1);
                    }};
    };

    std::printf("accessibility bridge: %s\n", QAccessible::isActive() ? "on" : "off");
    std::printf("medians of %d keys, ms; a key in a one-line message beside each\n", runs);
    std::printf("%12s %10s %10s %10s %10s %10s\n", "characters", "at end", "in middle", "Down",
                "Down, read", "one line");
    int longestImmediate = 0;
    bool immediateSoFar = true;
    for (const int length :
         {5'000, 10'000, 20'000, 30'000, 40'000, 50'000, 75'000, 100'000, 150'000}) {
        window.memo1->setPlainText(OrdinaryMessage(length + 1, 1).chopped(1));
        const auto [atEnd, oneLineBesideEnd] =
            Alternate(runs, keyAt(window, false), keyAt(oneLine, false));
        const auto [inMiddle, oneLineBesideMiddle] =
            Alternate(runs, keyAt(window, true), keyAt(oneLine, false));
        const auto [down, oneLineBesideDown] =
            Alternate(runs, keyAt(window, true, Qt::Key_Down), keyAt(oneLine, false));
        const auto [downRead, oneLineBesideRead] =
            Alternate(runs, keyAt(window, true, Qt::Key_Down, true), keyAt(oneLine, false));
        std::printf("%12d %10.2f %10.2f %10.2f %10.2f %10.3f\n", length, atEnd, inMiddle, down,
                    downRead,
                    std::max({oneLineBesideEnd, oneLineBesideMiddle, oneLineBesideDown,
                              oneLineBesideRead}));
        immediateSoFar = immediateSoFar && std::max({atEnd, inMiddle, down, downRead}) <= immediate;
        if (immediateSoFar)
            longestImmediate = length;
    }
    std::printf(
        "\nlongest paragraph measured whose keys and moves took at most %.0f ms: %d characters\n",
        immediate, longestImmediate);
    std::printf("a paste or drop asks before a paragraph longer than %lld characters\n",
                static_cast<long long>(LongestQuietParagraph));
    return 0;
}
