#!/usr/bin/env python3
"""vexlo_lint_test on a made-up project: a test whose tool is missing is still listed and fails naming the tool and
scripts/setup, and a test whose tool is found runs that tool's command, passing or failing with it."""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))

PROJECT = """cmake_minimum_required(VERSION 3.20)
project(lint_probe NONE)
enable_testing()
include({lint_test})
find_program(ABSENT_TOOL NAMES vexlo-lint-tool-that-is-not-installed)
vexlo_lint_test(absent ABSENT_TOOL vexlo-lint-tool-that-is-not-installed COMMAND ${{ABSENT_TOOL}} --check)
find_program(PASSING_TOOL NAMES true)
vexlo_lint_test(passing PASSING_TOOL true COMMAND ${{PASSING_TOOL}})
find_program(FAILING_TOOL NAMES false)
vexlo_lint_test(failing FAILING_TOOL false COMMAND ${{FAILING_TOOL}})
"""


def run(*command):
    return subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)


def main():
    failures = []
    with tempfile.TemporaryDirectory() as root:
        source = os.path.join(root, "source")
        build = os.path.join(root, "build")
        os.makedirs(source)
        with open(os.path.join(source, "CMakeLists.txt"), "w") as project:
            project.write(PROJECT.format(lint_test=os.path.join(HERE, "LintTest.cmake")))
        configured = run("cmake", "-S", source, "-B", build)
        if configured.returncode != 0:
            print(configured.stdout)
            return 1

        listed = run("ctest", "--test-dir", build, "-N").stdout
        for name in ("absent", "passing", "failing"):
            if f": {name}\n" not in listed:
                failures.append(f"test {name} is not listed:\n{listed}")

        cases = [("absent", False, "absent: vexlo-lint-tool-that-is-not-installed is not installed; scripts/setup "
                                   "installs it"),
                 ("passing", True, None), ("failing", False, None)]
        for name, passes, says in cases:
            result = run("ctest", "--test-dir", build, "-R", f"^{name}$", "--output-on-failure")
            if (result.returncode == 0) != passes:
                failures.append(f"test {name} should {'pass' if passes else 'fail'}:\n{result.stdout}")
            if says and says not in result.stdout:
                failures.append(f"test {name} does not say {says!r}:\n{result.stdout}")

    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
