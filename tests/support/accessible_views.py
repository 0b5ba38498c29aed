"""The program as a screen reader meets it over AT-SPI: started with settings of its own, and its
text views found by their accessible names. Run under scripts/with-accessibility."""

import contextlib
import os
import subprocess
import sys
import tempfile
import time

import pyatspi


@contextlib.contextmanager
def running(command):
    """The program, running with a settings folder of the run's own, so that no user's settings
    change what it shows."""
    with tempfile.TemporaryDirectory() as settings:
        program = subprocess.Popen(command, env=dict(os.environ, XDG_CONFIG_HOME=settings))
        try:
            yield program
        finally:
            program.terminate()
            program.wait()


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


def text_view(name):
    """Brevane's text view called name, once the program has shown its window."""
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        for application in pyatspi.Registry.getDesktop(0):
            if application is not None and application.name == "Brevane":
                found = find(application, name, pyatspi.ROLE_TEXT)
                if found:
                    return found
        time.sleep(0.1)
    sys.exit(f"no text view '{name}' of Brevane came up on the accessibility bus")
