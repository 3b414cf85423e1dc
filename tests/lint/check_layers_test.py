#!/usr/bin/env python3
"""The layering check finds what it must, each in a small broken tree of its own: an upward include, link or QML
import; a feature that uses another by include, link, QML import or a view's address; a platform directory that
uses one beside it or above it, or that has no layer; platform libraries that link each other; the server reaching
into the app or the platform's services; a temporary allowance that is no longer needed. A clean tree passes."""
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layers.py")


def run(files, graph, arguments):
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
        result = subprocess.run([sys.executable, CHECK, root, graph_file] + arguments, capture_output=True,
                                text=True)
        return result.returncode, result.stdout + result.stderr


def include(*paths):
    return "".join(f'#include "{path}"\n' for path in paths)


def qml_module(target, uri, *uses):
    # A comment inside the call names a module that it does not use.
    return (f"vexlo_qml_module({target}\n    URI {uri}\n    QML_FILES ${{qml_files}}\n"
            f"    IMPORTS {' '.join(uses)}  # not Vexlo.Shell\n    DEPENDENCIES QtQuick {' '.join(uses)})\n")


CLEAN_FILES = {
    "platform/core/Clock.h": "#include <QDateTime>\n",
    "platform/core/CommandLine.h": "",
    "platform/defaults/Suite.h": include("platform/core/Clock.h"),
    "platform/ui/Colors.h": include("platform/core/Clock.h", "platform/defaults/Suite.h"),
    "platform/ui/CMakeLists.txt": "vexlo_qml_module(platform_ui URI Vexlo.UI QML_FILES Symbol.qml)\n",
    "platform/ui/Symbol.qml": "import QtQuick\n",
    "platform/maps/MapItem.h": include("platform/ui/Colors.h"),
    "platform/maps/CMakeLists.txt": qml_module("platform_maps", "Vexlo.Maps", "Vexlo.UI"),
    "platform/maps/MapView.qml": "import QtQuick\nimport Vexlo.UI\n",
    "platform/screentime/Shield.h": include("platform/core/Clock.h"),
    "app/foundation/Units.h": include("platform/core/Clock.h"),
    "app/steps/DataStore.h": include("app/settings/Settings.h", "app/foundation/Units.h"),
    "app/presentation/CMakeLists.txt": qml_module("app_presentation", "Vexlo.Presentation", "Vexlo.UI"),
    "app/presentation/DayRow.qml": "import Vexlo.UI\nimport Vexlo.Presentation\n",
    "app/home/HomeView.cpp": include("app/steps/DataStore.h", "app/presentation/Card.h", "platform/maps/MapItem.h"),
    "app/home/CMakeLists.txt": qml_module("app_home", "Vexlo.Home", "Vexlo.UI", "Vexlo.Presentation"),
    "app/home/HomeView.qml": "import QtQuick\nimport Vexlo.Presentation\nimport Vexlo.Home\n",
    "app/coach/chat/Chat.h": include("app/workouts/model/Workout.h", "app/notifications/Content.h"),
    "app/coach/views/CMakeLists.txt": qml_module("app_coach_views", "Vexlo.Coach", "Vexlo.UI"),
    "app/coach/views/ChatView.qml": "import Vexlo.Coach\n",
    "app/activity/CMakeLists.txt": qml_module("app_activity", "Vexlo.Activity", "Vexlo.Maps", "Vexlo.Presentation"),
    "app/activity/ActivityView.qml": "import Vexlo.Maps\nimport Vexlo.Presentation\n",
    "app/shell/main.cpp": include("app/home/HomeView.h", "app/coach/chat/Chat.h", "app/workouts/store/Repository.h"),
    "app/shell/CMakeLists.txt": qml_module("app_shell", "Vexlo.Shell", "Vexlo.Home", "Vexlo.Activity"),
    "app/shell/Root.qml": 'import Vexlo.Home\nLoader { source: "qrc:/qt/qml/Vexlo/Activity/ActivityView.qml" }\n',
    "shield/Shield.cpp": include("platform/screentime/Shield.h", "app/foundation/Units.h"),
    "server/sql/Migrations.h": "#include <QString>\n",
    "server/gateway/Gateway.cpp": include("server/sql/Migrations.h"),
    "server/tool/main.cpp": include("server/gateway/Gateway.h", "server/sql/Migrations.h",
                                    "platform/core/CommandLine.h"),
}
CLEAN_GRAPH = [
    ("platform_core", "platform/core", ["Qt6::Core"]),
    ("platform_defaults", "platform/defaults", ["platform_core"]),
    ("platform_ui", "platform/ui", ["platform_core", "platform_defaults"]),
    ("platform_maps", "platform/maps", ["platform_ui", "platform_core"]),
    ("app_foundation", "app/foundation", ["platform_core"]),
    ("app_steps", "app/steps", ["app_foundation", "platform_core"]),
    ("app_home", "app/home", ["app_steps", "platform_maps"]),
    ("app_activity", "app/activity", ["app_steps"]),
    ("app_shell", "app/shell", ["app_home", "app_activity"]),
    ("server_sql", "server/sql", ["Qt6::Core"]),
    ("server_gateway", "server/gateway", ["server_sql"]),
    ("server_seed_demo", "server/tool", ["server_sql", "platform_core"]),
]


