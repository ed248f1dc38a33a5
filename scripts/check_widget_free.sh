#!/usr/bin/env bash
# The map objects, the graphic files and the object definitions build and
# run without widgets: what only reads or writes maps must not drag the GUI
# library in. Configures the project into a scratch folder (nothing is
# built), takes CMake's dependency graph of each of these libraries, which
# holds everything they link directly or through another library, and fails,
# naming the library, when Qt6::Widgets is among it.
set -euo pipefail
cd "$(dirname "$0")/.."

targets=(kernel_objects kernel_grffiles kernel_definitions)

scratch=$(mktemp -d "${TMPDIR:-/tmp}/karbo-widget-free.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# Only the libraries: the tests and benchmarks link widgets on purpose.
cmake -S . -B "$scratch" -G Ninja -DKARBO_TESTS=OFF -DKARBO_BENCH=OFF \
      --graphviz="$scratch/deps.dot" >"$scratch/configure.log" 2>&1 || {
  cat "$scratch/configure.log" >&2
  exit 1
}

status=0
for t in "${targets[@]}"; do
  graph="$scratch/deps.dot.$t"
  if [ ! -f "$graph" ]; then
    echo "no dependency graph for $t (is it still a library?)" >&2
    status=1
  elif grep -q '"Qt6::Widgets"' "$graph"; then
    echo "$t links Qt6::Widgets:" >&2
    grep -o 'label = "[^"]*"' "$graph" | sed 's/label = /  /' | sort -u >&2
    status=1
  fi
done
exit $status
