#!/usr/bin/env python3
"""Whether the shards of the Windows test programs ran every test exactly once.

  check_shards.py <build folder> [<jobs>]

Each test program under wine runs as one or more ctest tests, its shards
(tests/CMakeLists.txt writes them to tests/wine-programs.txt, one
"<program> <shards>" a line), and each shard writes GoogleTest's XML report to
tests/shard-reports/<program>-<index>.xml. The tests named in a program's
reports together must be the tests the program lists (--gtest_list_tests),
each in one report only: a test in no shard would never run and no count
would show it. Disabled tests run in no shard (each report names them, as not
run) and are left out on both sides. Prints what is missing or doubled;
exits 1 then, 2 when a program cannot be listed.
"""
import concurrent.futures
import os
import subprocess
import sys
import xml.etree.ElementTree as ET


def parse_listing(text):
    """The full test names of --gtest_list_tests output."""
    names, suite = [], None
    for line in text.splitlines():
        if not line.strip():
            continue
        if not line.startswith(" "):
            # "Suite." or "Prefix/Suite.  # TypeParam = int"
            suite = line.split("#", 1)[0].strip()
            continue
        if suite is None:
            continue  # anything printed before the first suite (a runtime's warning)
        # "  Case" or "  Case/0  # GetParam() = 4"
        names.append(suite + line.split("#", 1)[0].strip())
    return names


def disabled(name):
    # GoogleTest's own rule: the suite's or the test's name starts with DISABLED_.
    suite, _, test = name.partition(".")
    return any(part.startswith("DISABLED_") for part in suite.split("/") + test.split("/"))


def reported_names(report_path):
    """The tests a shard's report says were run (or skipped by the test itself)."""
    names = []
    for suite in ET.parse(report_path).getroot().iter("testsuite"):
        for case in suite.iter("testcase"):
            if case.get("result") != "suppressed":
                names.append(suite.get("name", "") + "." + case.get("name", ""))
    return names


def compare(listed, reports):
    """Problems, one sentence each: `reports` maps a report's path to its names, or None when missing."""
    problems = []
    seen = {}
    for path, names in reports.items():
        if names is None:
            problems.append("no report {}: the shard did not get to its end".format(path))
            continue
        for name in names:
            seen[name] = seen.get(name, 0) + 1
    for name in listed:
        if name not in seen:
            problems.append("{} ran in no shard".format(name))
        elif seen[name] > 1:
            problems.append("{} ran in {} shards".format(name, seen[name]))
    for name in sorted(set(seen) - set(listed)):
        problems.append("{} ran but is not in the program's list".format(name))
    return problems


def programs(build):
    with open(os.path.join(build, "tests", "wine-programs.txt")) as f:
        for line in f:
            if line.strip():
                name, shards = line.split()
                yield name, int(shards)


def list_tests(build, program):
    # Without the shard variables of the stage, should they be set.
    env = {k: v for k, v in os.environ.items() if not k.startswith("GTEST_")}
    done = subprocess.run(["wine", os.path.join(build, "tests", program + ".exe"), "--gtest_list_tests"],
                          stdin=subprocess.DEVNULL, capture_output=True, text=True, env=env, timeout=300)
    if done.returncode != 0:
        raise RuntimeError("{} --gtest_list_tests ended with {}: {}".format(program, done.returncode,
                                                                            done.stderr.strip()[-2000:]))
    return [name for name in parse_listing(done.stdout) if not disabled(name)]


def check(build, jobs):
    progs = list(programs(build))
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        listings = dict(zip([p for p, _ in progs], pool.map(lambda p: list_tests(build, p[0]), progs)))
    problems, total = [], 0
    for program, shards in progs:
        reports = {}
        for index in range(shards):
            path = os.path.join(build, "tests", "shard-reports", "{}-{}.xml".format(program, index))
            reports[path] = reported_names(path) if os.path.exists(path) else None
        problems += ["{}: {}".format(program, p) for p in compare(listings[program], reports)]
        total += len(listings[program])
    return problems, total, len(progs), sum(s for _, s in progs)


def main(argv):
    if len(argv) not in (2, 3):
        sys.stderr.write("usage: check_shards.py <build folder> [<jobs>]\n")
        return 2
    try:
        problems, total, nprogs, nshards = check(argv[1], int(argv[2]) if len(argv) == 3 else 4)
    except (OSError, RuntimeError, ET.ParseError, subprocess.TimeoutExpired, ValueError) as e:
        print("cannot check the shards: {}".format(e))
        return 2
    for p in problems:
        print(p)
    if problems:
        print("the shards did not run every test exactly once ({} problems)".format(len(problems)))
        return 1
    print("{} shards of {} programs ran each of their {} tests exactly once".format(nshards, nprogs, total))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
