#!/usr/bin/env bash
# Configures and builds one build tree: tools/build.sh <dir> [cmake options...]
# Its last line tells how many of the build's compiles the compiler cache
# answered.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1; shift
cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
# Every compile of this build appends its outcome to the build's own log,
# which leaves the cache's machine-wide counters alone.
stats=$(cd "$dir" && pwd)/ccache-stats.log
rm -f "$stats"
CCACHE_STATSLOG=$stats cmake --build "$dir" -j"$(nproc)"
compiles=0 hits=0
if [ -f "$stats" ]; then
  compiles=$(grep -c '^# ' "$stats" || true)
  hits=$(grep -cE '^(direct|preprocessed)_cache_hit$' "$stats" || true)
fi
if [ "$compiles" -gt 0 ]; then
  echo "$dir: compiler cache answered $hits of $compiles compiles ($((100 * hits / compiles))%)"
else
  echo "$dir: nothing to compile"
fi
