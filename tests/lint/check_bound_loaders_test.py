#!/usr/bin/env python3
"""The bound-loader check on small files: it finds a Loader that makes a component of its bound file, and passes
the forms Qt 6.4 allows."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_bound_loaders  # noqa: E402

BOUND = "pragma ComponentBehavior: Bound\nimport QtQuick\n"
CASES = [
    # (the file's text, how many faults the check must report)
    (BOUND + "Item {\n  Loader {\n    sourceComponent: Rectangle { color: \"red\" }\n  }\n}\n", 1),
    # In a Popup's content, as the re-sync cover had it.
    (BOUND + "Item {\n  Popup {\n    contentItem: Loader {\n      active: true\n"
             "      sourceComponent: SyncProgressView {\n        isStepsDone: true\n      }\n    }\n  }\n}\n", 1),
    # The id of a Component of the file, also inside a condition.
    (BOUND + "Item {\n  Component { id: card; Rectangle {} }\n  Loader { sourceComponent: card }\n}\n", 1),
    (BOUND + "Item {\n  Component { id: small; Rectangle {} }\n  Component { id: large; Rectangle {} }\n"
             "  Loader { sourceComponent: root.wide ? large : small }\n}\n", 1),
    # A loader type of the file's own is a Loader too.
    (BOUND + "Item {\n  component KeptLoader: Loader {}\n  KeptLoader { sourceComponent: Text {} }\n}\n", 1),
    # Allowed: the screen loader, a component handed in, an address, a file without the pragma.
    (BOUND + "Item {\n  ScreenLoader { sourceComponent: SyncProgressView {} }\n}\n", 0),
    (BOUND + "Item {\n  id: root\n  property Component content\n  Loader { sourceComponent: root.content }\n}\n", 0),
    (BOUND + "Item {\n  Loader { source: \"Other.qml\" }\n}\n", 0),
    ("import QtQuick\nItem {\n  Loader { sourceComponent: Rectangle {} }\n}\n", 0),
    # Words in comments and strings are no code.
    (BOUND + "Item {\n  // Loader { sourceComponent: Rectangle {} }\n"
             "  property string note: \"sourceComponent: Rectangle {\"\n}\n", 0),
    # A handler's code block is no object, and its names are no components.
    (BOUND + "Item {\n  Component { id: card; Rectangle {} }\n"
             "  Loader { id: l; onLoaded: { console.log(card) } }\n}\n", 0),
]


def main():
    failures = 0
    for text, expected in CASES:
        found = check_bound_loaders.faults_in("View.qml", text)
        if len(found) != expected:
            failures += 1
            print(f"expected {expected} fault(s), found {found} in:\n{text}")
    print(f"{len(CASES) - failures} of {len(CASES)} files judged right")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
