"""What a screen reader reads from the running program's message editor and code view over
AT-SPI: offsets that count characters (an emoji is one), and each character's box where it is
drawn once the view has scrolled to the end.

    scripts/with-accessibility /usr/bin/python3 tests/window/ScreenReaderSession.py \
        build/src/Brevane
"""

import os
import sys

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from accessible_views import running, text_view  # noqa: E402

TEXT = "Save \U0001F600?\n" + "\u05DE\u05D7\u05D5\u05E7 the file \u0627\u0644\u0645\u0644\u0641 now?\n" * 120


def inside(box, area):
    x, y, width, height = box
    return (area.x <= x and x + width <= area.x + area.width and area.y <= y
            and y + height <= area.y + area.height)


failures = []


def expect(condition, what):
    if not condition:
        failures.append(what)


with running(sys.argv[1:]):
    for name in ("Message", "Code"):
        editor = text_view(name)
        editor.queryEditableText().setTextContents(TEXT)
        text = editor.queryText()
        expect(text.characterCount == len(TEXT),
               f"{name}: {text.characterCount} characters, not {len(TEXT)}")
        expect(text.getText(0, -1) == TEXT, f"{name}: the text read back differs")
        expect(text.getTextAtOffset(5, pyatspi.TEXT_BOUNDARY_CHAR)[0] == "\U0001F600",
               f"{name}: the character at offset 5 is not the emoji")

        last = len(TEXT) - 2  # the last question mark
        text.setCaretOffset(last)
        expect(text.caretOffset == last, f"{name}: the caret is at {text.caretOffset}, not {last}")
        area = editor.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        box = text.getCharacterExtents(last, pyatspi.DESKTOP_COORDS)
        expect(inside(box, area),
               f"{name}: the caret's character at {box}, outside the view {area}")
        first = text.getCharacterExtents(0, pyatspi.DESKTOP_COORDS)
        expect(first[1] < area.y, f"{name}: the first character at {first}, scrolled out of view, "
                                  f"is not above the view {area}")
        x, y, width, height = box
        hit = text.getOffsetAtPoint(x + width // 2, y + height // 2, pyatspi.DESKTOP_COORDS)
        expect(hit == last, f"{name}: the point in the middle of character {last} is {hit}")

for failure in failures:
    print(failure, file=sys.stderr)
if not failures:
    print(f"both views: {len(TEXT)} characters, boxes where drawn")
sys.exit(1 if failures else 0)