def graph_with(*extra):
    """The clean graph with libraries added or replaced by name."""
    replaced = {name for name, _, _ in extra}
    return [entry for entry in CLEAN_GRAPH if entry[0] not in replaced] + list(extra)


ALLOW_HOME_ACTIVITY = ["--allow-temporarily", "app/home=app/activity"]

CASES = [
    # (name, extra files, graph, arguments, expected texts, expected number of problems)
    ("clean tree", {}, CLEAN_GRAPH, [], [], 0),

    # The app's layers.
    ("foundation includes settings", {"app/foundation/Day.cpp": include("app/settings/Settings.h")}, CLEAN_GRAPH,
     [], ["app/foundation/Day.cpp includes app/settings/Settings.h (app/foundation may not use app/settings"], 1),
    ("steps includes a workout record", {"app/steps/Coding.h": '  #  include "app/workouts/model/Workout.h"\n'},
     CLEAN_GRAPH, [], ["app/steps may not use app/workouts/model: a lower layer never uses a higher one"], 1),
    ("presentation imports a feature's views", {"app/presentation/Row.qml": "import Vexlo.Home\n"}, CLEAN_GRAPH,
     [], ["app/presentation/Row.qml imports Vexlo.Home (app/presentation may not use app/home"], 1),
    ("a library links a higher one", {}, graph_with(("app_settings", "app/settings", ["app_steps"])), [],
     ["app_settings links app_steps (app/settings may not use app/steps"], 1),

    # No feature uses another, whichever way.
    ("a feature includes another", {"app/home/Card.cpp": include("app/activity/Row.h")}, CLEAN_GRAPH, [],
     ["app/home/Card.cpp includes app/activity/Row.h (app/home may not use app/activity: no feature uses another"],
     1),
    ("the history is a feature like the others", {"app/history/Grid.cpp": include("app/home/Card.h")},
     CLEAN_GRAPH, [], ["app/history may not use app/home"], 1),
    ("a feature includes another's subdirectory", {"app/activity/Detail.h": include("app/coach/chat/Chat.h")},
     CLEAN_GRAPH, [], ["app/activity may not use app/coach"], 1),
    ("a feature links another", {}, graph_with(("app_home", "app/home", ["app_steps", "app_activity"])), [],
     ["app_home links app_activity (app/home may not use app/activity"], 1),
    ("a feature's view imports another's module", {"app/home/Card.qml": "import QtQuick\nimport Vexlo.Activity\n"},
     CLEAN_GRAPH, [], ["app/home/Card.qml imports Vexlo.Activity (app/home may not use app/activity"], 1),
    ("a feature's module depends on another's",
     {"app/home/CMakeLists.txt": qml_module("app_home", "Vexlo.Home", "Vexlo.Presentation", "Vexlo.Coach/1.0")},
     CLEAN_GRAPH, [], ["app/home/CMakeLists.txt imports QML module Vexlo.Coach (app/home may not use app/coach"], 2),
    ("a feature loads another's view by its address",
     {"app/home/Sheets.cpp": 'auto a = "qrc:/qt/qml/Vexlo/Activity/ActivityView.qml";\n'}, CLEAN_GRAPH, [],
     ["app/home/Sheets.cpp loads a view of Vexlo.Activity (app/home may not use app/activity"], 1),
    ("the app reaches the server", {"app/home/Board.cpp": include("server/gateway/Jwt.h")}, CLEAN_GRAPH, [],
     ["app/home may not use server/gateway: the app reaches the server only through the platform"], 1),
    ("the shield uses the app's settings", {"shield/Goal.cpp": include("app/settings/Settings.h")}, CLEAN_GRAPH,
     [], ["shield may not use app/settings"], 1),

    # The platform: core at the bottom, no directory using one beside or above it.
    ("the platform includes the app", {"platform/ui/Theme.cpp": include("app/settings/Settings.h")}, CLEAN_GRAPH,
     [], ["platform/ui may not use app/settings: the platform uses nothing of the app"], 1),
    ("the platform links the app", {}, graph_with(("platform_ui", "platform/ui", ["platform_core", "app_steps"])),
     [], ["platform_ui links app_steps (platform/ui may not use app/steps"], 1),
    ("core includes another platform directory", {"platform/core/Log.cpp": include("platform/defaults/Suite.h")},
     CLEAN_GRAPH, [], ["platform/core may not use platform/defaults: a lower layer never uses a higher one"], 1),
    ("a lower platform layer includes a higher", {"platform/defaults/Keys.cpp": include("platform/maps/MapItem.h")},
     CLEAN_GRAPH, [], ["platform/defaults may not use platform/maps: a lower layer never uses a higher one"], 1),
    ("platform directories of one layer", {"platform/ui/Weather.cpp": include("platform/location/Fix.h")},
     CLEAN_GRAPH, [], ["platform/ui may not use platform/location: platform directories of one layer"], 1),
    ("a lower platform module imports a higher one",
     {"platform/ui/CMakeLists.txt": qml_module("platform_ui", "Vexlo.UI", "Vexlo.Maps")}, CLEAN_GRAPH, [],
     ["platform/ui/CMakeLists.txt imports QML module Vexlo.Maps (platform/ui may not use platform/maps"], 2),
    ("platform libraries link each other", {},
     graph_with(("platform_ui", "platform/ui", ["platform_core", "platform_maps"])), [],
     ["platform_ui links platform_maps (platform/ui may not use platform/maps",
      "libraries link each other: platform_maps -> platform_ui -> platform_maps"], 2),
    ("a platform directory without a layer", {"platform/teleport/Beam.h": include("platform/core/Clock.h")},
     CLEAN_GRAPH, [], ["platform/teleport has no layer"], 1),

    # The server.
    ("the server includes the app", {"server/gateway/Rules.cpp": include("app/settings/Settings.h")}, CLEAN_GRAPH,
     [], ["server/gateway may not use app/settings: the server uses only platform/core outside server/"], 1),
    ("the server includes a platform service", {"server/tool/Push.cpp": include("platform/backend/Client.h")},
     CLEAN_GRAPH, [], ["server/tool may not use platform/backend"], 1),
    ("the schema includes the gateway", {"server/sql/Migrations.cpp": include("server/gateway/Gateway.h")},
     CLEAN_GRAPH, [], ["server/sql may not use server/gateway: a lower layer never uses a higher one"], 1),
    ("the server links the app", {}, graph_with(("server_gateway", "server/gateway", ["server_sql", "app_steps"])),
     [], ["server_gateway links app_steps (server/gateway may not use app/steps"], 1),
    ("a server directory without a layer", {"server/admin/Panel.h": ""}, CLEAN_GRAPH, [],
     ["server/admin has no layer"], 1),

    # Cycles.
    ("two libraries of one directory link each other", {},
     graph_with(("app_steps", "app/steps", ["app_foundation", "app_steps_extra"]),
                ("app_steps_extra", "app/steps", ["app_steps"])),
     [], ["libraries link each other: app_steps -> app_steps_extra -> app_steps"], 1),

    # Temporary allowances.
    ("an allowance tolerates its own edge in every form",
     {"app/home/Card.cpp": include("app/activity/Row.h"), "app/home/Card.qml": "import Vexlo.Activity\n"},
     graph_with(("app_home", "app/home", ["app_steps", "app_activity"])), ALLOW_HOME_ACTIVITY, [], 0),
    ("an allowance tolerates nothing else",
     {"app/home/Card.cpp": include("app/activity/Row.h"), "app/activity/Row.cpp": include("app/home/Card.h")},
     CLEAN_GRAPH, ALLOW_HOME_ACTIVITY, ["app/activity may not use app/home"], 1),
    ("an allowance that is no longer needed", {}, CLEAN_GRAPH, ALLOW_HOME_ACTIVITY,
     ["the allowance app/home=app/activity is no longer needed"], 1),
]


def main():
    failures = 0
    for name, extra, graph, arguments, expected_texts, expected_count in CASES:
        code, output = run({**CLEAN_FILES, **extra}, graph, arguments)
        expected_code = 1 if expected_count else 0
        missing = [text for text in expected_texts if text not in output]
        counted = f"layers: {expected_count} problem(s)" in output
        if code != expected_code or missing or not counted:
            failures += 1
            print(f"FAIL {name}: exit {code}, missing {missing}, output:\n{output}")
    code, output = run(CLEAN_FILES, CLEAN_GRAPH, ["--allow-temporarily", "app/home"])
    if code != 2:
        failures += 1
        print(f"FAIL an allowance without its target is a usage error: exit {code}, output:\n{output}")
    print(f"{len(CASES) + 1 - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
