#!/usr/bin/env python3
"""Dependencies run one way: a directory includes, links and imports (QML) only directories of lower layers, no
feature directory of the app uses another, and no two libraries link each other (directly or around a longer
cycle).

Usage: check_layers.py SOURCE_DIR LINK_GRAPH_FILE [--allow-temporarily SOURCE=TARGET ...]
"""
import os
import re
import sys

# The shared layers of app/, lowest first. Every other directory of app/ is a feature: it may use all of these
# (and the platform), but no other feature. The shell, above them all, puts the features together.
APP_LAYERS = ["foundation", "settings", "steps", "workouts/model", "workouts/store", "workouts/search",
              "notifications", "location", "presentation"]
FEATURE_RANK = 100
SHELL_RANK = 200

# The layers of platform/, lowest first. A directory uses only directories of lower layers, never one beside it,
# so the platform has no cycle; a new directory takes its place here before it may be used.
PLATFORM_LAYERS = [
    ["core"],
    ["defaults", "intents", "searchindex"],
    ["analytics", "imagecache", "language", "lm", "location", "notifications", "tasks", "ui", "watch", "weather"],
    ["activities", "backend", "health", "maps", "photos", "reminders", "screentime", "widgets"],
]

# The server stands on its own: the schema and its runner at the bottom, the gateway above them, the command-line
# tool on top. It shares only platform/core's plain helpers with the app, and nothing of the app reaches it (the
# app talks to it over HTTP).
SERVER_LAYERS = ["sql", "gateway", "tool"]
SERVER_MAY_USE_PLATFORM = {"platform/core"}

# The shield extension stands on the platform and the app's foundation only.
SHIELD_MAY_USE_APP = {"app/foundation"}

TOPS = ("app", "platform", "shield", "server")
INCLUDE = re.compile(r'^\s*#\s*include\s*["<]((?:app|platform|shield|server)/[^">]+)[">]', re.M)
QML_IMPORT = re.compile(r"^\s*import\s+(Vexlo(?:\.\w+)+)", re.M)
QML_ADDRESS = re.compile(r"qrc:/qt/qml/(Vexlo(?:/\w+)+)/\w+\.qml")
QML_MODULE = re.compile(r"\b(?:vexlo_qml_module|qt_add_qml_module)\s*\(([^)]*)\)", re.S)
QML_MODULE_USES = {"IMPORTS", "OPTIONAL_IMPORTS", "DEFAULT_IMPORTS", "DEPENDENCIES"}


class Unit:
    """A directory that the rules treat as one: an app layer or feature, a platform service, a server part."""

    def __init__(self, top, name, rank):
        self.top, self.name, self.rank = top, name, rank


def unit_of(path):
    """The unit of a repository path (of a file), or None outside the checked tree."""
    parts = path.split("/")
    top = parts[0]
    if top == "shield":
        return Unit("shield", "shield", 0)
    if top not in TOPS or len(parts) < 3:
        return None
    if top == "platform":
        rank = next((rank for rank, names in enumerate(PLATFORM_LAYERS) if parts[1] in names), None)
        return Unit("platform", "platform/" + parts[1], rank)
    if top == "server":
        rank = SERVER_LAYERS.index(parts[1]) if parts[1] in SERVER_LAYERS else None
        return Unit("server", "server/" + parts[1], rank)
    rest = "/".join(parts[1:-1])
    for rank, name in enumerate(APP_LAYERS, start=1):
        if rest == name or rest.startswith(name + "/"):
            return Unit("app", "app/" + name, rank)
    if parts[1] == "shell":
        return Unit("app", "app/shell", SHELL_RANK)
    return Unit("app", "app/" + parts[1], FEATURE_RANK)


def unit_of_directory(directory):
    return unit_of(directory.rstrip("/") + "/x")


def refusal(source, target):
    """Why `source` may not use `target`, or None when it may."""
    if source.name == target.name:
        return None
    if source.top == "app":
        if target.top == "platform":
            return None
        if target.top != "app":
            return "the app reaches the " + target.top + " only through the platform"
        if source.rank == FEATURE_RANK and target.rank == FEATURE_RANK:
            return "no feature uses another; what two share belongs in app/presentation"
        return None if target.rank < source.rank else "a lower layer never uses a higher one"
    if source.top == "platform":
        if target.top != "platform":
            return "the platform uses nothing of the app, the shield or the server"
        if source.rank is None or target.rank is None:
            return None  # reported once as a directory without a layer
        if source.rank == target.rank:
            return "platform directories of one layer do not use each other"
        return None if target.rank < source.rank else "a lower layer never uses a higher one"
    if source.top == "shield":
        if target.top == "platform" or target.name in SHIELD_MAY_USE_APP:
            return None
        return "the shield uses only the platform and app/foundation"
    # The server.
    if target.top == "server":
        if source.rank is None or target.rank is None:
            return None
        return None if target.rank < source.rank else "a lower layer never uses a higher one"
    if target.name in SERVER_MAY_USE_PLATFORM:
        return None
    return "the server uses only platform/core outside server/"


