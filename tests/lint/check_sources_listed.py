#!/usr/bin/env python3
"""Every C++ source and QML file of the tree is named in the CMake lists of its directory or one above it: source
lists are explicit, so a file nobody lists would silently not be built (or not be tested)."""
import os
import re
import sys

TOP = ("app", "platform", "shield", "server", "tests", "bench")
# Built or loaded apart from the CMake lists: the fuzzer by scripts/fuzz-links, the galleries from the source tree.
SKIP = ("tests/app/shell/fuzz", "tests/platform/ui/qml")


def cmake_text(root, directory):
    """The CMake files from `directory` up to the top-level directory it lies in."""
    texts = []
    while True:
        for name in ("CMakeLists.txt",):
            path = os.path.join(root, directory, name)
            if os.path.exists(path):
                texts.append(open(path, encoding="utf-8").read())
        if "/" not in directory:
            return "\n".join(texts)
        directory = directory.rsplit("/", 1)[0]


def every_cmake_text(root):
    """All CMake files of the tree, where a file of another directory is named by its path from the top."""
    texts = []
    for top in TOP + ("cmake",):
        for base, _, files in os.walk(os.path.join(root, top)):
            for name in files:
                if name == "CMakeLists.txt" or name.endswith(".cmake"):
                    texts.append(open(os.path.join(base, name), encoding="utf-8").read())
    return "\n".join(texts)


def unlisted(root):
    missing = []
    everywhere = every_cmake_text(root)
    for top in TOP:
        for base, dirs, files in os.walk(os.path.join(root, top)):
            rel = os.path.relpath(base, root)
            if any(rel == s or rel.startswith(s + "/") for s in SKIP):
                dirs[:] = []
                continue
            text = None
            for name in sorted(files):
                if not name.endswith((".cpp", ".qml")):
                    continue
                if text is None:
                    text = cmake_text(root, rel)
                path = os.path.join(rel, name)
                named = re.search(r"(^|[\s/\"(])" + re.escape(name) + r"($|[\s\")])", text, re.M)
                if not named and "${PROJECT_SOURCE_DIR}/" + path not in everywhere:
                    missing.append(path)
    return missing


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    missing = unlisted(root)
    for path in missing:
        print(f"{path}: named in no CMake list of its directory or above it")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
