#!/usr/bin/env bash
# Fresh machine: install what is missing, build, install the program, then
# the main job: stitch a small sample set of photographs and print where the
# panorama went and how to start the program.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
tools/build.sh build/release -DCMAKE_BUILD_TYPE=Release
prefix="${KORVANE_PREFIX:-$HOME/.local}"
cmake --install build/release --prefix "$prefix" >/dev/null
samples="$PWD/build/samples"
panorama="$PWD/build/sample-panorama.jpg"
rm -rf "$samples"
mkdir -p "$samples"
tools/make-samples "$samples"
KORVANE_STITCH_INPUT="$samples" KORVANE_STITCH_OUTPUT="$panorama" build/release/bench/korvane_bench_pipeline
echo "Panorama: $panorama"
echo "Start the program: $prefix/bin/korvane"
