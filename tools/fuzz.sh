#!/usr/bin/env bash
# Fuzzes the readers of outside bytes with libFuzzer (see fuzz/README.md).
#   tools/fuzz.sh TARGET [SECONDS]   fuzz one target (default 600 s)
#   tools/fuzz.sh --list             the targets
#   tools/fuzz.sh --seeds [TARGET]   rewrite the seed inputs in fuzz/corpus/
#   tools/fuzz.sh --merge TARGET     add the inputs of earlier runs that reach
#                                    new code to fuzz/corpus/TARGET (minimised)
# The build is the clang preset "fuzz" in build/fuzz (JOBS limits its jobs).
# Inputs found while fuzzing collect in build/fuzz/corpus/TARGET; a crash is
# saved in build/fuzz/artifacts/TARGET/ and ends the run with its report.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
jobs=${JOBS:-$(nproc)}

targets() { for f in fuzz/targets/*.cpp; do basename "$f" .cpp; done; }

build() {
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j"$jobs" --target "$@"
}

known() {
  [ -f "fuzz/targets/$1.cpp" ] || { echo "unknown target '$1'; targets: $(targets | tr '\n' ' ')" >&2; exit 2; }
}

case "${1:-}" in
  ""|-h|--help)
    sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'
    exit 0 ;;
  --list)
    targets
    exit 0 ;;
  --seeds)
    shift
    build korvane_fuzz_seeds
    build/fuzz/fuzz/korvane_fuzz_seeds fuzz/corpus "$@"
    exit 0 ;;
  --merge)
    known "${2:?target}"
    target=$2
    build "korvane_fuzz_$target"
    work=build/fuzz/corpus/$target
    mkdir -p "$work"
    build/fuzz/fuzz/korvane_fuzz_"$target" -merge=1 "fuzz/corpus/$target" "$work"
    exit 0 ;;
esac

target=$1
seconds=${2:-600}
known "$target"
build "korvane_fuzz_$target"
work=build/fuzz/corpus/$target
artifacts=build/fuzz/artifacts/$target
mkdir -p "$work" "$artifacts"
# New inputs go into the first folder only: the checked-in corpus stays as
# it is unless merged on purpose. A hang of 10 s counts as a finding.
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} \
  build/fuzz/fuzz/korvane_fuzz_"$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$artifacts/" "$work" "fuzz/corpus/$target"
