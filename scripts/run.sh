#!/usr/bin/env bash
# Sets up, builds and starts Karbolinex on the server inside the program.
# The first start provisions the data folder and shows the administrator's
# password once (or takes KARBOLINEX_ADMIN_PASSWORD); log in as ADMIN.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# The program alone: a user who wants to start it does not wait for the
# tests and benchmarks.
BUILD_TARGETS=karbolinex bash scripts/build.sh
asc=./build/app/karbolinex.asc
if [ ! -f "$asc" ]; then
  printf '[Connection]\naddress=<dll>\nport=8403\n' > "$asc"
fi
exec ./build/app/karbolinex "$@"
