#!/usr/bin/env bash
# Sets up, builds and runs every test. The suite runs twice: under the C locale
# in UTC and under Prague time, since nothing may depend on the machine's
# regional settings or time zone.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
cd build
LANG=C LC_ALL=C TZ=UTC ctest --output-on-failure -j "$(nproc)"
LANG=C.UTF-8 TZ=Europe/Prague ctest --output-on-failure -j "$(nproc)"
