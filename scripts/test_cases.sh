#!/usr/bin/env bash
# The test command's bookkeeping of test cases.
#   test_cases.sh names <listing...>  every case's full name (Suite.Case), one a
#                                     line, from GoogleTest's --gtest_list_tests
#   test_cases.sh count <folder>      "<ran> (<skipped> skipped)" over the XML
#                                     reports of one pass's shards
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
  *)
    echo "usage: $0 names <listing...> | count <folder>" >&2
    exit 2
    ;;
esac
