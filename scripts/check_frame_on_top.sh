#!/usr/bin/env bash
# The application frame (kernel/app) is on top: no other folder of the kernel
# or the accident application includes its headers (they reach the GUI
# registry and the main window through kernel/gui), and no library but the
# executable's links it. The graphic files reach the database layer only
# through its abstract tables, never through a driver's class. Fails, listing
# each place, when that no longer holds.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
if hits=$(git ls-files -- 'kernel/*' 'accidents/*' | grep -E '\.(h|cpp)$' | grep -v '^kernel/app/' |
          xargs grep -n '#include "kernel/app/' 2>/dev/null); then
  echo "Headers of the application frame included below it:" >&2
  echo "$hits" >&2
  status=1
fi
if hits=$(grep -nE 'karbo_library\([a-z_]+ (kernel|accidents)/[^ ]+ .*DEPS.*\bkernel_app\b|target_link_libraries\((kernel|accidents)_[a-z_]+ .*\bkernel_app\b' CMakeLists.txt); then
  echo "Libraries that link the application frame:" >&2
  echo "$hits" >&2
  status=1
fi
if hits=$(git ls-files -- 'kernel/grffiles/*' | xargs grep -nE 'TidaNexus|IdaNx[A-Za-z]*\.h|TnxStoredRow' 2>/dev/null); then
  echo "The graphic files name a driver of the database layer:" >&2
  echo "$hits" >&2
  status=1
fi
exit $status
