#!/usr/bin/env bash
# Fresh machine: install what is missing, build, run the main job.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
tools/build.sh build/release -DCMAKE_BUILD_TYPE=Release
# The main job, until the program exists: the benchmarks.
for b in build/release/bench/korvane_bench_*; do
  [ -x "$b" ] && "$b" --benchmark_min_time=0.2
done
