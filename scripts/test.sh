#!/usr/bin/env bash
# Sets up, builds and runs every test. The suite runs twice: under the C locale
# in UTC and under Prague time, since nothing may depend on the machine's
# regional settings or time zone.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/check_backend_seam.sh
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
cd build

# Every test name must stay the same from run to run and name one test: a
# parameter printed as a byte dump changes with its pointers, and two tests of
# one name cannot be told apart in a report.
names=$(ctest -N 2>/dev/null | sed -n 's/^ *Test *#[0-9]*: //p')
dumps=$(grep -F 'object <' <<<"$names" || true)
twice=$(sort <<<"$names" | uniq -d)
if [ -n "$dumps$twice" ]; then
  echo "Test names that are byte dumps or duplicates (give the case a PrintTo):" >&2
  printf '%s\n' "$dumps" "$twice" | sed '/^$/d' >&2
  exit 1
fi

LANG=C LC_ALL=C TZ=UTC ctest --output-on-failure -j "$(nproc)"
LANG=C.UTF-8 TZ=Europe/Prague ctest --output-on-failure -j "$(nproc)"
