#!/usr/bin/env bash
# Runs every fuzz target of a build folder for a bounded time over its seed
# corpus, its saved regression inputs and what earlier runs found. Fails on any
# crash, leak, timeout, out-of-memory or broken promise; the input that did it
# is left in <build>/fuzz/work/<target>/ and its log is printed.
#
# Usage: tests/fuzz/run.sh BUILD_DIR [SECONDS_PER_TARGET=20] [PARALLEL=2] [extra libFuzzer flags...]
# FUZZ_TARGETS="zip plist" limits the run to those targets.
set -uo pipefail
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
BUILD=$(cd "${1:?usage: run.sh BUILD_DIR [SECONDS] [PARALLEL]}" && pwd)
SECONDS_EACH=${2:-20}
PARALLEL=${3:-2}
shift $(( $# < 3 ? $# : 3 ))
EXTRA=("$@")
read -r -a TARGETS <<<"${FUZZ_TARGETS:-zip inflate plist macho config caf image save savejson gamesave}"
WORK="$BUILD/fuzz/work"
SEEDS="$BUILD/fuzz/seeds"
[ -f "$SEEDS/stamp" ] || { echo "fuzz: no seed corpora in $SEEDS (build the ov_fuzz target)"; exit 1; }

# A small quarantine keeps freed memory from counting against the memory limit,
# which is there to catch what the parsers hold.
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0:quarantine_size_mb=64
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run_one() {  # run_one <target>: exit status of the fuzzer, log in $WORK/<target>.log
  local name=$1 exe="$BUILD/tests/fuzz/$1_fuzz" dir="$WORK/$1"
  mkdir -p "$dir/corpus"
  local corpora=("$dir/corpus" "$SEEDS/$name")
  [ -d "$HERE/regressions/$name" ] && corpora+=("$HERE/regressions/$name")
  "$exe" -max_total_time="$SECONDS_EACH" -rss_limit_mb=1024 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$dir/" ${EXTRA[@]+"${EXTRA[@]}"} "${corpora[@]}" >"$WORK/$name.log" 2>&1
}

mkdir -p "$WORK"
for name in "${TARGETS[@]}"; do
  [ -x "$BUILD/tests/fuzz/${name}_fuzz" ] || { echo "fuzz: $BUILD/tests/fuzz/${name}_fuzz is missing"; exit 1; }
  rm -f "$WORK/$name.rc"
done
running=0
for name in "${TARGETS[@]}"; do
  if [ "$running" -ge "$PARALLEL" ]; then wait -n; running=$((running - 1)); fi
  ( run_one "$name"; echo $? >"$WORK/$name.rc" ) &
  running=$((running + 1))
done
wait

failed=()
for name in "${TARGETS[@]}"; do
  log="$WORK/$name.log"
  rc=$(cat "$WORK/$name.rc" 2>/dev/null || echo 1)
  stat_of() { grep -E "^stat::$1:" "$log" | awk '{print $2}' | tail -n1; }
  printf 'fuzz: %-8s %s  %s runs, %s exec/s, %s new inputs, peak %s MB\n' "$name" \
    "$([ "$rc" = 0 ] && echo ok || echo FAILED)" "$(stat_of number_of_executed_units)" \
    "$(stat_of average_exec_per_sec)" "$(stat_of new_units_added)" "$(stat_of peak_rss_mb)"
  if [ "$rc" != 0 ]; then
    failed+=("$name")
    echo "---- $log (last 60 lines)"
    tail -n 60 "$log"
    echo "----"
  fi
done
[ ${#failed[@]} -eq 0 ] || { echo "fuzz: failed: ${failed[*]}"; exit 1; }
