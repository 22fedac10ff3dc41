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
# The ninja log before the build: the lines it lacks afterwards are this
# build's steps (ninja may rewrite the log, but keeps each line as it was).
before=$(mktemp)
trap 'rm -f "$before"' EXIT
cp "$dir/.ninja_log" "$before" 2>/dev/null || true
CCACHE_STATSLOG=$stats cmake --build "$dir" -j"$(nproc)"
# A form header the Qt generators rewrite during the build is newer than the
# units that include it only after ninja has chosen what to compile, so those
# units would stay compiled against the old form (a crash at the first use of
# its widgets). The second pass compiles them; when nothing changed it costs
# a tenth of a second.
CCACHE_STATSLOG=$stats cmake --build "$dir" -j"$(nproc)"
# The five slowest compiles of this build, in seconds, into
# slowest-compiles.txt of the tree (empty when nothing was compiled).
grep -vxFf "$before" "$dir/.ninja_log" 2>/dev/null | awk -F'\t' '
  NF >= 4 && $4 ~ /\.o$/ {
    name = $4
    sub(/CMakeFiles\/[^\/]*\.dir\//, "", name)
    sub(/\.o$/, "", name)
    printf "%.0f\t%s\n", ($2 - $1) / 1000, name
  }' | sort -t$'\t' -k1,1nr | head -n5 >"$dir/slowest-compiles.txt" || true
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
