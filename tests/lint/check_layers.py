#!/usr/bin/env python3
"""Dependencies run one way: a directory includes and links only directories of lower layers, and no two
libraries link each other (directly or around a longer cycle).

Usage: check_layers.py SOURCE_DIR LINK_GRAPH_FILE
"""
import os
import re
import sys

# The layers of app/, lowest first. A feature directory that is not listed sits between presentation and shell:
# it may use every listed layer below shell, but no other feature directory. The history is a screen of the
# home tab, so it sits below the features. The coach is a feature: the workout detail screen reaches it only
# through the interface the composition root hands over.
APP_LAYERS = ["foundation", "settings", "steps", "workouts/model", "workouts/store", "workouts/search",
              "notifications", "location", "presentation", "history"]
FEATURE_RANK = 100
SHELL_RANK = 200
INCLUDE = re.compile(r'^\s*#\s*include\s+"((?:app|platform|shield)/[^"]+)"', re.M)


def layer_of(path):
    """(rank, name) of a repository path's directory, or None outside platform/, app/ and shield/."""
    parts = path.split("/")
    if parts[0] == "platform":
        return (0, "platform")
    if parts[0] == "shield":
        return (SHELL_RANK + 1, "shield")
    if parts[0] != "app" or len(parts) < 3:
        return None
    rest = "/".join(parts[1:-1])
    for rank, name in enumerate(APP_LAYERS, start=1):
        if rest == name or rest.startswith(name + "/"):
            return (rank, "app/" + name)
    if parts[1] == "shell":
        return (SHELL_RANK, "app/shell")
    return (FEATURE_RANK, "app/" + parts[1])


def allowed(source, target):
    if source[1] == target[1]:
        return True
    if source[1] == "shield":  # the extension stands on the platform and the app's foundation only
        return target[1] == "platform" or target[1] == "app/foundation"
    if target[1] == "shield":
        return False
    if source[0] == FEATURE_RANK and target[0] == FEATURE_RANK:
        return False
    return target[0] < source[0]


def include_violations(source_dir):
    found = []
    for top in ("platform", "app", "shield"):
        for root, _, files in os.walk(os.path.join(source_dir, top)):
            for name in files:
                if not name.endswith((".h", ".cpp")):
                    continue
                full = os.path.join(root, name)
                rel = os.path.relpath(full, source_dir)
                source = layer_of(rel)
                with open(full, encoding="utf-8") as handle:
                    text = handle.read()
                for included in INCLUDE.findall(text):
                    target = layer_of(included)
                    if source and target and not allowed(source, target):
                        found.append(f"{rel} includes {included} ({source[1]} may not use {target[1]})")
    return found


def link_violations(source_dir, graph_file):
    libraries = {}
    with open(graph_file, encoding="utf-8") as handle:
        for line in handle:
            line = line.strip()
            if not line:
                continue
            name, directory, links = line.split("|")
            libraries[name] = (os.path.relpath(directory, source_dir), [l for l in links.split(",") if l])
    found = []
    for name, (directory, links) in libraries.items():
        source = layer_of(directory + "/x")
        for link in links:
            if link in libraries:
                target = layer_of(libraries[link][0] + "/x")
                if source and target and not allowed(source, target):
                    found.append(f"{name} links {link} ({source[1]} may not use {target[1]})")
    # Cycles among our libraries, by depth-first search.
    state = {}
    stack = []

    def visit(name):
        state[name] = "open"
        stack.append(name)
        for link in libraries[name][1]:
            if link not in libraries:
                continue
            if state.get(link) == "open":
                cycle = stack[stack.index(link):] + [link]
                found.append("libraries link each other: " + " -> ".join(cycle))
            elif link not in state:
                visit(link)
        stack.pop()
        state[name] = "done"

    for name in sorted(libraries):
        if name not in state:
            visit(name)
    return found


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    source_dir, graph_file = sys.argv[1], sys.argv[2]
    problems = include_violations(source_dir) + link_violations(source_dir, graph_file)
    for problem in problems:
        print(problem)
    print(f"layers: {len(problems)} problem(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
