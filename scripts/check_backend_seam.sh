#!/usr/bin/env bash
# Nothing above the engine's backend interface may depend on SQLite: the
# forms that only SQLite understands belong to the SQLite backend's own files
# (the connection, its SQL functions and the translation of the system's
# dialect into SQLite's SQL); the PostgreSQL backend speaks its own server's
# SQL, some of whose words SQLite shares. Fails, listing each place, when such a form
# appears anywhere else in the program's sources.
set -euo pipefail
cd "$(dirname "$0")/.."

backend_files='^platform/engine/(SqliteBackend\.cpp|PgBackend\.cpp|SqlFunctions\.(h|cpp)|SqlDialect\.(h|cpp))$'

# SQL keywords as the code writes them (upper case), SQLite's own functions,
# schema tables and C interface.
forms=(
  'PRAGMA'
  'INTEGER PRIMARY KEY'
  'AUTOINCREMENT'
  'COLLATE NOCASE'
  'INSERT OR (REPLACE|IGNORE|ABORT|FAIL|ROLLBACK)'
  'REPLACE INTO'
  '\bATTACH\b'
  '\bDETACH\b'
  '\bVACUUM\b'
  '\btypeof\('
  '\b(julianday|strftime|last_insert_rowid|total_changes)\('
  '\btemp\.'
  '\browid\b'
  '\bsqlite_(master|schema|sequence|temp_master|stat[0-9])\b'
  '\bsqlite3'
  '(?<![\w:.>])(max|min)\([^()]*,[^()]*\)\s*(FROM|WHERE|,|\))'
)

mapfile -t files < <(git ls-files -- 'kernel/*' 'platform/*' 'accidents/*' 'app/*' |
                     grep -E '\.(h|cpp)$' | grep -Ev "$backend_files" || true)
[ ${#files[@]} -eq 0 ] && exit 0

status=0
for form in "${forms[@]}"; do
  if hits=$(grep -nP -- "$form" "${files[@]}"); then
    echo "SQLite-only form '$form' outside the SQLite backend:" >&2
    echo "$hits" >&2
    status=1
  fi
done
exit $status
