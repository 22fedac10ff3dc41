#!/usr/bin/env bash
# RunPart.sh <part> <parts> <test program> [arguments...]: runs one of
# <parts> consecutive stretches of the cases the program would run with
# these arguments, in the program's own order. Unlike gtest's sharding,
# which deals the cases out in turn, each stretch keeps the neighbours its
# cases have in the whole run: cases of one suite stay together, and a case
# meets the state its predecessors leave, as it does when the whole program
# runs. (Part 0 of 1 is the whole run.)
set -euo pipefail
part=$1 parts=$2 program=$3
shift 3

# The listing (without the report, which the run writes): a suite's line
# ends with its dot, its cases follow indented; anything else the program
# prints there is no case.
listing=()
for argument in "$@"; do
  [[ $argument == --gtest_output=* ]] || listing+=("$argument")
done
mapfile -t cases < <("$program" --gtest_list_tests "${listing[@]}" | awk '
  /^[^ #][^ ]*\.( |$)/ { suite = $1; next }
  /^  [^ ]/ && suite != "" { print suite $1 }')
count=${#cases[@]}
from=$((part * count / parts))
to=$(((part + 1) * count / parts))
filter=""
for ((i = from; i < to; ++i)); do
  filter+="${filter:+:}${cases[i]}"
done
# An empty stretch runs nothing (an empty filter would run every case).
exec "$program" "$@" "--gtest_filter=${filter:--*}"
