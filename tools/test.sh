#!/usr/bin/env bash
# Builds everything and runs every test: the Linux build, the sanitizer build and the
# Windows build under wine. Set-up runs first, so this works on a fresh Debian 12 machine.
set -uo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ROOT"
JOBS=$(nproc)
bash tools/setup.sh || exit 1

passed=0; failed=0; stage_failed=()
start_all=$(date +%s)
LOGDIR="$ROOT/build/stage-logs"; mkdir -p "$LOGDIR"; rm -f "$LOGDIR"/*.reruns

stage() {  # stage <name> <command...>: runs a stage, times it, keeps the ctest counts
  local name=$1; shift
  local t0=$(date +%s) log="$LOGDIR/$name.log"
  echo "==== $name"
  "$@" 2>&1 | tee "$log"
  local rc=${PIPESTATUS[0]}
  local line total fails
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n1)
  if [ -n "$line" ]; then
    total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")
    fails=$(sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/' <<<"$line")
    passed=$((passed + total - fails)); failed=$((failed + fails))
  fi
  [ "$rc" = 0 ] || stage_failed+=("$name")
  echo "==== $name: $([ "$rc" = 0 ] && echo ok || echo FAILED) in $(( $(date +%s) - t0 )) s"
}

# ctest_with_reruns: ctest with one more run for a failure from outside our code.
source "$ROOT/tools/ctest_with_reruns.sh"

linux_build() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANTA_TESTS=ON -DORVANTA_BENCH=ON >/dev/null &&
  cmake --build build -j "$JOBS"
}
linux_tests() {
  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir build -j "$JOBS" --no-tests=error --output-on-failure --timeout 300
}
# The launcher driven by real X input through the wizard into the game, a remapping and
# a test run: alone, because its clicks wait on the launcher's own pace. The test reads
# the screen from Xvfb's frame buffer file.
end_to_end_in_display() {
  local fb; fb=$(mktemp -d)
  ORVANTA_E2E=1 ORVANTA_E2E_FRAMEBUFFER="$fb/Xvfb_screen0" xvfb-run -a -s "-screen 0 1280x1024x24 -fbdir $fb" \
    ctest --test-dir build -R '^EndToEnd\.' --no-tests=error --output-on-failure --timeout 400
  local rc=$?
  rm -rf "$fb"
  return $rc
}
linux_end_to_end() {
  end_to_end_in_display
}
# The sanitizer build runs the portable digest and CRC code (the Linux build
# the CPU's SHA and carry-less multiply instructions where it has them), so
# both paths are tested.
asan_build() {
  CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DORVANTA_SANITIZE=ON -DORVANTA_BENCH=OFF -DORVANTA_PORTABLE_DIGESTS=ON >/dev/null &&
  cmake --build build-asan -j "$JOBS"
}
# LeakSanitizer's own tracer, which stops every thread to look for leaks at exit,
# has been seen to crash now and then in a program whose tests all passed; such a
# test runs once more. A leak report, any other sanitizer's error or a failed
# assertion never does.
asan_tests() {
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions="$ROOT/tests/sanitizers/lsan.supp":print_suppressions=0 \
  xvfb-run -a -s "-screen 0 1280x1024x24" bash -c "source '$ROOT/tools/ctest_with_reruns.sh'; \
    ctest_with_reruns --leak-tracer '$LOGDIR/asan-tests.reruns' --test-dir build-asan -j $JOBS --timeout 600"
}
# ThreadSanitizer where threads meet: the sound engine's mixer runs on SDL's audio thread;
# the launcher's workers, game watcher and file dialogs hand results between threads.
TSAN_TESTS='^(SoundThreads|SoundEngine|SoundDisk|Mixer|ShellWorker\.|ShellWorkerImport\.|ShellAutoSearch|ShellGameWatcher|ShellFileDialogs|ShellBackgroundJob)'
tsan_build() {
  CC=clang CXX=clang++ cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DORVANTA_TSAN=ON -DORVANTA_BENCH=OFF >/dev/null &&
  cmake --build build-tsan -j "$JOBS" --target ios_tests launcher_shell_tests
}
tsan_tests() {
  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  ctest --test-dir build-tsan -R "$TSAN_TESTS" -j "$JOBS" --no-tests=error --output-on-failure --timeout 600
}
# Coverage-guided fuzzing of every parser of outside input (tests/fuzz), a
# bounded time per target over the seed corpora; any crash, leak, timeout or
# out-of-memory fails the stage.
fuzz_build() {
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DORVANTA_FUZZ=ON -DORVANTA_TESTS=OFF -DORVANTA_BENCH=OFF >/dev/null &&
  cmake --build build-fuzz -j "$JOBS" --target ov_fuzz
}
fuzz_run() {
  tests/fuzz/run.sh build-fuzz 20 "$JOBS"
}
# The Windows build, and its package: a zip of the program folder (cpack).
windows_build() {
  cmake -S . -B build-win -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-mingw64.cmake" -DORVANTA_BENCH=OFF >/dev/null &&
  cmake --build build-win -j "$JOBS" &&
  (cd build-win && cpack -G ZIP)
}
# Runs inside the stage's X display, so wine's desktop belongs to it.
windows_tests_in_display() {
  # The first start builds the prefix in the background; tests that open GL
  # windows fail until it is complete, so wait for its server to finish.
  wineboot -i </dev/null >/dev/null 2>&1
  wineserver -w
  # Wine hands its own standard error to every process it starts. A wine
  # server, service or desktop (explorer.exe /desktop) started by a test
  # program would keep that program's output pipe, and ctest would wait for
  # the pipe until that process ended: the server and services with the
  # stage, the desktop once no other program was left. So they start here,
  # away from every pipe, and stay for the whole stage: the server by -p, the
  # services with it, and the desktop, which ends about a second after its
  # last program, by a command prompt that waits on its input until the end.
  wineserver -p </dev/null >/dev/null 2>&1
  local hold; hold=$(mktemp -d)
  mkfifo "$hold/input"
  # Its input is a pipe that it holds open for writing itself: it never ends.
  wine cmd 0<>"$hold/input" >"$hold/output" 2>/dev/null &
  local holder=$! rc=0
  echo "echo desktop-held" >"$hold/input"
  until grep -q desktop-held "$hold/output"; do
    kill -0 "$holder" 2>/dev/null || { echo "the command prompt that keeps wine's desktop ended at its start"; rc=1; break; }
    sleep 0.1
  done
  if [ "$rc" = 0 ]; then
    # Wine's own threads have been seen to fault while a test program starts and
    # stops SDL over and over; such a program ends at once (our test main), with
    # a line naming the module the fault was in.
    rm -rf build-win/tests/shard-reports
    ctest_with_reruns --wine "$RERUN_FILE" --test-dir build-win -j "$JOBS" --timeout 600
    rc=$?
    # The shards of each program together ran each of its tests exactly once.
    [ "$rc" = 0 ] && { python3 tools/check_shards.py build-win "$JOBS" || rc=1; }
  fi
  wineserver -k >/dev/null 2>&1
  wait "$holder" 2>/dev/null
  rm -rf "$hold"
  return $rc
}
# The same road with OrvantaLauncher.exe and orvanta.exe under wine, in a prefix of its own,
# from the Windows package unpacked into a fresh folder; and "--play" from it.
windows_end_to_end() {
  local prefix; prefix=$(mktemp -d)
  WINEDEBUG=-all WINEPREFIX="$prefix" xvfb-run -a -s "-screen 0 640x480x24" \
    bash -c 'wineboot -i </dev/null >/dev/null 2>&1; wineserver -w'
  WINEDEBUG=-all WINEPREFIX="$prefix" ORVANTA_E2E_WINE="$ROOT/build-win" end_to_end_in_display
  local rc=$?
  WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1
  rm -rf "$prefix"
  return $rc
}
windows_tests() {
  local prefix; prefix=$(mktemp -d)
  WINEDEBUG=-all WINEPREFIX="$prefix" JOBS="$JOBS" RERUN_FILE="$LOGDIR/windows-tests.reruns" xvfb-run -a -s "-screen 0 1280x1024x24" \
    bash -c "source '$ROOT/tools/ctest_with_reruns.sh'; $(declare -f windows_tests_in_display); windows_tests_in_display"
  local rc=$?
  rm -rf "$prefix"
  return $rc
}

stage linux-build linux_build
stage linux-tests linux_tests
stage linux-end-to-end linux_end_to_end
stage asan-build asan_build
stage asan-tests asan_tests
stage tsan-build tsan_build
stage tsan-tests tsan_tests
stage fuzz-build fuzz_build
stage fuzz-run fuzz_run
stage windows-build windows_build
stage windows-tests windows_tests
stage windows-end-to-end windows_end_to_end

echo "==== all stages in $(( $(date +%s) - start_all )) s"
if [ ${#stage_failed[@]} -gt 0 ]; then
  echo "failed stages: ${stage_failed[*]}"
  [ "$failed" -gt 0 ] || failed=1
fi
reruns=$(cat "$LOGDIR"/*.reruns 2>/dev/null | awk '{ n += $1 } END { print n + 0 }')
echo "$passed passed, $failed failed, $reruns reruns"
[ ${#stage_failed[@]} -eq 0 ]
