"""What a screen reader reads from the running program's message editor and code view over
AT-SPI: offsets that count characters (an emoji is one), and each character's box where it is
drawn once the view has scrolled to the end."""

import sys
import time

import pyatspi

TEXT = "Save \U0001F600?\n" + "\u05DE\u05D7\u05D5\u05E7 the file \u0627\u0644\u0645\u0644\u0641 now?\n" * 120


def find(accessible, name, role):
    if accessible is None:
        return None
    if accessible.name == name and accessible.getRole() == role:
        return accessible
    for i in range(accessible.childCount):
        found = find(accessible.getChildAtIndex(i), name, role)
        if found:
            return found
    return None


def view(name):
    """The program's text view called name, once the program has shown its window."""
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        for application in pyatspi.Registry.getDesktop(0):
            if application is not None and application.name == "Brevane":
                found = find(application, name, pyatspi.ROLE_TEXT)
                if found:
                    return found
        time.sleep(0.1)
    sys.exit(f"no text view '{name}' of Brevane came up on the accessibility bus")


def inside(box, area):
    x, y, width, height = box
    return (area.x <= x and x + width <= area.x + area.width and area.y <= y
            and y + height <= area.y + area.height)


failures = []


def expect(condition, what):
    if not condition:
        failures.append(what)


for name in ("Message", "Code"):
    editor = view(name)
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
    expect(inside(box, area), f"{name}: the caret's character at {box}, outside the view {area}")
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
