#!/usr/bin/env python3
"""Which failed tests of a ctest run (its JUnit file) may run once more.

A test runs again only when its failure came from outside our code:

  --wine         a fault in one of wine's own modules (our test main names the
                 module), or a program that died before running any test; a
                 program's shard ("<program>/<i>of<n>") is judged as its program;
  --leak-tracer  LeakSanitizer's own stop-the-world tracer crashing at exit
                 ("Tracer caught signal ... LeakSanitizer has encountered a
                 fatal error") after every test of the program had passed, with
                 no leak report and no other sanitizer's error.

Never after a failed assertion. Prints one test name a line.
"""
import re
import sys
import xml.etree.ElementTree as ET

FAILED_ASSERTION = re.compile(r"^\[  FAILED  \]|:\d+: Failure$", re.M)
WINE_FAULT = re.compile(r"unhandled exception 0x[0-9a-f]+ at \S+ in (.+?) in thread \d+; the test program ends")
# Unanchored: the sanitizer writes to stderr, which may land mid-line in the log.
TRACER_CRASH = re.compile(r"Tracer caught signal \d+")
LEAK_CHECKER_STOPPED = re.compile(r"==\d+==LeakSanitizer has encountered a fatal error\.")
# Anything a sanitizer reports about the program itself, a leak included.
SANITIZER_FINDING = re.compile(
    r"^(Direct|Indirect) leak of |^==\d+==ERROR: |: runtime error: |^SUMMARY: \w+Sanitizer", re.M)
ALL_PASSED = re.compile(r"^\[  PASSED  \] \d+ tests?\.$", re.M)


def wine_fault_outside_the_program(name, out):
    if FAILED_ASSERTION.search(out):
        return False  # a real failure, even when a crash followed it
    fault = WINE_FAULT.search(out)
    if fault:
        program = name.split("/", 1)[0]
        return fault.group(1).lower() != program.lower() + ".exe"
    return "[==========] Running" not in out


def leak_tracer_crash_after_a_pass(name, out):
    del name
    return (TRACER_CRASH.search(out) is not None and LEAK_CHECKER_STOPPED.search(out) is not None
            and ALL_PASSED.search(out) is not None and not FAILED_ASSERTION.search(out)
            and not SANITIZER_FINDING.search(out))


RULES = {"--wine": wine_fault_outside_the_program, "--leak-tracer": leak_tracer_crash_after_a_pass}


def failed_cases(junit_path):
    for case in ET.parse(junit_path).getroot().iter("testcase"):
        if case.get("status") == "fail":
            yield case.get("name", ""), "".join(e.text or "" for e in case.iter("system-out"))


def pick(rule, junit_path):
    return [name for name, out in failed_cases(junit_path) if RULES[rule](name, out)]


def main(argv):
    if len(argv) != 3 or argv[1] not in RULES:
        sys.stderr.write("usage: pick_reruns.py --wine|--leak-tracer <ctest JUnit file>\n")
        return 2
    for name in pick(argv[1], argv[2]):
        print(name)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
