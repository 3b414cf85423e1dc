#!/usr/bin/env python3
"""Qt 6.4's Loader refuses to make a component of a file with `pragma ComponentBehavior: Bound` ("Cannot
instantiate bound component outside its creation context"): the screen stays empty, with only a warning to say
so. In such a file a Loader (or a type of its own built on one) may not take a component declared there, neither
an object written in place (`sourceComponent: SyncProgressView { ... }`) nor the id of a `Component { ... }` of the
file. ScreenLoader makes its screens with createObject, which Qt allows. A component handed in from another file
(`sourceComponent: root.content`) is that file's to check. Usage: check_bound_loaders.py SOURCE_DIR"""
import os
import re
import sys

BOUND = re.compile(r"^\s*pragma\s+ComponentBehavior\s*:\s*Bound\b", re.M)
ALLOWED = {"ScreenLoader"}
TREES = ("app", "platform", "shield")


def strip_comments_and_strings(text):
    """The text with comments and string contents blanked out, line breaks kept, so braces and offsets stay."""
    out = []
    i = 0
    while i < len(text):
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = len(text) if end < 0 else end
            out.append(" " * (end - i))
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = len(text) if end < 0 else end + 2
            out.append("".join(ch if ch == "\n" else " " for ch in text[i:end]))
            i = end
        elif c in "\"'`":
            j = i + 1
            while j < len(text) and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(c + " " * (min(j, len(text)) - i - 1) + (c if j < len(text) else ""))
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def objects(text):
    """Each QML object block as (type name, start offset of its body, end offset); JavaScript blocks are left out."""
    found = []
    stack = []
    for match in re.finditer(r"[{}]", text):
        if match.group() == "{":
            before = text[:match.start()].rstrip()
            name = re.search(r"([A-Za-z_][\w.]*)$", before)
            # `Type {` opens an object; `:{`, `) {`, `=> {`, `function f() {` and the like open code.
            is_object = name is not None and name.group(1)[0].isupper() and not re.search(
                r"(function\s+\w*|\bnew|=>|return)\s*" + re.escape(name.group(1)) + "$", before)
            stack.append((name.group(1) if is_object else None, match.end()))
        elif stack:
            kind, start = stack.pop()
            if kind:
                found.append((kind, start, match.start()))
    return found


def own_body(text, start, end, blocks):
    """The body of one object without the bodies of the objects inside it."""
    inner = sorted((s, e) for _, s, e in blocks if start < s and e < end)
    parts, at = [], start
    for s, e in inner:
        if s < at:
            continue
        parts.append(text[at:s])
        at = e
    parts.append(text[at:end])
    return "".join(parts)


def faults_in(path, text):
    if not BOUND.search(text):
        return []
    clean = strip_comments_and_strings(text)
    blocks = objects(clean)
    component_ids = set()
    for kind, start, end in blocks:
        if kind == "Component":
            own = re.search(r"\bid\s*:\s*(\w+)", own_body(clean, start, end, blocks))
            if own:
                component_ids.add(own.group(1))
    faults = []
    for kind, start, end in blocks:
        if kind in ALLOWED:
            continue
        body = own_body(clean, start, end, blocks)
        for match in re.finditer(r"\bsourceComponent\s*:\s*", body):
            value = body[match.end():]
            line = text.count("\n", 0, start) + body[:match.start()].count("\n") + 1
            first = re.match(r"([A-Za-z_][\w.]*)\s*(\{)?", value)
            if first and first.group(2) and first.group(1)[0].isupper():
                faults.append(f"{path}:{line}: {kind} makes {first.group(1)}, declared in this bound file")
                continue
            expression = value.split("\n", 1)[0]
            named = [name for name in re.findall(r"(?<![\w.])([a-z_]\w*)(?![\w(])", expression)
                     if name in component_ids]
            if named:
                faults.append(f"{path}:{line}: {kind} makes the Component {named[0]} of this bound file")
    return faults


def bound_loader_faults(source_dir):
    faults = []
    for tree in TREES:
        for folder, _, files in os.walk(os.path.join(source_dir, tree)):
            for name in sorted(files):
                if name.endswith(".qml"):
                    path = os.path.join(folder, name)
                    with open(path, encoding="utf-8") as qml:
                        faults += faults_in(os.path.relpath(path, source_dir), qml.read())
    return faults


def main():
    faults = bound_loader_faults(sys.argv[1])
    for fault in faults:
        print(fault)
    if faults:
        print("Qt 6.4's Loader refuses these: use ScreenLoader, or declare the component in a file without "
              "`pragma ComponentBehavior: Bound`.")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
