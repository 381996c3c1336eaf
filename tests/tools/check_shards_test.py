#!/usr/bin/env python3
"""The check that the shards of a Windows test program ran each of its tests exactly once."""
import os
import sys
import tempfile
import unittest

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")
sys.path.insert(0, TOOLS)
import check_shards  # noqa: E402

LISTING = """it looks like wine32 is missing, you should install it.
Plain.
  First
  Second
DISABLED_Later.
  Anything
Plain2.
  DISABLED_NotYet
Table/Zone.  # TypeParam = int
  Shapes/0  # GetParam() = (0, 1)
  Shapes/1  # GetParam() = (0, 10)
"""
RUNNABLE = ["Plain.First", "Plain.Second", "Table/Zone.Shapes/0", "Table/Zone.Shapes/1"]


def report(cases):
    """A GoogleTest XML report: (suite, test, result) of each case, in the order given."""
    suites = {}
    for suite, test, result in cases:
        suites.setdefault(suite, []).append(
            '<testcase name="{}" status="{}" result="{}" classname="{}" />'.format(
                test, "notrun" if result == "suppressed" else "run", result, suite))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<testsuites name="AllTests">' +
            "".join('<testsuite name="{}">{}</testsuite>'.format(s, "".join(c)) for s, c in suites.items()) +
            "</testsuites>\n")


class CheckShards(unittest.TestCase):
    def test_the_listing_gives_full_names_with_parameters_and_types_left_out(self):
        self.assertEqual(check_shards.parse_listing(LISTING),
                         ["Plain.First", "Plain.Second", "DISABLED_Later.Anything", "Plain2.DISABLED_NotYet",
                          "Table/Zone.Shapes/0", "Table/Zone.Shapes/1"])

    def test_disabled_tests_are_known_by_googletests_rule(self):
        self.assertEqual([n for n in check_shards.parse_listing(LISTING) if not check_shards.disabled(n)],
                         RUNNABLE)
        self.assertTrue(check_shards.disabled("Table/DISABLED_Zone.Shapes/0"))
        self.assertFalse(check_shards.disabled("NotDISABLED_.Case"))

    def test_a_report_names_what_ran_or_was_skipped_but_not_what_is_disabled(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "p-0.xml")
            with open(path, "w") as f:
                f.write(report([("Plain", "First", "completed"), ("Plain", "Second", "skipped"),
                                ("Plain2", "DISABLED_NotYet", "suppressed"), ("Table/Zone", "Shapes/0", "completed")]))
            self.assertEqual(check_shards.reported_names(path), ["Plain.First", "Plain.Second", "Table/Zone.Shapes/0"])

    def test_shards_that_share_the_list_out_exactly_pass(self):
        self.assertEqual(check_shards.compare(RUNNABLE, {"0": RUNNABLE[0::2], "1": RUNNABLE[1::2]}), [])

    def test_every_kind_of_loss_or_double_run_is_named(self):
        cases = [
            ("a test in no shard", {"0": RUNNABLE[:3]}, ["Table/Zone.Shapes/1 ran in no shard"]),
            ("a test in two shards", {"0": RUNNABLE, "1": ["Plain.First"]}, ["Plain.First ran in 2 shards"]),
            ("a shard without its report", {"0": RUNNABLE, "1": None},
             ["no report 1: the shard did not get to its end"]),
            ("a test the program does not list", {"0": RUNNABLE + ["Other.Test"]},
             ["Other.Test ran but is not in the program's list"]),
        ]
        for what, reports, problems in cases:
            with self.subTest(what):
                self.assertEqual(check_shards.compare(RUNNABLE, reports), problems)

    def test_the_whole_check_reads_the_programs_and_their_reports(self):
        with tempfile.TemporaryDirectory() as build:
            os.makedirs(os.path.join(build, "tests", "shard-reports"))
            with open(os.path.join(build, "tests", "wine-programs.txt"), "w") as f:
                f.write("alpha_tests 2\nbeta_tests 1\n")
            shard_cases = {"alpha_tests-0": [("Plain", "First", "completed"), ("Table/Zone", "Shapes/0", "completed"),
                                             ("Plain2", "DISABLED_NotYet", "suppressed")],
                           "alpha_tests-1": [("Plain", "Second", "completed"), ("Table/Zone", "Shapes/1", "completed"),
                                             ("Plain2", "DISABLED_NotYet", "suppressed")],
                           "beta_tests-0": [("Plain", "First", "completed"), ("Plain", "Second", "completed")]}
            for name, cases in shard_cases.items():
                with open(os.path.join(build, "tests", "shard-reports", name + ".xml"), "w") as f:
                    f.write(report(cases))
            listed = {"alpha_tests": RUNNABLE, "beta_tests": RUNNABLE}
            real = check_shards.list_tests
            check_shards.list_tests = lambda _build, program: listed[program]
            try:
                problems, total, programs, shards = check_shards.check(build, 2)
            finally:
                check_shards.list_tests = real
            self.assertEqual((total, programs, shards), (8, 2, 3))
            self.assertEqual(problems, ["beta_tests: Table/Zone.Shapes/0 ran in no shard",
                                        "beta_tests: Table/Zone.Shapes/1 ran in no shard"])


if __name__ == "__main__":
    unittest.main()
