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
rm -f "$panorama"
# The stitch through the installed program, headless: -x ends it by itself,
# its messages name what failed and its exit code tells. Its progress speaks
# the language of LANG (or LANGUAGE, LC_ALL, LC_MESSAGES); a machine that
# names none would get the program's German source texts, so this log is
# English there.
locale_named() {
  # LANGUAGE first; else the first of LC_ALL, LC_MESSAGES, LANG that is set
  # decides, as the program reads them.
  [ -n "${LANGUAGE:-}" ] && return 0
  local value=${LC_ALL:-${LC_MESSAGES:-${LANG:-}}}
  case "$value" in
    "" | C | C.* | POSIX) return 1 ;;
  esac
  return 0
}
language=${LANGUAGE:-}
locale_named || language=en_US
status=0
LANGUAGE=$language QT_QPA_PLATFORM=offscreen "$prefix/bin/korvane" -pA -pR -o "$panorama" -x \
  "$samples"/sample-*.jpg || status=$?
if [ "$status" -ne 0 ] || [ ! -s "$panorama" ]; then
  echo "The sample stitch failed (exit code $status)." >&2
  exit $(( status != 0 ? status : 1 ))
fi
echo "Panorama: $panorama"
echo "Start the program: $prefix/bin/korvane"
