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
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

check() { # description, then a command that must succeed
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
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
trap 'psql -q -d postgres -c "DROP DATABASE IF EXISTS $name WITH (FORCE)"; psql -q -d postgres -c "DROP DATABASE IF EXISTS ${name}_used WITH (FORCE)"; rm -rf "$work"' EXIT
"$tool" "${ZELKOR_PG_CONN%;};Database=$name;PWD=SecretWord;" >"$work/out" 2>&1
check "an empty PostgreSQL database is filled" equals "$?" 0
check "the password is not shown" bash -c "! grep -q SecretWord '$work/out'"
p() { psql -At -d "$name" -c "$1"; }
check "28 parameters (psql)" equals "$(p 'SELECT COUNT(*) FROM tpParamsDB')" 28
check "structure version (psql)" equals "$(p "SELECT longValue FROM tpParamsDB WHERE Name = 'VersionDB'")" 157
check "users 1 to 3 (psql)" equals "$(p 'SELECT string_agg(Name, $$,$$ ORDER BY UserID) FROM tpUser')" \
  "Admin,PowerUser,Anonym"
check "user group 1 (psql)" equals "$(p 'SELECT COUNT(*) FROM tpUserGroup WHERE UserGroupID = 1')" 1

# A database that already holds a table of the schema: refused, and the
# tables made before the clash are dropped again.
used="${name}_used"
psql -q -d postgres -c "CREATE DATABASE $used" || exit 1
psql -q -d "$used" -c "CREATE TABLE tpUser (UserID INTEGER)" || exit 1
"$tool" "${ZELKOR_PG_CONN%;};Database=$used;PWD=SecretWord;" >"$work/out" 2>&1
rc=$?
check "a database that is not empty is refused" test "$rc" -ne 0
check "with a message" grep -q "cannot create the tables" "$work/out"
check "the password is not shown on failure" bash -c "! grep -q SecretWord '$work/out'"
check "only the table that was there stays" equals \
  "$(psql -At -d "$used" -c "SELECT string_agg(tablename, ',') FROM pg_tables WHERE schemaname = 'public'")" "tpuser"

((failures == 0))
