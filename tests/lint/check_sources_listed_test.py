#!/usr/bin/env python3
"""The listed-sources check on small trees: it finds a file no CMake list names and passes the ways a file is named."""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_sources_listed  # noqa: E402

CASES = [
    # (files with their text, what the check must report)
    ({"app/home/CMakeLists.txt": "set(s Home.cpp)\n", "app/home/Home.cpp": ""}, []),
    ({"app/home/CMakeLists.txt": "set(s cards/Card.cpp)\n", "app/home/cards/Card.cpp": ""}, []),
    ({"app/home/CMakeLists.txt": "set(s Home.cpp)\n", "app/home/Home.cpp": "", "app/home/Stray.cpp": ""},
     ["app/home/Stray.cpp"]),
    ({"app/home/CMakeLists.txt": "set(q HomeView.qml)\n", "app/home/HomeView.qml": "", "app/home/Old.qml": ""},
     ["app/home/Old.qml"]),
    # A name that only ends like a listed one is no listing.
    ({"app/home/CMakeLists.txt": "set(s MyHome.cpp)\n", "app/home/MyHome.cpp": "", "app/home/Home.cpp": ""},
     ["app/home/Home.cpp"]),
    # Named from another directory by its path from the top.
    ({"app/shell/CMakeLists.txt": "target_sources(v PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/Keep.cpp)\n",
      "tests/support/Keep.cpp": ""}, []),
    # A header needs no listing.
    ({"app/home/CMakeLists.txt": "set(s Home.cpp)\n", "app/home/Home.cpp": "", "app/home/Home.h": ""}, []),
]


def main():
    failures = 0
    for files, expected in CASES:
        with tempfile.TemporaryDirectory() as root:
            for path, text in files.items():
                os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as out:
                    out.write(text)
            found = check_sources_listed.unlisted(root)
        if sorted(found) != sorted(expected):
            failures += 1
            print(f"files {sorted(files)}: expected {expected}, found {found}")
    print(f"{len(CASES) - failures} of {len(CASES)} trees judged right")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