class Checker:
    def __init__(self, source_dir, allowances):
        self.source_dir = source_dir
        # (source name, target name) -> whether something used it.
        self.allowances = {pair: False for pair in allowances}
        self.problems = []

    def check(self, where, verb, what, source, target):
        if not source or not target:
            return
        reason = refusal(source, target)
        if reason is None:
            return
        pair = (source.name, target.name)
        if pair in self.allowances:
            self.allowances[pair] = True
            return
        self.problems.append(f"{where} {verb} {what} ({source.name} may not use {target.name}: {reason})")

    def files(self, suffixes):
        for top in TOPS:
            for root, dirs, names in os.walk(os.path.join(self.source_dir, top)):
                dirs.sort()
                for name in sorted(names):
                    if name.endswith(suffixes):
                        full = os.path.join(root, name)
                        with open(full, encoding="utf-8") as handle:
                            yield os.path.relpath(full, self.source_dir), handle.read()

    def unlayered_directories(self):
        for top, layers in (("platform", [n for names in PLATFORM_LAYERS for n in names]), ("server", SERVER_LAYERS)):
            base = os.path.join(self.source_dir, top)
            if not os.path.isdir(base):
                continue
            for name in sorted(os.listdir(base)):
                if os.path.isdir(os.path.join(base, name)) and name not in layers:
                    self.problems.append(f"{top}/{name} has no layer: give it one in check_layers.py")

    def includes(self):
        for rel, text in self.files((".h", ".cpp")):
            for included in INCLUDE.findall(text):
                self.check(rel, "includes", included, unit_of(rel), unit_of(included))

    def qml(self):
        # Each module's URI names the directory whose CMakeLists.txt makes it.
        modules = {}
        calls = []
        for rel, text in self.files(("CMakeLists.txt",)):
            text = re.sub(r"#[^\n]*", "", text)
            for call in QML_MODULE.finditer(text):
                tokens = call.group(1).split()
                uses = []
                keyword = None
                for token in tokens:
                    if re.fullmatch(r"[A-Z_]+", token):
                        keyword = token
                    elif keyword == "URI":
                        modules[token] = unit_of(rel)
                    elif keyword in QML_MODULE_USES:
                        uses.append(token.split("/")[0])
                calls.append((rel, uses))
        for rel, uses in calls:
            for uri in uses:
                self.check(rel, "imports QML module", uri, unit_of(rel), modules.get(uri))
        for rel, text in self.files((".qml",)):
            for uri in QML_IMPORT.findall(text):
                self.check(rel, "imports", uri, unit_of(rel), modules.get(uri))
        for rel, text in self.files((".qml", ".h", ".cpp")):
            for path in QML_ADDRESS.findall(text):
                uri = path.replace("/", ".")
                self.check(rel, "loads a view of", uri, unit_of(rel), modules.get(uri))

    def links(self, graph_file):
        libraries = {}
        with open(graph_file, encoding="utf-8") as handle:
            for line in handle:
                line = line.strip()
                if not line:
                    continue
                name, directory, links = line.split("|")
                libraries[name] = (os.path.relpath(directory, self.source_dir), [l for l in links.split(",") if l])
        for name, (directory, links) in libraries.items():
            for link in links:
                if link in libraries:
                    self.check(name, "links", link, unit_of_directory(directory),
                               unit_of_directory(libraries[link][0]))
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
                    self.problems.append("libraries link each other: " + " -> ".join(cycle))
                elif link not in state:
                    visit(link)
            stack.pop()
            state[name] = "done"

        for name in sorted(libraries):
            if name not in state:
                visit(name)

    def stale_allowances(self):
        for (source, target), used in self.allowances.items():
            if not used:
                self.problems.append(f"the allowance {source}={target} is no longer needed: remove it")


def parse_arguments(arguments):
    positional = []
    allowances = []
    it = iter(arguments)
    for argument in it:
        if argument == "--allow-temporarily":
            source, _, target = next(it, "").partition("=")
            if not source or not target:
                return None
            allowances.append((source, target))
        else:
            positional.append(argument)
    if len(positional) != 2:
        return None
    return positional[0], positional[1], allowances


def main():
    parsed = parse_arguments(sys.argv[1:])
    if parsed is None:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    source_dir, graph_file, allowances = parsed
    checker = Checker(source_dir, allowances)
    checker.unlayered_directories()
    checker.includes()
    checker.qml()
    checker.links(graph_file)
    checker.stale_allowances()
    for problem in checker.problems:
        print(problem)
    print(f"layers: {len(checker.problems)} problem(s)")
    return 1 if checker.problems else 0


if __name__ == "__main__":
    sys.exit(main())
