#!/usr/bin/env bash
# Runs a test program on a virtual X display with a window manager (openbox
# when installed), as the program runs on a desktop: the tests' own
# screenshots then read the pixels the X server holds for each window.
set -euo pipefail
if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run (scripts/setup.sh installs it) is missing" >&2
  exit 1
fi
# KARBO_SCREEN gives the screen another size (width x height x depth).
exec xvfb-run -a -s "-screen 0 ${KARBO_SCREEN:-1600x1000x24}" bash -c '
  if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & fi
  sleep 1
  QT_QPA_PLATFORM=xcb "$@"' bash "$@"
