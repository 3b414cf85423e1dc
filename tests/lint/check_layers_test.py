#!/usr/bin/env python3
"""The layering check finds what it must: an upward include, an upward link, two libraries that link each other,
and a feature directory that uses another; a clean tree passes."""
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layers.py")


def run(files, graph):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as handle:
                handle.write(text)
        graph_file = os.path.join(root, "graph.txt")
        with open(graph_file, "w", encoding="utf-8") as handle:
            for name, directory, links in graph:
                handle.write(f"{name}|{os.path.join(root, directory)}|{','.join(links)}\n")
        result = subprocess.run([sys.executable, CHECK, root, graph_file], capture_output=True, text=True)
        return result.returncode, result.stdout


CLEAN_FILES = {
    "app/foundation/Units.h": '#include "platform/core/Clock.h"\n',
    "app/steps/DataStore.h": '#include "app/settings/Settings.h"\n#include "app/foundation/Units.h"\n',
    "app/home/HomeView.cpp": '#include "app/steps/DataStore.h"\n#include "app/presentation/Card.h"\n',
    "app/shell/main.cpp": '#include "app/home/HomeView.h"\n#include "app/workouts/store/Repository.h"\n',
    "shield/Shield.cpp": '#include "platform/screentime/Shield.h"\n',
}
CLEAN_GRAPH = [
    ("platform_core", "platform/core", ["Qt6::Core"]),
    ("app_foundation", "app/foundation", ["platform_core"]),
    ("app_steps", "app/steps", ["app_foundation", "platform_core"]),
    ("app_shell", "app/shell", ["app_steps"]),
]

CASES = [
    # (name, extra files, graph, expected exit code, expected text)
    ("clean tree", {}, CLEAN_GRAPH, 0, "layers: 0 problem(s)"),
    ("foundation includes settings", {"app/foundation/Day.cpp": '#include "app/settings/Settings.h"\n'},
     CLEAN_GRAPH, 1, "app/foundation/Day.cpp includes app/settings/Settings.h"),
    ("steps includes a workout record", {"app/steps/Coding.h": '  #  include "app/workouts/model/Workout.h"\n'},
     CLEAN_GRAPH, 1, "app/steps may not use app/workouts/model"),
    ("platform includes the app", {"platform/ui/Colors.cpp": '#include "app/settings/Settings.h"\n'},
     CLEAN_GRAPH, 1, "platform may not use app/settings"),
    ("one feature uses another", {"app/home/Card.cpp": '#include "app/activity/Row.h"\n'},
     CLEAN_GRAPH, 1, "app/home may not use app/activity"),
    ("the history uses the home tab", {"app/history/Grid.cpp": '#include "app/home/Card.h"\n'},
     CLEAN_GRAPH, 1, "app/history may not use app/home"),
    ("the shield uses the app's settings", {"shield/Goal.cpp": '#include "app/settings/Settings.h"\n'},
     CLEAN_GRAPH, 1, "shield may not use app/settings"),
    ("a library links a higher one", {},
     CLEAN_GRAPH + [("app_settings", "app/settings", ["app_steps"])], 1, "app_settings links app_steps"),
    ("two libraries link each other", {},
     CLEAN_GRAPH[:2] + [("app_steps", "app/steps", ["app_foundation", "app_steps_extra"]),
                        ("app_steps_extra", "app/steps", ["app_steps"])],
     1, "libraries link each other: app_steps -> app_steps_extra -> app_steps"),
]


def main():
    failures = 0
    for name, extra, graph, expected_code, expected_text in CASES:
        code, output = run({**CLEAN_FILES, **extra}, graph)
        if code != expected_code or expected_text not in output:
            failures += 1
            print(f"FAIL {name}: exit {code}, output:\n{output}")
    print(f"{len(CASES) - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
