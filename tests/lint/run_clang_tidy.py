#!/usr/bin/env python3
"""Runs clang-tidy (checks in the repository's .clang-tidy) over every source of app/, platform/, shield/ and
server/ in the compile database, in parallel; fails on any finding.

A file that passed is remembered under the build directory with the state of everything it was compiled from
(ninja's record of its headers) and of the checks, so a second run looks again only at what changed.

Usage: run_clang_tidy.py CLANG_TIDY SOURCE_DIR BUILD_DIR JOBS
"""
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys

CHECKED = ("app", "platform", "shield", "server")


def ninja_deps(build_dir):
    """Object file (relative to the build directory) -> the files it was compiled from, as ninja recorded them."""
    try:
        text = subprocess.run(["ninja", "-C", build_dir, "-t", "deps"], capture_output=True, text=True,
                              check=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return {}
    deps = {}
    current = None
    for line in text.splitlines():
        if line and not line[0].isspace():
            target, _, state = line.partition(": #deps")
            current = target if "(VALID)" in state else None
            if current:
                deps[current] = []
        elif current and line.strip():
            deps[current].append(line.strip())
    return deps


def file_state(path):
    try:
        info = os.stat(path)
    except OSError:
        return f"{path}:missing"
    return f"{path}:{info.st_mtime_ns}:{info.st_size}"


def main():
    if len(sys.argv) != 5:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    clang_tidy, source_dir, build_dir, jobs = sys.argv[1], os.path.realpath(sys.argv[2]), sys.argv[3], int(sys.argv[4])
    checked = re.compile("^" + re.escape(source_dir) + "/(" + "|".join(CHECKED) + ")/")
    with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as handle:
        entries = [entry for entry in json.load(handle) if checked.match(entry["file"])]
    if not entries:
        print("clang-tidy: the compile database lists no sources to check")
        return 1

    version = subprocess.run([clang_tidy, "--version"], capture_output=True, text=True).stdout
    with open(os.path.join(source_dir, ".clang-tidy"), encoding="utf-8") as handle:
        settings = version + handle.read()
    header_filter = "^" + re.escape(source_dir) + "/(" + "|".join(CHECKED) + ")/"
    deps = ninja_deps(build_dir)
    passed_dir = os.path.join(build_dir, "clang-tidy-passed")
    os.makedirs(passed_dir, exist_ok=True)

    def stamp_of(entry):
        arguments = shlex.split(entry["command"])
        output = arguments[arguments.index("-o") + 1] if "-o" in arguments else None
        inputs = deps.get(output)
        if not inputs:
            return None  # not built yet: nothing to remember it by
        state = [settings, entry["command"]]
        state += [file_state(os.path.normpath(os.path.join(entry["directory"], path))) for path in inputs]
        return os.path.join(passed_dir, hashlib.sha256("\n".join(state).encode()).hexdigest())

    def check(entry):
        stamp = stamp_of(entry)
        if stamp and os.path.exists(stamp):
            return entry["file"], None, True
        result = subprocess.run([clang_tidy, "-p", build_dir, "--quiet", f"--header-filter={header_filter}",
                                 entry["file"]], capture_output=True, text=True)
        findings = [line for line in result.stdout.splitlines() if re.search(r": (warning|error): ", line)]
        if result.returncode != 0 or findings:
            return entry["file"], result.stdout + result.stderr, False
        if stamp:
            open(stamp, "w").close()
        return entry["file"], None, False

    failed = 0
    remembered = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(jobs, 1)) as pool:
        for path, report, from_cache in pool.map(check, sorted(entries, key=lambda e: e["file"])):
            remembered += from_cache
            if report is not None:
                failed += 1
                print(f"--- {os.path.relpath(path, source_dir)}\n{report}", flush=True)
    print(f"clang-tidy: {len(entries)} file(s), {remembered} unchanged since they passed, {failed} with findings")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
