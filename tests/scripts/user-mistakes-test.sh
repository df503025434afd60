#!/usr/bin/env bash
# The mistakes a user makes on the way from a CSV file to a report, each
# made at its step as a user makes it: the step fails with its message on
# standard error and leaves nothing half made (no file made from a typo,
# no table, no stored row).
#   csv2sqlite   reserved column names, a ';'-separated file with one, a
#                file of a header line only
#   paths        a metabase path with a typo given to zelkor-task-dump,
#                zelkor-grid-pooler (a run and prepare), QZMtbImporter,
#                QZMtbExporter and scripts/grid-slurm; a data file path with
#                a typo in the data source
#   import       a PMML file whose table name differs from the table
#   tasks        a threshold "fifty", a row one field short
# The example of demo/own-data is the data.
#   ZELKOR_BIN  the folder of the built programs
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bin=${ZELKOR_BIN:?ZELKOR_BIN names the folder of the built programs}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
check() { # description, then a command that must succeed
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
run() { # command...: exit code in rc, standard error in err
  "$@" >"$work/out" 2>"$work/err"
  rc=$?
}
# mistake DESCRIPTION MESSAGE COMMAND...: the command fails, its standard
# error holds the message.
mistake() {
  local what=$1 message=$2
  shift 2
  run "$@"
  check "$what: refused" test "$rc" -ne 0
  check "$what: says '$message'" grep -qF -- "$message" "$work/err"
  grep -qF -- "$message" "$work/err" || sed 's/^/  | /' "$work/err"
}
absent() { # description, paths: none of them exists
  local what=$1
  shift
  check "$what: nothing made" bash -c 'for p; do [[ ! -e "$p" ]] || exit 1; done' - "$@"
}

# The data: the example's CSV as a table, its data source, a metabase with
# the example's data description.
"$root/demo/own-data/make-loans-csv" "$work/loans.csv" || exit 1
python3 "$root/scripts/data/csv2sqlite.py" "$work/loans.csv" "$work/loans.db" >/dev/null || exit 1
driver=""
for dir in /usr/lib/*/odbc /usr/lib/odbc /usr/lib64/odbc /usr/local/lib/odbc; do
  [[ -f "$dir/libsqlite3odbc.so" ]] && driver="$dir/libsqlite3odbc.so" && break
done
mkdir "$work/odbc"
export ODBCSYSINI="$work/odbc" ODBCINI="$work/odbc/odbc.ini"
printf '[SQLite3]\nDriver=%s\n' "$driver" >"$ODBCSYSINI/odbcinst.ini"
source_of() { printf '[Zelkor DataMining Data]\nDriver=SQLite3\nDatabase=%s\n' "$1" >"$ODBCINI"; }
source_of "$work/loans.db"
"$bin/tools/zelkor-new-metabase" "$work/Metabase.db" >/dev/null || exit 1
metabase="$work/Metabase.db"
connection="-ODBCConnectionString=DRIVER=SQLite3;Database=$metabase"
import() { # PMML: the importer over the metabase
  "$bin/QZMtbImporter/QZMtbImporter" "$connection" "-Input:$1" -Quiet -NoProgress "-AppLog:$work/import.log"
}
counts() { sqlite3 "$metabase" "SELECT (SELECT COUNT(*) FROM tmMatrix), (SELECT COUNT(*) FROM tmQuantity),
                                 (SELECT COUNT(*) FROM taTask), (SELECT COUNT(*) FROM tdLiteralD)"; }

# csv2sqlite
csv() { # name, then the lines of a CSV file
  local name=$1
  shift
  printf '%s\n' "$@" >"$work/$name.csv"
}
csv2sqlite() { python3 "$root/scripts/data/csv2sqlite.py" "$@"; }
csv diamonds "diamondid,carat,cut,depth,table,price" "1,0.23,Ideal,61.5,55,326"
mistake "reserved column names" \
  "'depth'              -> diamonds_depth       (a reserved word of SQL)" csv2sqlite diamonds.csv data.db
check "reserved column names: every one listed with its rename" \
  grep -qF -- "--rename 'depth=diamonds_depth' --rename 'table=diamonds_table'" "$work/err"
absent "reserved column names" "$work/data.db"
csv semicolons "diamondid;carat;cut;depth;price" "1;0.23;Ideal;61.5;326"
mistake "a ';' header with a reserved name" "'depth'" csv2sqlite semicolons.csv data.db
check "a ';' header: read as its columns" bash -c "! grep -q 'diamondid;carat' '$work/err'"
absent "a ';' header" "$work/data.db"
run csv2sqlite semicolons.csv data.db --rename depth=stone_depth
check "a ';' header renamed: loaded as five columns" \
  test "$(sqlite3 "$work/data.db" "SELECT COUNT(*) FROM pragma_table_info('semicolons')")" -eq 5
csv header "loanid,district,amount"
mistake "a header without rows" "'header.csv' has a header line but no rows" csv2sqlite header.csv empty.db
absent "a header without rows" "$work/empty.db"

# Paths with a typo.
typo="$work/Metabse.db"
before=$(counts)
mistake "zelkor-task-dump, metabase typo" "No such metabase '$typo'" \
  "$bin/tools/zelkor-task-dump" store "$typo" "$root/demo/own-data/loans-tasks.txt"
mistake "zelkor-grid-pooler, metabase typo" "No such metabase '$typo'" \
  "$bin/tools/zelkor-grid-pooler" "$typo" "Late repayments by district" 1 "$bin/SD4ftGridRun/SD4ftGridRun"
mistake "zelkor-grid-pooler prepare, metabase typo" "No such metabase '$typo'" \
  "$bin/tools/zelkor-grid-pooler" prepare "$typo" "Late repayments by district" "$work/prepared" 1
mistake "QZMtbImporter, metabase typo" "No such metabase '$typo'" \
  "$bin/QZMtbImporter/QZMtbImporter" "-ODBCConnectionString=DRIVER=SQLite3;Database=$typo" \
  "-Input:$root/demo/own-data/loans.pmml" -Quiet -NoProgress "-AppLog:$work/typo.log"
mistake "QZMtbExporter, metabase typo" "No such metabase '$typo'" \
  "$bin/QZMtbExporter/QZMtbExporter" "-ODBCConnectionString=DRIVER=SQLite3;Database=$typo" -Survey \
  "-Template:$root/demo/templates/survey.txt" "-Output:$work/survey.txt" -Quiet -NoProgress "-AppLog:$work/typo.log"
mistake "grid-slurm, metabase typo" "no such metabase '$typo'" \
  env ZELKOR_GRID_POOLER="$bin/tools/zelkor-grid-pooler" "$root/scripts/grid-slurm" "$typo" \
  "Late repayments by district" 1 "$bin/SD4ftGridRun/SD4ftGridRun"
absent "metabase typos" "$typo" "$work/prepared" "$work/survey.txt"
check "grid-slurm, metabase typo: no job folder" bash -c "! ls -d '$work'/zelkor-grid-* 2>/dev/null"
source_of "$work/lons.db"
mistake "data file typo" "No such data file '$work/lons.db', the Database of the data source 'Zelkor DataMining Data'" \
  import "$root/demo/own-data/loans.pmml"
absent "data file typo" "$work/lons.db"
source_of "$work/loans.db"
check "path typos: the metabase holds what it held" test "$(counts)" = "$before"

# The PMML file names a table the data do not hold.
sed 's/<Table name="loans">/<Table name="loans_2024">/' "$root/demo/own-data/loans.pmml" >"$work/other-table.pmml"
mistake "a table name that differs" "table 'loans' not found; the DatabaseDictionary describes the table 'loans_2024'" \
  import "$work/other-table.pmml"
check "a table name that differs: no attribute made" test "$(sqlite3 "$metabase" 'SELECT COUNT(*) FROM tmQuantity')" -eq 0

# Task definitions with a mistake.
import "$root/demo/own-data/loans.pmml" || { echo "FAILED: the example's import"; exit 1; }
before=$(counts)
tasks="$root/demo/own-data/loans-tasks.txt"
sed 's/^2,1,1,p-Implication,DiffValAbs,>=,0.4,/2,1,1,p-Implication,DiffValAbs,>=,fifty,/' "$tasks" >"$work/fifty.txt"
mistake "a threshold 'fifty'" \
  "table 'tdDFQuantifier', row 2 (line 53): the column 'ValuePar' holds 'fifty', which is not a number." \
  "$bin/tools/zelkor-task-dump" store "$metabase" "$work/fifty.txt"
sed 's/^4,1,3,Repaid,Basic,Positive,NULL,Subset,1,1,N,NULL,NULL,-$/4,1,3,Repaid,Basic,Positive,NULL,Subset,1,1,N,NULL,NULL/' \
  "$tasks" >"$work/short.txt"
mistake "a row one field short" "table 'tdLiteralD', row 4 (line 46): it holds 13 field(s), the table 14 columns" \
  "$bin/tools/zelkor-task-dump" store "$metabase" "$work/short.txt"
check "task mistakes: no task stored" test "$(counts)" = "$before"
check "task mistakes: the file as written stores" \
  "$bin/tools/zelkor-task-dump" store "$metabase" "$tasks"

((failures == 0))
