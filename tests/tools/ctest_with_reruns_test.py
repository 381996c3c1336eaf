#!/usr/bin/env python3
"""The test script's ctest run with reruns, over small ctest lists of shell tests
that print GoogleTest's words: only a test that ran and passed counts as passed."""
import os
import subprocess
import tempfile
import unittest

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")

# One test program for every kind: $1 says how it behaves, $2 is a file that
# remembers an earlier run.
FAKE_TEST = r"""#!/bin/sh
passed_body() {
  echo "[==========] Running 1 test from 1 test suite."
  echo "[       OK ] Fake.Test (1 ms)"
  echo "[  PASSED  ] 1 test."
}
tracer_crash() {
  echo "Tracer caught signal 11: addr=0x7f3a2c0b1000 pc=0x55d0c1e2a3b4 sp=0x7f3a1bffed40"
  echo "==20731==LeakSanitizer has encountered a fatal error."
  exit 1
}
case "$1" in
  pass) passed_body ;;
  skip) exit 77 ;;
  tracer-always) passed_body; tracer_crash ;;
  tracer-once) passed_body; [ -e "$2" ] && exit 0; : > "$2"; tracer_crash ;;
  wine-fault-once)
    echo "[==========] Running 1 test from 1 test suite."
    [ -e "$2" ] && { passed_body; exit 0; }
    : > "$2"
    echo "unhandled exception 0xc0000005 at 0x7bc3a1b0 in ntdll.dll in thread 292; the test program ends"
    exit 3 ;;
esac
"""

# A test of the list: (name, how its program behaves, or "missing" when its
# program is not there, and ctest properties of its own).
ONE_OF_TWO_FAILED = (False, "1 of 2 tests passed, 1 tests failed out of 2 (1 reruns)", 1)
CASES = [
    # (what, tests, (the stage passes, its summary line, reruns))
    ("a tracer crash once, then a pass",
     [("Table/Zone.Shapes/(0, 1)", "tracer-once", ""), ("Suite.Plain", "pass", "")],
     (True, "2 of 2 tests passed, 0 tests failed out of 2 (1 reruns)", 1)),
    ("a rerun of a name with signs an expression reads, that crashes every time",
     [("Table/Zone.Shapes/(0, 1)", "tracer-always", ""), ("Suite.Plain", "pass", "")], ONE_OF_TWO_FAILED),
    ("a rerun whose name, read as an expression, is another test's",
     [("Suite.T[1]", "tracer-always", ""), ("Suite.T1", "pass", "")], ONE_OF_TWO_FAILED),
    ("a test whose program is missing beside a rerun that passed",
     [("Suite.Missing", "missing", ""), ("Suite.Crashes", "tracer-once", "")], ONE_OF_TWO_FAILED),
    ("a test whose fixture failed, although the fixture's rerun passed",
     [("Fixture.SetUp", "tracer-once", "FIXTURES_SETUP F"), ("Fixture.Needs", "pass", "FIXTURES_REQUIRED F")],
     ONE_OF_TWO_FAILED),
    ("no test at all", [], (False, "0 of 0 tests passed, 0 tests failed out of 0 (0 reruns)", 0)),
    ("skipped and disabled tests, counted as ctest counts them",
     [("Suite.Skipped", "skip", "SKIP_RETURN_CODE 77"), ("Suite.Disabled", "pass", "DISABLED TRUE"),
      ("Suite.Crashes", "tracer-once", ""), ("Suite.Plain", "pass", "")],
     (True, "3 of 3 tests passed, 0 tests failed out of 3 (1 reruns)", 1)),
]


def ctest_list(folder, tests):
    program = os.path.join(folder, "fake_test.sh")
    with open(program, "w") as f:
        f.write(FAKE_TEST)
    os.chmod(program, 0o755)
    lines = []
    for i, (name, how, properties) in enumerate(tests):
        quoted = "[=[{}]=]".format(name)
        if how == "missing":
            lines.append('add_test({} "{}")'.format(quoted, os.path.join(folder, "not-built")))
        else:
            state = os.path.join(folder, "ran-{}".format(i))
            lines.append('add_test({} "{}" {} "{}")'.format(quoted, program, how, state))
        if properties:
            lines.append("set_tests_properties({} PROPERTIES {})".format(quoted, properties))
    with open(os.path.join(folder, "CTestTestfile.cmake"), "w") as f:
        f.write("\n".join(lines) + "\n")


def run_stage(folder, rule="--leak-tracer"):
    reruns = os.path.join(folder, "reruns")
    done = subprocess.run(
        ["bash", "-c", 'source "$1"; ctest_with_reruns "$4" "$2" --test-dir "$3"', "_",
         os.path.join(TOOLS, "ctest_with_reruns.sh"), reruns, folder, rule],
        capture_output=True, text=True, timeout=120)
    with open(reruns) as f:
        return done.returncode, done.stdout, int(f.read())


class CtestWithReruns(unittest.TestCase):
    def test_only_a_test_that_ran_and_passed_counts_as_passed(self):
        for what, tests, (passes, line, reruns) in CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as folder:
                ctest_list(folder, tests)
                rc, out, counted_reruns = run_stage(folder)
                self.assertEqual(rc == 0, passes, out)
                self.assertEqual(out.splitlines()[-1], line, out)
                self.assertEqual(counted_reruns, reruns, out)

    def test_the_rerun_runs_exactly_the_test_it_names(self):
        with tempfile.TemporaryDirectory() as folder:
            ctest_list(folder, [("Table/Zone.Shapes/(0, 1)", "tracer-once", ""),
                                ("Table/Zone.Shapes/(0, 10)", "pass", ""), ("Table/Zone.Shapes/00, 1)", "pass", "")])
            rc, out, _ = run_stage(folder)
            self.assertEqual(rc, 0, out)
            rerun = out.split("running once more")[1]
            self.assertIn("Test #1: Table/Zone.Shapes/(0, 1) ", rerun)
            self.assertNotIn("Test #2", rerun)
            self.assertNotIn("Test #3", rerun)

    def test_a_shard_that_wine_failed_runs_again_alone(self):
        with tempfile.TemporaryDirectory() as folder:
            ctest_list(folder, [("launcher_tests/1of2", "pass", ""), ("launcher_tests/2of2", "wine-fault-once", ""),
                                ("launcher_tests/2of20", "pass", "")])
            rc, out, reruns = run_stage(folder, "--wine")
            self.assertEqual(rc, 0, out)
            self.assertEqual(out.splitlines()[-1], "3 of 3 tests passed, 0 tests failed out of 3 (1 reruns)", out)
            self.assertEqual(reruns, 1, out)
            rerun = out.split("running once more")[1]
            self.assertIn("Test #2: launcher_tests/2of2 ", rerun)
            self.assertNotIn("Test #3", rerun)


if __name__ == "__main__":
    unittest.main()
