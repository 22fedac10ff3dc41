#!/usr/bin/env bash
# Runs every test of a built tree N times over, twice as many at once as the
# machine has cores, so that each run meets a loaded machine: a test that
# depends on timing or on which thread runs a task fails here before it
# fails someone else.
#   tools/repeat.sh [-n N] [-j jobs] [build folder] [ctest options...]
# N defaults to 20, jobs to twice the cores, the folder to build/release;
# further options go to ctest (-L view, -R '^io$', ...). A test stops at its
# first failure. The last line counts the tests and the failed ones.
set -euo pipefail
cd "$(dirname "$0")/.."
repeats=20
jobs=$((2 * $(nproc)))
while getopts "n:j:" option; do
  case $option in
    n) repeats=$OPTARG ;;
    j) jobs=$OPTARG ;;
    *) echo "usage: $0 [-n N] [-j jobs] [build folder] [ctest options...]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
dir=build/release
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then
  dir=$1; shift
fi
# The sanitizer trees' options as tools/test.sh runs them, unless given
# (the release tree's programs ignore them).
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1 second_deadlock_stack=1}
# Each run of a test program takes its cases in an order of its own, so
# that a case meeting what an earlier one left behind fails here too (the
# seed is printed at the top of a failed run's output).
export GTEST_SHUFFLE=${GTEST_SHUFFLE:-1}
log=$(mktemp)
trap 'rm -f "$log"' EXIT

rc=0
SECONDS=0
# A random order each time, so that different tests meet each other.
ctest --test-dir "$dir" --repeat until-fail:"$repeats" --schedule-random -j"$jobs" --timeout 1800 \
  --output-on-failure "$@" 2>&1 | tee "$log" || rc=$?
tests=$(sed -nE 's/.*tests passed, ([0-9]+) tests failed out of ([0-9]+).*/\2/p' "$log" | tail -n1)
failed=$(sed -n '/The following tests FAILED:/,$p' "$log" | sed -nE 's/^[[:space:]]*[0-9]+ - ([^ ]+) \(.*/\1/p' |
         tr '\n' ' ')
echo "repeat: ${tests:-0} tests $repeats times each, -j$jobs, $SECONDS s wall; failed: ${failed:-none}"
exit $rc
