#!/usr/bin/env bash
# Builds and runs every test: the release build, then the image, threading,
# panorama, interpolation, matching, render and view tests under ThreadSanitizer,
# then every test folder and the fuzz corpus replays under AddressSanitizer
# with UndefinedBehaviorSanitizer and the leak check.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
jobs=$(nproc)
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

run_ctest() {
  local log=$1; shift
  local rc=0
  ctest "$@" --output-on-failure -j"$jobs" 2>&1 | tee "$log" || rc=$?
  return $rc
}

rm -rf build/release/test-results build/tsan/test-results build/asan/test-results
tools/build.sh build/release -DCMAKE_BUILD_TYPE=Release
rc=0
run_ctest "$logs/release" --test-dir build/release --timeout 600 || rc=1

# -O1 with line tables only: the sanitizer build is about races, and this
# keeps its compile time (the whole core once more) low on small machines.
tools/build.sh build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" \
  -DKORVANE_SANITIZER=thread -DKORVANE_SANITIZER_SUBSET=ON
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  run_ctest "$logs/tsan" --test-dir build/tsan -L '^(image|threading|panorama|interpolation|matching|render|view)$' --timeout 900 || rc=1

# Memory errors, undefined behaviour and leaks: a report ends the process
# with an abort, which fails its test.
tools/build.sh build/asan --preset asan
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1" \
  run_ctest "$logs/asan" --test-dir build/asan --timeout 900 || rc=1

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
echo "tests: $passed passed, $failed failed, $skipped skipped"
exit $rc
