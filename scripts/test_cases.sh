#!/usr/bin/env bash
# The test command's bookkeeping of test cases.
#   test_cases.sh names <listing...>  every case's full name (Suite.Case), one a
#                                     line, from GoogleTest's --gtest_list_tests
#   test_cases.sh count <folder>      "<ran> (<skipped> skipped)" over the XML
#                                     reports of one pass's shards
#   test_cases.sh failed <folder>     each failed case's full name and the
#                                     start of its first failure message
set -euo pipefail
case "${1:-}" in
  names)
    shift
    # A suite line starts at column 0 and ends in "."; its cases are indented.
    # What follows two spaces and "#" is the parameter's printed value.
    awk '/^[^ ]/ { suite = $1; next }
         /^  [^ ]/ { print suite $1 }' "$@"
    ;;
  count)
    shopt -s nullglob
    files=("$2"/*.xml)
    if [ ${#files[@]} -eq 0 ]; then echo "0 (0 skipped)"; exit 0; fi
    ran=$(cat "${files[@]}" | grep -c '<testcase ' || true)
    skipped=$(cat "${files[@]}" | grep '<testcase ' | grep -c 'result="skipped"' || true)
    echo "$ran ($skipped skipped)"
    ;;
  failed)
    shopt -s nullglob
    files=("$2"/*.xml)
    if [ ${#files[@]} -eq 0 ]; then exit 0; fi
    # A report names a case in its <testcase> line and puts its failures on
    # the lines after it; only a case's first failure is printed.
    awk '/<testcase / {
           name = ""; suite = ""; told = 0
           if (match($0, / name="[^"]*"/)) name = substr($0, RSTART + 7, RLENGTH - 8)
           if (match($0, / classname="[^"]*"/)) suite = substr($0, RSTART + 12, RLENGTH - 13)
         }
         /<failure / && !told {
           message = ""
           if (match($0, / message="[^"]*/)) message = substr($0, RSTART + 10, RLENGTH - 10 < 2000 ? RLENGTH - 10 : 2000)
           gsub(/&#x0A;/, " ", message); gsub(/&quot;/, "\"", message)
           gsub(/&apos;/, "\047", message); gsub(/&lt;/, "<", message); gsub(/&gt;/, ">", message); gsub(/&amp;/, "\\&", message)
           print suite "." name ": " message
           told = 1
         }' "${files[@]}"
    ;;
  *)
    echo "usage: $0 names <listing...> | count <folder> | failed <folder>" >&2
    exit 2
    ;;
esac
