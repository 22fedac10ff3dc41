#!/usr/bin/env bash
# Builds and runs every test: the release build, then the image and threading
# tests under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
jobs=$(nproc)
tools/build.sh build/release -DCMAKE_BUILD_TYPE=Release
ctest --test-dir build/release --output-on-failure -j"$jobs" --timeout 600
tools/build.sh build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_SANITIZER=thread -DKORVANE_SANITIZER_SUBSET=ON
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  ctest --test-dir build/tsan --output-on-failure -j"$jobs" -L tsan --timeout 900
