#!/usr/bin/env bash
# Builds and runs every test: the release build, then the image and threading
# tests under ThreadSanitizer.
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

tools/build.sh build/release -DCMAKE_BUILD_TYPE=Release
rc=0
run_ctest "$logs/release" --test-dir build/release --timeout 600 || rc=1

tools/build.sh build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_SANITIZER=thread -DKORVANE_SANITIZER_SUBSET=ON
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  run_ctest "$logs/tsan" --test-dir build/tsan -L tsan --timeout 900 || rc=1

# One closing line over both runs.
passed=0 failed=0
for log in "$logs"/release "$logs"/tsan; do
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1 || true)
  if [ -n "$line" ]; then
    f=$(sed -E 's/.*tests passed, ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$line")
    t=$(sed -E 's/.*tests passed, ([0-9]+) tests failed out of ([0-9]+).*/\2/' <<<"$line")
    passed=$((passed + t - f))
    failed=$((failed + f))
  fi
done
echo "tests: $passed passed, $failed failed"
exit $rc
