#!/usr/bin/env python3
"""What a ctest run did, read from its JUnit file, for the test script.

  counts <JUnit file>          prints "<total> <failed>" as ctest counts them: a
                               disabled test is not counted; a skipped one passed;
                               one ctest could not run (program missing, fixture
                               failed) failed.
  pattern <test name>          prints a -R pattern that selects that test and no
                               other, whatever characters its name holds.
  passed-alone <name> <JUnit>  exits 0 only when the run held that one test and
                               it ran and passed: a rerun that ran nothing, or
                               something else, recovers nothing.

An unreadable JUnit file is an error (exit 2), never a count of zero.
"""
import sys
import xml.etree.ElementTree as ET


def cases(junit_path):
    return list(ET.parse(junit_path).getroot().iter("testcase"))


def skipped_by_the_test(case):
    # ctest's own words for a test that asked to be skipped; every other
    # "notrun" (a missing program, a failed fixture) is a failure to ctest.
    return any((s.get("message") or "").startswith("SKIP_") for s in case.iter("skipped"))


def failed(case):
    status = case.get("status")
    return status == "fail" or (status == "notrun" and not skipped_by_the_test(case))


def counts(junit_path):
    counted = [c for c in cases(junit_path) if c.get("status") != "disabled"]
    return len(counted), sum(failed(c) for c in counted)


def passed_alone(name, junit_path):
    ran = [c for c in cases(junit_path) if c.get("status") != "disabled"]
    return len(ran) == 1 and ran[0].get("name") == name and ran[0].get("status") == "run"


def pattern(name):
    # ctest's expressions take a backslash before any character as that
    # character itself, so every ASCII sign is escaped, not only the known ones.
    return "^" + "".join("\\" + c if c.isascii() and not (c.isalnum() or c == "_") else c for c in name) + "$"


def main(argv):
    try:
        if len(argv) == 3 and argv[1] == "counts":
            print(*counts(argv[2]))
            return 0
        if len(argv) == 3 and argv[1] == "pattern":
            print(pattern(argv[2]))
            return 0
        if len(argv) == 4 and argv[1] == "passed-alone":
            return 0 if passed_alone(argv[2], argv[3]) else 1
    except (OSError, ET.ParseError) as e:
        sys.stderr.write("ctest_results.py: cannot read the test results: {}\n".format(e))
        return 2
    sys.stderr.write("usage: ctest_results.py counts <JUnit> | pattern <name> | passed-alone <name> <JUnit>\n")
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
