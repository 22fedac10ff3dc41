#!/usr/bin/env bash
# Builds and runs every test: the release build, then the image, threading,
# panorama, interpolation and matching tests under ThreadSanitizer.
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

rm -rf build/release/test-results build/tsan/test-results
tools/build.sh build/release -DCMAKE_BUILD_TYPE=Release
rc=0
run_ctest "$logs/release" --test-dir build/release --timeout 600 || rc=1

# -O1 with line tables only: the sanitizer build is about races, and this
# keeps its compile time (the whole core once more) low on small machines.
tools/build.sh build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" \
  -DKORVANE_SANITIZER=thread -DKORVANE_SANITIZER_SUBSET=ON
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  run_ctest "$logs/tsan" --test-dir build/tsan -L '^(image|threading|panorama|interpolation|matching|render)$' --timeout 900 || rc=1

# One closing line over both runs, counted from gtest's reports. A folder
# whose executable crashed wrote no report: ctest's own count covers it.
passed=0 failed=0 skipped=0
for xml in build/release/test-results/*.xml build/tsan/test-results/*.xml; do
  [ -f "$xml" ] || continue
  head=$(grep -m1 -o '<testsuites [^>]*>' "$xml" || true)
  t=$(sed -nE 's/.* tests="([0-9]+)".*/\1/p' <<<"$head")
  f=$(sed -nE 's/.* failures="([0-9]+)".*/\1/p' <<<"$head")
  d=$(sed -nE 's/.* disabled="([0-9]+)".*/\1/p' <<<"$head")
  s=$(grep -c 'result="skipped"' "$xml" || true)
  passed=$((passed + ${t:-0} - ${f:-0} - ${d:-0} - ${s:-0}))
  failed=$((failed + ${f:-0}))
  skipped=$((skipped + ${s:-0}))
done
if [ "$rc" -ne 0 ] && [ "$failed" -eq 0 ]; then
  failed=$(cat "$logs"/release "$logs"/tsan 2>/dev/null | sed -nE 's/.* ([0-9]+) tests failed out of .*/\1/p' | awk "{s+=\$1} END {print s+0}")
  [ "${failed:-0}" -gt 0 ] || failed=1
fi
echo "tests: $passed passed, $failed failed, $skipped skipped"
exit $rc
