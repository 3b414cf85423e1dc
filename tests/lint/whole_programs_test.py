#!/usr/bin/env python3
"""scripts/whole-programs on made-up programs: a program that fails whole and again alone fails the run, one that
passes alone does not, and each run keeps its own log."""
import importlib.machinery
import importlib.util
import io
import os
import sys
import tempfile
from contextlib import redirect_stdout

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def load():
    loader = importlib.machinery.SourceFileLoader("whole_programs", os.path.join(ROOT, "scripts", "whole-programs"))
    spec = importlib.util.spec_from_loader("whole_programs", loader)
    module = importlib.util.module_from_spec(spec)
    loader.exec_module(module)
    return module


def program(directory, script):
    return {"command": ["sh", "-c", script, "sh"], "directory": directory, "environment": {}, "locks": set(),
            "tests": 1}


def run(programs):
    whole = load()
    build = tempfile.mkdtemp()
    whole.preset = lambda name: (build, {})
    whole.programs = lambda *arguments: {path: program(build, script) for path, script in programs.items()}
    sys.argv = ["whole-programs", "--jobs", "2"]
    out = io.StringIO()
    with redirect_stdout(out):
        status = whole.main()
    return status, out.getvalue(), build


def main():
    failures = []
    seed = "echo \"Randomizing tests' orders with a seed of 7\"; "
    # (programs, exit status, texts the output must hold, logs that must be written)
    cases = [
        ({"/b/passes": "exit 0"}, 0, ["whole passes: ok", "all passed"], ["passes.log"]),
        # The second run gets the first one's seed; a fault that stays fails the run.
        ({"/b/fails": seed + "echo \"args: $@\"; exit 1"}, 1,
         ["whole fails: FAILED (status 1)", "--gtest_random_seed=7", "FAILED again alone", "failed: fails"],
         ["fails.log", "fails.alone.log"]),
        # Failed beside the others only: passes alone, the run passes.
        ({"/b/flaky": "test -e once && exit 0; touch once; exit 1", "/b/passes": "exit 0"}, 0,
         ["whole flaky: FAILED", "whole flaky: passed alone", "all passed"], ["flaky.log", "flaky.alone.log"]),
    ]
    for programs, expected, texts, logs in cases:
        status, output, build = run(programs)
        name = ", ".join(sorted(programs))
        if status != expected:
            failures.append(f"{name}: exit {status}, expected {expected}\n{output}")
        failures += [f"{name}: output lacks {text!r}\n{output}" for text in texts if text not in output]
        written = os.listdir(os.path.join(build, "whole-programs"))
        failures += [f"{name}: no log {log} ({written})" for log in logs if log not in written]
    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
