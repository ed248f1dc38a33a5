#!/usr/bin/env bash
# Sets up, builds and runs every test. The suite runs twice: under the C locale
# in UTC and under Prague time, since nothing may depend on the machine's
# regional settings or time zone. Each test executable runs its cases in a
# few processes (shards); after each pass the cases that ran are counted
# against the cases listed, so that a shard that died half way cannot pass
# unnoticed. The build holds the benchmarks of bench/ too, and each pass runs
# every one of them once at a small size, untimed (ctest label bench_smoke):
# an entry fails when its benchmark's path did not do the work it reports.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/check_backend_seam.sh
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
cd build

# Reading the tests makes every executable list its cases (tests/*.cases).
ctest -N >/dev/null
listed=$(bash ../scripts/test_cases.sh names tests/*.cases)

# Every test name must stay the same from run to run and name one test: a
# parameter printed as a byte dump changes with its pointers, and two tests of
# one name cannot be told apart in a report.
dumps=$(cat tests/*.cases | grep -F 'object <' || true)
twice=$(sort <<<"$listed" | uniq -d)
if [ -n "$dumps$twice" ]; then
  echo "Test names that are byte dumps or duplicates (give the case a PrintTo):" >&2
  printf '%s\n' "$dumps" "$twice" | sed '/^$/d' >&2
  exit 1
fi
total=$(wc -l <<<"$listed")

# Every benchmark has its smoke entry: a build folder configured without the
# benchmarks (-DKARBO_BENCH=OFF) would leave them out unseen.
benches=$(find ../bench -maxdepth 1 -name '*Bench.cpp' | wc -l)
smokes=$(ctest -N -L bench_smoke | grep -c ' bench_smoke\.' || true)
if [ "$smokes" != "$benches" ]; then
  echo "$smokes benchmark smoke entries for $benches benchmarks in bench/ (configure with -DKARBO_BENCH=ON)" >&2
  exit 1
fi

# run_pass <label> <env...>: one pass of the whole suite under the given
# environment; prints how many cases ran of those listed.
run_pass() {
  local label=$1; shift
  local reports rc=0
  reports=$(mktemp -d)
  env "$@" KARBO_TEST_REPORTS="$reports" ctest --output-on-failure -j "$(nproc)" || rc=$?
  local ran
  ran=$(bash ../scripts/test_cases.sh count "$reports")
  # The failures come last, where a reader of the run's end finds them.
  local failed
  failed=$(bash ../scripts/test_cases.sh failed "$reports")
  rm -rf "$reports"
  if [ -n "$failed" ]; then
    echo "$label: failed cases:"
    printf '%s\n' "$failed" | cut -c1-400
  fi
  echo "$label: $ran of $total listed cases ran"
  if [ "$rc" -ne 0 ]; then return "$rc"; fi
  if [ "${ran%% *}" != "$total" ]; then
    echo "$label: not every listed case ran" >&2
    return 1
  fi
}

status=0
run_pass "C, UTC" LANG=C LC_ALL=C TZ=UTC || status=$?
run_pass "C.UTF-8, Europe/Prague" LANG=C.UTF-8 TZ=Europe/Prague || status=$?
exit "$status"
