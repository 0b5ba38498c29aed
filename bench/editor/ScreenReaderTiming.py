"""What a caret move costs a screen reader's user: the program started with its accessibility
bridge on, a screen reader's questions over AT-SPI timed from the client side. Each round moves the
caret in the message editor and asks what a screen reader asks then (the caret's offset, its row's
text, its character's box), in one paragraph of sentences of each length and, as the baseline, in
a one-line message, alternately.

    scripts/with-accessibility /usr/bin/python3 bench/editor/ScreenReaderTiming.py build/src/Brevane
"""

import os
import statistics
import sys
import time

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "support"))
from accessible_views import running, text_view  # noqa: E402

ROUNDS = 21
SENTENCES = "Delete the user's file now? It can't be undone, so keep a copy first. "


def round_trip(text, offset):
    start = time.perf_counter()
    text.setCaretOffset(offset)
    caret = text.caretOffset
    text.getTextAtOffset(caret, pyatspi.TEXT_BOUNDARY_LINE_START)
    text.getCharacterExtents(caret, pyatspi.DESKTOP_COORDS)
    return (time.perf_counter() - start) * 1000


def main():
    with running(sys.argv[1:]):
        editor = text_view("Message")
        text = editor.queryText()
        print(f"medians of {ROUNDS} caret moves, each with a screen reader's questions, ms")
        print(f"{'characters':>12} {'paragraph':>10} {'one line':>10} {'ratio':>8}")
        for length in (10_000, 50_000, 150_000):
            paragraph, line = [], []
            for k in range(ROUNDS):
                editor.queryEditableText().setTextContents(
                    (SENTENCES * (length // len(SENTENCES) + 1))[:length])
                paragraph.append(round_trip(text, length // 2 + 60 * k))
                editor.queryEditableText().setTextContents("Save your changes?")
                line.append(round_trip(text, k % 18))
            p, o = statistics.median(paragraph), statistics.median(line)
            print(f"{length:>12,} {p:>10.2f} {o:>10.2f} {p / o:>8.2f}")


main()
