#!/usr/bin/env bash
# Times the program's command line beside the pipeline benchmark's folder
# mode on the sample set, with a fresh user each: the usage alone (start-up
# and shut-down), the sample stitch through the program, and the same stitch
# without the program around it. Then the peak resident set of each stitch.
#   bench/command-line.sh [BUILD_DIR]   (default build/release)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build=$(cd "${1:-$root/build/release}" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/korvane-cmdline-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
"$root/tools/make-samples" "$work/samples" "$build"
mkdir -p "$work/home" "$work/config/Vendrel/Korvane3"
# No update check in the measured runs.
printf '\xff\xfe' >"$work/config/Vendrel/Korvane3/Korvane.INI"
printf '[Form]\r\nAutoUpdateCheck=0\r\n' | iconv -f UTF-8 -t UTF-16LE >>"$work/config/Vendrel/Korvane3/Korvane.INI"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=offscreen
program="$build/korvane"
stitch="$program -pA -pR -o $work/program.jpg -x $work/samples/sample-1.jpg $work/samples/sample-2.jpg \
$work/samples/sample-3.jpg $work/samples/sample-4.jpg $work/samples/sample-5.jpg $work/samples/sample-6.jpg \
$work/samples/sample-7.jpg $work/samples/sample-8.jpg"
folder="env KORVANE_STITCH_INPUT=$work/samples KORVANE_STITCH_OUTPUT=$work/folder.jpg $build/bench/korvane_bench_pipeline"
hyperfine --warmup 1 --runs 10 --export-markdown "$work/times.md" \
  -n "usage (-h)" "$program -h" -n "sample stitch, program" "$stitch" -n "sample stitch, folder mode" "$folder" \
  2>/dev/null
cat "$work/times.md"
for name in program folder; do
  cmd=$stitch
  [ "$name" = folder ] && cmd=$folder
  /usr/bin/time -f "$name: peak resident set %M KiB, %e s wall" $cmd >/dev/null 2>"$work/time.txt" || true
  tail -1 "$work/time.txt"
done
