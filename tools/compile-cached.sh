#!/bin/sh
# The compiler launcher of every build tree (CMakeLists.txt):
#   tools/compile-cached.sh <source root> <ccache> <compiler> <arguments...>
# Runs the compile through ccache with the settings all clones share, so that
# a fresh clone of a commit another clone has built compiles nothing.
#
# A precompiled header differs from one compile to the next even from the
# same inputs (gcc lays out its heap by the addresses it gets, and by the
# length of the folder it runs in), and ccache hashes it into every unit
# built on it. A tree whose header was compiled afresh therefore missed the
# cache in all of those units. So next to each precompiled header this
# writes <header>.gch.sum, a digest of what the header is made from (the
# compile's arguments with the source root left out, and the name and
# contents of every file it read, from its dependency file), which ccache
# hashes in its place.
set -eu
root=$1 ccache=$2
shift 2
export CCACHE_BASEDIR="$root" CCACHE_SLOPPINESS=pch_defines,time_macros \
       CCACHE_INODECACHE=true CCACHE_PCH_EXTSUM=true

out= dep= prev=
for arg in "$@"; do
  case $prev in
    -o) out=$arg ;;
    -MF) dep=$arg ;;
  esac
  prev=$arg
done
case $out in
  *.gch) ;;
  *) exec "$ccache" "$@" ;;
esac

# A digest left from an earlier header must not outlive a failed compile.
rm -f "$out.sum"
"$ccache" "$@"
# Without a dependency file there is nothing to name the inputs by: ccache
# then hashes the header itself, as before.
[ -n "$dep" ] && [ -f "$dep" ] || exit 0
{
  printf '%s\n' "$@"
  # The dependency file: "target: input input \" lines.
  sed -e '1s/^[^:]*://' -e 's/\\$//' "$dep" | tr -s ' \t' '\n\n' | sed '/^$/d' |
    xargs sha256sum
} | awk -v root="$root" '{
      while ((i = index($0, root)) > 0)
        $0 = substr($0, 1, i - 1) "." substr($0, i + length(root))
      print
    }' | sha256sum | cut -d' ' -f1 >"$out.sum.tmp"
mv "$out.sum.tmp" "$out.sum"
