#!/usr/bin/env python3
"""The rule that lets a failed test run once more: only failures from outside our code."""
import os
import subprocess
import sys
import tempfile
import unittest
from xml.sax.saxutils import escape

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")
sys.path.insert(0, TOOLS)
import pick_reruns  # noqa: E402

PASSED_BODY = """[==========] Running 1 test from 1 test suite.
[ RUN      ] HostStartup.AnImportNeverLosesTheUsersConfig
[       OK ] HostStartup.AnImportNeverLosesTheUsersConfig (5349 ms)
[==========] 1 test from 1 test suite ran. (5349 ms total)
[  PASSED  ] 1 test.
"""
FAILED_BODY = """[==========] Running 1 test from 1 test suite.
[ RUN      ] SaveFile.Kept
/src/tests/game/save_file_test.cpp:88: Failure
Expected equality of these values:
[  FAILED  ] SaveFile.Kept (3 ms)
[  FAILED  ] 1 test, listed below:
"""
TRACER_CRASH = """Tracer caught signal 11: addr=0x7f3a2c0b1000 pc=0x55d0c1e2a3b4 sp=0x7f3a1bffed40
==20731==LeakSanitizer has encountered a fatal error.
==20731==HINT: For debugging, try setting environment variable LSAN_OPTIONS=verbosity=1:log_threads=1
==20731==HINT: LeakSanitizer does not work under ptrace (strace, gdb, etc)
"""
LEAK_REPORT = """==20731==ERROR: LeakSanitizer: detected memory leaks

Direct leak of 64 byte(s) in 1 object(s) allocated from:
    #0 0x55d0c1 in operator new(unsigned long)
SUMMARY: AddressSanitizer: 64 byte(s) leaked in 1 allocation(s).
"""
ASAN_ERROR = """==20731==ERROR: AddressSanitizer: heap-use-after-free on address 0x602000000010
SUMMARY: AddressSanitizer: heap-use-after-free /src/saves/save_store.cpp:42
"""
UBSAN_ERROR = "/src/shared/support/zip.cpp:120:9: runtime error: signed integer overflow\n"
WINE_FAULT = "\nunhandled exception 0xc0000005 at 0x7bc3a1b0 in {} in thread 292; the test program ends\n"

CASES = [
    # (what, rule, test name, its output, picked)
    ("the tracer crashed after the body passed", "--leak-tracer", "HostStartup.X", PASSED_BODY + TRACER_CRASH, True),
    ("a leak report beside the tracer crash", "--leak-tracer", "HostStartup.X",
     PASSED_BODY + LEAK_REPORT + TRACER_CRASH, False),
    ("a real leak report alone", "--leak-tracer", "HostStartup.X", PASSED_BODY + LEAK_REPORT, False),
    ("a failed assertion before the tracer crash", "--leak-tracer", "SaveFile.Kept", FAILED_BODY + TRACER_CRASH, False),
    ("an AddressSanitizer error before the tracer crash", "--leak-tracer", "HostStartup.X",
     PASSED_BODY + ASAN_ERROR + TRACER_CRASH, False),
    ("an UndefinedBehaviorSanitizer error", "--leak-tracer", "HostStartup.X",
     UBSAN_ERROR + PASSED_BODY + TRACER_CRASH, False),
    ("the tracer crashed before the body ended", "--leak-tracer", "HostStartup.X",
     PASSED_BODY.split("[       OK ]")[0] + TRACER_CRASH, False),
    ("only the hint, no crash of the tracer", "--leak-tracer", "HostStartup.X",
     PASSED_BODY + TRACER_CRASH.split("\n", 1)[1], False),
    ("a fault in one of wine's modules", "--wine", "support_tests", PASSED_BODY + WINE_FAULT.format("ntdll.dll"), True),
    ("a fault in the test program itself", "--wine", "support_tests",
     PASSED_BODY + WINE_FAULT.format("support_tests.exe"), False),
    ("a failed assertion, then wine's fault", "--wine", "support_tests",
     FAILED_BODY + WINE_FAULT.format("ntdll.dll"), False),
    ("died before running any test", "--wine", "support_tests", "wine: could not load kernel32.dll\n", True),
    ("a fault in one of wine's modules, in a shard", "--wine", "launcher_tests/3of6",
     PASSED_BODY + WINE_FAULT.format("ntdll.dll"), True),
    ("a fault in the shard's own program", "--wine", "launcher_tests/3of6",
     PASSED_BODY + WINE_FAULT.format("launcher_tests.exe"), False),
    ("a shard died before running any test", "--wine", "launcher_tests/3of6",
     "wine: could not load kernel32.dll\n", True),
    ("a failed assertion in a shard, then wine's fault", "--wine", "launcher_tests/3of6",
     FAILED_BODY + WINE_FAULT.format("ntdll.dll"), False),
    ("the tracer crash counts for nothing under wine", "--wine", "support_tests", PASSED_BODY + TRACER_CRASH, False),
]


def junit(cases):
    rows = []
    for name, status, out in cases:
        rows.append('<testcase name="{}" classname="{}" time="1" status="{}"><system-out>{}</system-out></testcase>'
                    .format(name, name, status, escape(out)))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<testsuite name="Linux" tests="{}">{}</testsuite>\n'
            .format(len(cases), "".join(rows)))


class PickReruns(unittest.TestCase):
    def pick(self, rule, cases):
        with tempfile.NamedTemporaryFile("w", suffix=".xml", delete=False) as f:
            f.write(junit(cases))
        try:
            return pick_reruns.pick(rule, f.name)
        finally:
            os.unlink(f.name)

    def test_each_failure_is_picked_only_when_it_came_from_outside_our_code(self):
        for what, rule, name, out, picked in CASES:
            with self.subTest(what):
                self.assertEqual(self.pick(rule, [(name, "fail", out)]), [name] if picked else [])

    def test_a_test_that_passed_is_never_picked(self):
        self.assertEqual(self.pick("--leak-tracer", [("A.B", "passed", PASSED_BODY + TRACER_CRASH)]), [])

    def test_the_command_prints_the_picked_names_in_order(self):
        cases = [("A.first", "fail", PASSED_BODY + TRACER_CRASH), ("A.leaks", "fail", PASSED_BODY + LEAK_REPORT),
                 ("A.second", "fail", PASSED_BODY + TRACER_CRASH)]
        with tempfile.NamedTemporaryFile("w", suffix=".xml", delete=False) as f:
            f.write(junit(cases))
        try:
            out = subprocess.run([sys.executable, os.path.join(TOOLS, "pick_reruns.py"), "--leak-tracer", f.name],
                                 capture_output=True, text=True, check=True).stdout
        finally:
            os.unlink(f.name)
        self.assertEqual(out.splitlines(), ["A.first", "A.second"])


if __name__ == "__main__":
    unittest.main()
