#!/usr/bin/env bash
# Builds and runs every test: the release build and its tests (the two
# sanitizer trees build beside them), then the tests of the folders with
# threads under ThreadSanitizer (KORVANE_TSAN_FOLDERS in
# cmake/KorvaneTests.cmake), then every test folder and the fuzz corpus
# replays under AddressSanitizer with UndefinedBehaviorSanitizer and the leak
# check.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
jobs=$(nproc)
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

# The budget: one line per build and test run, shown before the closing line.
budget=()
# timed <label> <command...>: runs the command and notes its wall and CPU
# time (user and system, its children included) under the label, followed
# by what the command left in $logs/note. The command runs in a subshell
# whose "times" count its own processes only, not a job the script runs
# beside it.
timed() {
  local label=$1; shift
  local rc=0 line start=$EPOCHREALTIME
  rm -f "$logs/note" "$logs/times"
  ( trap 'times >"$logs/times"' EXIT; "$@" ) || rc=$?
  line=$(awk -v label="$label:" -v wall="$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { print b - a }')" '
    { for (i = 1; i <= NF; ++i) { split($i, t, /[ms]/); cpu += t[1] * 60 + t[2] } }
    END { printf "%-15s %5.0f s wall, %5.0f CPU-s", label, wall, cpu }' "$logs/times")
  if [ -f "$logs/note" ]; then
    line+=", $(cat "$logs/note")"
  fi
  budget+=("$line")
  return $rc
}

# build_tree <dir> [cmake options...]: tools/build.sh, with its compiler
# cache figure (its last line) as the note.
build_tree() {
  tools/build.sh "$@" | tee "$logs/build" || return
  tail -n1 "$logs/build" | sed -E 's/^[^:]*: //' >"$logs/note"
}

# slowest <dir>: the five slowest compiles of the tree's last build
# (tools/build.sh), each as a budget line under the build's own.
slowest() {
  local seconds name
  [ -f "$1/slowest-compiles.txt" ] || return 0
  while IFS=$'\t' read -r seconds name; do
    budget+=("$(printf '  %5s s  %s' "$seconds" "$name")")
  done <"$1/slowest-compiles.txt"
}

run_ctest() {
  local log=$1; shift
  local rc=0
  ctest "$@" --output-on-failure -j"$jobs" 2>&1 | tee "$log" || rc=$?
  return $rc
}

# The two sanitizer trees, built one after the other.
# -O1 with line tables only: the ThreadSanitizer build is about races, and
# this keeps its compile time (the whole core once more) low on small
# machines.
sanitizer_builds() {
  timed "tsan build" build_tree build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" \
    -DKORVANE_SANITIZER=thread -DKORVANE_SANITIZER_SUBSET=ON || return
  slowest build/tsan
  timed "asan build" build_tree build/asan --preset asan || return
  slowest build/asan
}

rm -rf build/release/test-results build/tsan/test-results build/asan/test-results
timed "release build" build_tree build/release -DCMAKE_BUILD_TYPE=Release
slowest build/release
rc=0
# The sanitizer trees build beside the release tests, at the lowest
# priority: those tests leave a core idle while they wait (on a browser's
# virtual time, a child program, the disk), and the builds take that time
# rather than a stretch of their own before each sanitizer run. Their
# budget lines are their own wall and CPU time, spent beside the tests; the
# builds' output follows the tests'.
(
  logs=$logs/beside
  mkdir "$logs"
  renice -n 19 -p "$BASHPID" >/dev/null 2>&1 || true
  budget=()
  sanitizer_builds >"$logs/output" 2>&1 || { echo $? >"$logs/failed"; exit 0; }
  printf '%s\n' "${budget[@]}" >"$logs/budget"
) &
beside=$!
trap 'kill "$beside" 2>/dev/null || true; rm -rf "$logs"' EXIT
timed "release tests" run_ctest "$logs/release" --test-dir build/release --timeout 600 || rc=1
wait "$beside"
cat "$logs/beside/output"
if [ -f "$logs/beside/failed" ]; then
  exit "$(cat "$logs/beside/failed")"
fi
mapfile -t -O "${#budget[@]}" budget < <(sed -E 's/^((tsan|asan) build:.*)/\1, beside the release tests/' "$logs/beside/budget")

TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  timed "tsan tests" run_ctest "$logs/tsan" --test-dir build/tsan --timeout 900 || rc=1

# Memory errors, undefined behaviour and leaks: a report ends the process
# with an abort, which fails its test.
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1" \
  timed "asan tests" run_ctest "$logs/asan" --test-dir build/asan --timeout 900 || rc=1

# One closing line over the three runs, counted from the reports (gtest's,
# and the replay programs' in the same form).
# The totals of one report: t cases, f failed, d disabled, s skipped.
report_counts() {
  local head
  head=$(grep -m1 -o '<testsuites [^>]*>' "$1" 2>/dev/null || true)
  t=$(sed -nE 's/.* tests="([0-9]+)".*/\1/p' <<<"$head")
  f=$(sed -nE 's/.* failures="([0-9]+)".*/\1/p' <<<"$head")
  d=$(sed -nE 's/.* disabled="([0-9]+)".*/\1/p' <<<"$head")
  s=$(grep -c 'result="skipped"' "$1" 2>/dev/null || true)
  t=${t:-0} f=${f:-0} d=${d:-0} s=${s:-0}
}
passed=0 failed=0 skipped=0
for run in release tsan asan; do
  for xml in build/$run/test-results/*.xml; do
    [ -f "$xml" ] || continue
    report_counts "$xml"
    passed=$((passed + t - f - d - s))
    failed=$((failed + f))
    skipped=$((skipped + s))
  done
  # A test that failed without a failing case in its report (a crash, a
  # sanitizer report, a leak found at exit after the report was written)
  # counts as one failure, and its report's cases do not count as passed.
  [ -f "$logs/$run" ] || continue
  for name in $(sed -n '/The following tests FAILED:/,$p' "$logs/$run" |
                sed -nE 's/^[[:space:]]*[0-9]+ - ([^ ]+) \(.*/\1/p'); do
    report_counts "build/$run/test-results/$name.xml"
    if [ "$f" -eq 0 ]; then
      passed=$((passed - (t - d - s)))
      failed=$((failed + 1))
    fi
  done
done
if [ "$rc" -ne 0 ] && [ "$failed" -eq 0 ]; then
  failed=1
fi
# The failed cases by name, where the log's last lines show them.
for run in release tsan asan; do
  set -- build/$run/test-results/*.xml
  if [ -f "$1" ]; then
    python3 tools/failed-cases.py "$run" "$@"
  fi
done
printf '%s\n' "${budget[@]}"
# The whole command: its wall time and the CPU time of all it ran (the
# shell's own "times", taken here rather than in a subshell).
times >"$logs/times"
awk -v wall="$SECONDS" 'NR == 2 {
  split($0, t, /[ms ]+/)
  printf "%-15s %5.0f s wall, %5.0f CPU-s\n", "total:", wall, t[1] * 60 + t[2] + t[3] * 60 + t[4]
}' "$logs/times"
echo "tests: $passed passed, $failed failed, $skipped skipped"
exit $rc
