#!/usr/bin/env bash
# exefinder as a person sees it: the build installed into a fresh prefix
# which makes the prefix's MIME and desktop databases as a package's triggers
# make them, then exefinder run from the prefix's bin/ with only that prefix
# in the XDG data folders and only the system's folders in PATH (a desktop
# session's PATH often lacks the prefix's bin/): it names the installed
# program, and the desktop's own query names the project file type and its
# default application, whose entry runs the installed program by its
# absolute path, quoted in a prefix with a space. It links no Qt library. A staged install (DESTDIR) makes no
# databases: the package's triggers do, and its entry names the program
# where the package puts it.
#   InstalledRun.sh <build folder>
set -uo pipefail
build=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/korvane-exefinder-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

prefix="$work/prefix"
if ! cmake --install "$build" --prefix "$prefix" >"$work/install.txt" 2>&1; then
  cat "$work/install.txt"
  echo "FAILED: cmake --install"
  exit 1
fi
[ -x "$prefix/bin/exefinder" ] || fail "install: no bin/exefinder"
# Every web export copies the viewer script from beside the program.
[ -f "$prefix/lib/korvane/KorvaneViewer/korvaViewer.js" ] || fail "install: no KorvaneViewer/korvaViewer.js"
if readelf -d "$prefix/bin/exefinder" | grep NEEDED | grep -qi qt; then
  fail "exefinder links Qt"
fi

mkdir -p "$work"/{home,config,etc,data}
run() { # output file [prefix]
  local at=${2:-$prefix}
  env -i HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_CONFIG_DIRS="$work/etc" \
    XDG_DATA_HOME="$work/data" XDG_DATA_DIRS="$at/share" PATH=/usr/bin:/bin \
    "$at/bin/exefinder" "$1"
}

# The install made the databases: no step by hand before exefinder answers.
for file in share/mime/mime.cache share/applications/mimeinfo.cache; do
  [ -s "$prefix/$file" ] || fail "install: no $file"
done
run "$work/answer.txt"
code=$?
[ "$code" -eq 0 ] || fail "installed: exit code $code, not 0"
answer=$(cat "$work/answer.txt" 2>/dev/null)
[ "$answer" = "$prefix/bin/korvane" ] || fail "installed: wrote '$answer', not '$prefix/bin/korvane'"
[ "$(wc -l <"$work/answer.txt")" -eq 0 ] || fail "installed: the answer ends with a line end"

# A prefix whose path the Exec line quotes (xdg-mime cannot read such a data
# folder, exefinder and the desktop's launchers can).
spaced="$work/pre fix"
if cmake --install "$build" --prefix "$spaced" >"$work/install.txt" 2>&1; then
  run "$work/spaced.txt" "$spaced" || fail "installed in '$spaced': exit code $?, not 0"
  answer=$(cat "$work/spaced.txt" 2>/dev/null)
  [ "$answer" = "$spaced/bin/korvane" ] || fail "installed in '$spaced': wrote '$answer'"
else
  cat "$work/install.txt"
  fail "cmake --install --prefix '$spaced'"
fi

# The desktop's query (xdg-utils; without a desktop named it asks file(1),
# which knows no installed types, so a desktop that asks the MIME database).
if command -v xdg-mime >/dev/null && command -v gio >/dev/null; then
  printf 'KRVF\0\0\0\1' >"$work/x.krv"
  desktop() {
    env -i HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_CONFIG_DIRS="$work/etc" \
      XDG_DATA_HOME="$work/data" XDG_DATA_DIRS="$prefix/share" XDG_CURRENT_DESKTOP=XFCE PATH=/usr/bin:/bin "$@"
  }
  type=$(desktop xdg-mime query filetype "$work/x.krv" 2>&1)
  [ "$type" = "application/x-korvane-project" ] || fail "xdg-mime query filetype x.krv: '$type'"
  opener=$(desktop xdg-mime query default application/x-korvane-project 2>&1)
  [ "$opener" = "korvane.desktop" ] || fail "xdg-mime query default: '$opener'"
  # The entry the desktop launches runs the installed program, whatever
  # the session's PATH.
  launched=$(grep '^Exec=' "$prefix/share/applications/korvane.desktop")
  [ "$launched" = "Exec=$prefix/bin/korvane %F" ] || fail "installed entry: '$launched'"
else
  fail "xdg-mime or gio is missing (xdg-utils, libglib2.0-bin: tools/install-deps.sh)"
fi

# A staged install leaves the databases to the package.
if DESTDIR="$work/stage" cmake --install "$build" --prefix /usr >"$work/stage.txt" 2>&1; then
  [ -f "$work/stage/usr/share/mime/packages/korvane.xml" ] || fail "staged install: no korvane.xml"
  staged=$(grep '^Exec=' "$work/stage/usr/share/applications/korvane.desktop")
  [ "$staged" = "Exec=/usr/bin/korvane %F" ] || fail "staged install's entry: '$staged'"
  [ ! -e "$work/stage/usr/share/mime/mime.cache" ] || fail "staged install: made a MIME database"
  [ ! -e "$work/stage/usr/share/applications/mimeinfo.cache" ] || fail "staged install: made a desktop database"
else
  cat "$work/stage.txt"
  fail "staged cmake --install"
fi

[ "$failures" -eq 0 ] && echo "installed exefinder: all passed"
exit $((failures > 0))
