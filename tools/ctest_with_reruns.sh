# Sourced by tools/test.sh, in its own shell and in the stages' shells.
CTEST_RERUN_TOOLS=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# ctest_with_reruns <rule> <reruns file> <ctest arguments...>: runs ctest; a failed
# test that tools/pick_reruns.py picks under <rule> (a failure from outside our
# code, never a failed assertion) runs once more, at once and alone. The first
# run's output stays in the log; the number of reruns goes into <reruns file>, and
# one summary line over both runs ends the output, in ctest's words, for the
# stage's count. A run in which no test ran, a test ctest could not run and a
# rerun that did not run its test and pass are failures.
ctest_with_reruns() {
  local rule=$1 reruns_file=$2; shift 2
  local results="$CTEST_RERUN_TOOLS/ctest_results.py"
  echo 0 > "$reruns_file"
  local junit; junit=$(mktemp --suffix=.xml)
  # The sanitizers' words come last in a test's output: keep all of it.
  ctest "$@" --no-tests=error --output-on-failure --test-output-size-failed 4000000 --output-junit "$junit"
  local rc=$?
  local total= failed_first=
  read -r total failed_first < <(python3 "$results" counts "$junit")
  if [ -z "$failed_first" ]; then
    rm -f "$junit"
    echo "ctest ended with $rc and left no results to read: no test counts as run"
    return 1
  fi
  local rerun=()
  [ "$rc" = 0 ] || mapfile -t rerun < <(python3 "$CTEST_RERUN_TOOLS/pick_reruns.py" "$rule" "$junit")
  rm -f "$junit"
  echo "${#rerun[@]}" > "$reruns_file"
  local recovered=0 name again
  for name in "${rerun[@]}"; do
    echo "running once more after a failure from outside the tests' own code: $name"
    again=$(mktemp --suffix=.xml)
    # Only a run of exactly that test, which passed, takes its failure back.
    ctest "$@" --no-tests=error --output-on-failure --output-junit "$again" \
        -R "$(python3 "$results" pattern "$name")" &&
      python3 "$results" passed-alone "$name" "$again" && recovered=$((recovered + 1))
    rm -f "$again"
  done
  local failed_now=$((failed_first - recovered))
  [ "$total" -gt 0 ] || echo "no test ran"
  echo "$((total - failed_now)) of $total tests passed, $failed_now tests failed out of $total (${#rerun[@]} reruns)"
  # ctest failing with no failed test counted is no pass either.
  [ "$total" -gt 0 ] && [ "$failed_now" = 0 ] && { [ "$rc" = 0 ] || [ "$failed_first" -gt 0 ]; }
}
