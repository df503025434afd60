#!/usr/bin/env bash
# The new-metabase tool on an SQLite file and on a PostgreSQL database: what
# it makes is seen by the sqlite3 and psql clients; refusals and failures
# leave nothing behind and never show a password.
#   NEW_METABASE  the command to run (default: scripts/new-metabase)
#   ZELKOR_PG_CONN  the test server (scripts/pg-test-server); without it the
#                   PostgreSQL half is skipped unless ZELKOR_PG_REQUIRED=1
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
tool=${NEW_METABASE:-$root/scripts/new-metabase}
source "$root/tests/scripts/checks.sh"
equals() { [[ "$1" == "$2" ]] || { echo "  got '$1', want '$2'"; return 1; }; }

# SQLite file
db="$work/new.db"
"$tool" "$db" >"$work/out" 2>&1
check "a new file is made" equals "$?" 0
q() { sqlite3 "$db" "$1"; }
check "28 parameters" equals "$(q 'SELECT COUNT(*) FROM tpParamsDB')" 28
check "structure version" equals "$(q "SELECT longValue FROM tpParamsDB WHERE Name = 'VersionDB'")" 157
check "user group 1" equals "$(q 'SELECT UserGroupID, Name FROM tpUserGroup')" "1|Default user-group"
check "users 1 to 3" equals "$(q 'SELECT group_concat(Name) FROM (SELECT Name FROM tpUser ORDER BY UserID)')" \
  "Admin,PowerUser,Anonym"
check "built-in code rows" equals "$(q 'SELECT COUNT(*) FROM tsTaskSubType')" 13
check "key and reference indexes" equals \
  "$(q "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'tpUser'")" 2

before=$(cksum <"$db")
"$tool" "$db" >"$work/out" 2>&1
rc=$?
check "an existing file is refused" test "$rc" -ne 0
check "with a message" grep -q "already exists" "$work/out"
check "and left as it was" equals "$(cksum <"$db")" "$before"

"$tool" "$work/missing/new.db" >"$work/out" 2>&1
rc=$?
check "a file in a missing folder is refused" test "$rc" -ne 0
check "and nothing is made" test ! -e "$work/missing"

# The file checked is the file made: a ';' would cut the name short in the
# driver's connection string, so such a name is refused; '=' is part of a
# file name.
mkdir "$work/names"
: >"$work/names/v.db" # the driver would take an empty file as a new database
"$tool" "$work/names/v.db;x" >"$work/out" 2>&1
rc=$?
check "a file name holding ';' is refused" test "$rc" -ne 0
check "and the file its head names is left empty" equals "$(stat -c %s "$work/names/v.db")" 0
"$tool" "$work/names/a=b.db" >"$work/out" 2>&1
check "a file name holding '=' is a file" equals "$?" 0
check "that file is the metabase" equals "$(sqlite3 "$work/names/a=b.db" 'SELECT COUNT(*) FROM tpUser')" 3
check "nothing else is left in the folder" equals "$(ls "$work/names" | tr '\n' ' ')" "a=b.db v.db "

# PostgreSQL
if [[ -z "${ZELKOR_PG_CONN:-}" ]]; then
  if [[ "${ZELKOR_PG_REQUIRED:-}" == 1 ]]; then
    echo "FAILED: no PostgreSQL test server (ZELKOR_PG_CONN)"
    exit 1
  fi
  echo "skipped: PostgreSQL (no ZELKOR_PG_CONN)"
  ((failures == 0)) && exit 0 || exit 1
fi
attr() { sed -n "s/.*\b$1=\([^;]*\).*/\1/Ip" <<<"$ZELKOR_PG_CONN"; }
export PGHOST=$(attr Server) PGPORT=$(attr Port) PGUSER=$(attr UID)
name="zelkor_new_metabase_$$"
psql -q -d postgres -c "CREATE DATABASE $name" || exit 1
trap 'for db in $name ${name}_used ${name}_other; do psql -q -d postgres -c "DROP DATABASE IF EXISTS $db WITH (FORCE)"; done; rm -rf "$work"' EXIT
# The connection string on standard input keeps the password out of the
# process list; a braced password with "}}" and ';' is masked whole.
printf '%s\n' "${ZELKOR_PG_CONN%;};Database=$name;PWD={Secret}};Word};" | "$tool" - >"$work/out" 2>&1
check "an empty PostgreSQL database is filled (target on standard input)" equals "$?" 0
check "the braced password is not shown" bash -c "! grep -q Word '$work/out'"
check "the password is not shown" bash -c "! grep -q Secret '$work/out'"
p() { psql -At -d "$name" -c "$1"; }
check "28 parameters (psql)" equals "$(p 'SELECT COUNT(*) FROM tpParamsDB')" 28
check "structure version (psql)" equals "$(p "SELECT longValue FROM tpParamsDB WHERE Name = 'VersionDB'")" 157
check "users 1 to 3 (psql)" equals "$(p 'SELECT string_agg(Name, $$,$$ ORDER BY UserID) FROM tpUser')" \
  "Admin,PowerUser,Anonym"
check "user group 1 (psql)" equals "$(p 'SELECT COUNT(*) FROM tpUserGroup WHERE UserGroupID = 1')" 1

# A database that holds any table, one of the schema's or not, is refused
# by that table's name and left as it was.
refused_database() { # database name, then the table it holds
  local database=$1 table=$2 rc
  psql -q -d postgres -c "CREATE DATABASE $database" || exit 1
  psql -q -d "$database" -c "CREATE TABLE $table (id INTEGER)" || exit 1
  "$tool" "${ZELKOR_PG_CONN%;};Database=$database;PWD=SecretWord;" >"$work/out" 2>&1
  rc=$?
  check "a database holding '$table' is refused" test "$rc" -ne 0
  check "with a message naming it" grep -q "already holds the table '$table'" "$work/out"
  check "the password is not shown on failure" bash -c "! grep -q SecretWord '$work/out'"
  check "only the table that was there stays" equals \
    "$(psql -At -d "$database" -c "SELECT string_agg(tablename, ',') FROM pg_tables WHERE schemaname = 'public'")" \
    "$table"
}
refused_database "${name}_used" tpuser
refused_database "${name}_other" customers

((failures == 0))
