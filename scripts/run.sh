#!/usr/bin/env bash
# Sets up, builds and starts Karbolinex.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
exec ./build/app/karbolinex "$@"
