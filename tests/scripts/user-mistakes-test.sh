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
#   tasks        a threshold "fifty", a row one field short; settings that
#                cannot mean what they say (a category on a literal of
#                subsets, a one-category literal without one, two primary
#                quantifiers, MinLen above MaxLen, a cluster range that is
#                empty or starts at 0) and settings the workers refuse
#                before they generate; task names that are numbers, empty
#                or padded, to store and to new; numbers that are IDs and
#                names of rows (a category, an attribute), each written
#                as the ID (#N) and as the name ("N"), and a category ID of
#                another attribute; a number that is one task's ID and
#                another's name, given to the pooler; the file, once right,
#                stored again with --replace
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
# settings edited ROW-PATTERN REPLACEMENT: the file with one row changed.
edited() { sed "s/$1/$2/" "$tasks" >"$work/edited.txt" && echo "$work/edited.txt"; }
store() { "$bin/tools/zelkor-task-dump" store "$metabase" "$@"; }
literal='4,1,3,Repaid,Basic,Positive,NULL,Subset,1,1,N,NULL,NULL,-'
literal_with() { edited "^$literal\$" "4,1,3,Repaid,Basic,Positive,NULL,$1,-"; }
mistake "a category on a literal of subsets" \
  "row 4 (line 46): the column 'CategoryID' names a category, which the coefficient type 'Subsets' does not take: a literal of one fixed category has the coefficient type 'One category' and its CategoryID." \
  store "$(literal_with "Subset,1,1,N,late,NULL")"
mistake "a one-category literal without its category" \
  "row 4 (line 46): the column 'CategoryID' holds NULL: No category is selected for the one-category coefficient of attribute 'Repaid'!" \
  store "$(literal_with "One category,1,1,N,NULL,NULL")"
mistake "a coefficient's MinLen above its MaxLen" \
  "row 4 (line 46): MinLen 2 is above MaxLen 1: Coefficient maximal length for attribute 'Repaid' must be greater or equal to minimal length" \
  store "$(literal_with "Subset,2,1,N,NULL,NULL")"
mistake "a cedent bag's MinLen above its MaxLen" \
  "table 'tdFTCedentBagD', row 2 (line 27): MinLen 3 is above MaxLen 2: Maximal length of Antecedent must be greater or equal to minimal length" \
  store "$(edited "^2,1,Antecedent,0,5,-" "2,1,Antecedent,3,2,-")"
mistake "a partial cedent's MinLen above its MaxLen" \
  "table 'tdCedentD', row 2 (line 34): MinLen 3 is above MaxLen 2: Maximal length of the partial cedent Antecedent 'Default Partial Cedent' must be greater or equal to minimal length" \
  store "$(edited "^2,0,1,Antecedent,Default Partial Cedent,0,1," "2,0,1,Antecedent,Default Partial Cedent,3,2,")"
mistake "a clustering cedent's MinLen above its MaxLen" \
  "table 'tdMCCedentD', row 1 (line 111): MinLen 3 is above MaxLen 2: Maximal length of Vector Attribute 'Loan' must be greater or equal to minimal length!" \
  store "$(edited "^1,1,1,Vector Attribute,Loan,3,3," "1,1,1,Vector Attribute,Loan,3,2,")"
mistake "two primary quantifiers" \
  "table 'tdDKQuantifier', row 2 (line 92): the column 'PrimaryIM' holds 'Y': There is already another quantifier with the Primary IM settings ('SUM')! (row 1, line 91)" \
  store "$(edited "^2,1,1,MAX,FreqDeltaAbs,1,,0,0,-100,-100,>=,3,Abs,Y,N," "2,1,1,MAX,FreqDeltaAbs,1,,0,0,-100,-100,>=,3,Abs,Y,Y,")"
mistake "a cluster range 6..4" \
  "table 'taTaskMC', row 1 (line 101): TargetClusterMin 6 is above TargetClusterMax 4: Maximal number of clusters has to be at least equal to minimal number of clusters!" \
  store "$(edited "^1,1,3,3,NULL," "1,1,6,4,NULL,")"
mistake "a cluster range from 0" "table 'taTaskMC', row 1 (line 101): TargetClusterMin 0 is below 1" \
  store "$(edited "^1,1,3,3,NULL," "1,1,0,3,NULL,")"
# The workers' own checks, run by the store on each task as stored.
mistake "a coefficient's MinLen 0" \
  "table 'tdLiteralD', row 4 (line 46): its worker would not start the task: Coefficient minimal length for attribute 'Repaid' must be at least 1!" \
  store "$(literal_with "Subset,0,1,N,NULL,NULL")"
mistake "a clustering weight 0" \
  "The task definition 3 ('Loans in clusters') (line 96): its worker would not start the task: Attribute 'Purpose' weight must be greater than zero!" \
  store "$(edited "^3,3,1,Purpose,MODUS,Y,1,-" "3,3,1,Purpose,MODUS,Y,0,-")"
for name in 7 "" " Late"; do
  mistake "the task name '$name'" "the task's name '$name' " \
    store "$(edited "^1,Late repayments by district," "1,$name,")"
  mistake "a new task named '$name'" "The task's name '$name' " \
    "$bin/tools/zelkor-task-dump" new "$metabase" "$work/new-$name.txt" SD4ft "$name" loans
  absent "a new task named '$name'" "$work/new-$name.txt"
done
check "task mistakes: no task stored" test "$(counts)" = "$before"
check "task mistakes: the file as written stores" store "$tasks"
# After a fix a task is stored again under its name with --replace.
check "the file stored again replaces its tasks" "$bin/tools/zelkor-task-dump" store --replace "$metabase" "$tasks"
check "and the metabase has each task once" \
  test "$(sqlite3 "$metabase" "SELECT COUNT(*), COUNT(DISTINCT Name) FROM taTask WHERE DBObjectValid = 1")" = "3|3"

# Numbers that are IDs and names: the first task of the file over a copy of
# the metabase whose category 'east' (ID 1) of District is named "4" and
# whose attribute Months (ID 5) is named "3", as an import of whole numbers
# names them.
sed '/^# 2\. /,$d; s/^TaskDefinitions: 3$/TaskDefinitions: 1/' "$tasks" >"$work/first.txt"
sqlite3 "$metabase" "UPDATE tmCategory SET Name = '4' WHERE CategoryID = 1; UPDATE tmQuantity SET Name = '3' WHERE QuantityID = 5"
numbered() { # the first task with its set literal's row changed, into a copy; the copy's path
  cp "$metabase" "$work/numbers.db"
  sed "s/^1,1,4,District,Basic,Positive,NULL,Subset,1,1,N,NULL,NULL,-\$/1,1,4,$1,-/; s/^1,Late repayments by district,/1,Late numbers,/" \
    "$work/first.txt" >"$work/numbers.txt"
}
stored_in_copy() { sqlite3 "$work/numbers.db" "SELECT $1 FROM tdLiteralD WHERE LiteralDID = (SELECT Max(LiteralDID) - 3 FROM tdLiteralD)"; }
# both_forms COLUMN FIELDS FORM:ID...: the literal's fields with '@' for
# the number, each form of it storing the row of its ID.
both_forms() {
  local column=$1 fields=$2 form
  shift 2
  for form; do
    numbered "${fields//@/${form%%:*}}"
    check "the $column written ${form%%:*} stores" "$bin/tools/zelkor-task-dump" store "$work/numbers.db" "$work/numbers.txt"
    check "and names the row ${form##*:}" test "$(stored_in_copy "$column")" = "${form##*:}"
  done
}
numbered "District,Basic,Positive,NULL,One category,1,1,N,4,NULL"
mistake "a category number that is an ID and a name" \
  "the column 'CategoryID' holds '4', which is both the ID of a category 'west' and the name of a category of the attribute 'District' with ID 1; write #4 for the ID or \"4\" for the name." \
  "$bin/tools/zelkor-task-dump" store "$work/numbers.db" "$work/numbers.txt"
both_forms CategoryID "District,Basic,Positive,NULL,One category,1,1,N,@,NULL" "#4:4" '"4":1' "#004:4"
numbered "District,Basic,Positive,NULL,One category,1,1,N,5,NULL"
mistake "a category ID of another attribute" \
  "the column 'CategoryID' holds '5', which is the ID of a category 'car' of the attribute 'Purpose', not of the attribute 'District'." \
  "$bin/tools/zelkor-task-dump" store "$work/numbers.db" "$work/numbers.txt"
numbered "3,Basic,Positive,NULL,Subset,1,1,N,NULL,NULL"
mistake "an attribute number that is an ID and a name" \
  "the column 'QuantityID' holds '3', which is both the ID of an attribute 'Repaid' and the name of an attribute with ID 5; write #3 for the ID or \"3\" for the name." \
  "$bin/tools/zelkor-task-dump" store "$work/numbers.db" "$work/numbers.txt"
both_forms QuantityID "@,Basic,Positive,NULL,Subset,1,1,N,NULL,NULL" "#3:3" '"3":5' "#03:3"
# The file's own keys written with a sign are the numbers they state.
numbered "District,Basic,Positive,NULL,Subset,1,1,N,NULL,NULL"
sed -i 's/^1,Late numbers,/+1,Late numbers,/' "$work/numbers.txt"
check "a task row keyed +1 stores" "$bin/tools/zelkor-task-dump" store "$work/numbers.db" "$work/numbers.txt"

# A task named by another's ID, as a store before names were checked left
# it: the pooler refuses the number and names both tasks.
read -r -d '' first second < <(sqlite3 "$metabase" "SELECT TaskID FROM taTask WHERE DBObjectValid = 1 ORDER BY TaskID LIMIT 2")
sqlite3 "$metabase" "UPDATE taTask SET Name = '$first' WHERE TaskID = $second"
mistake "a task number that is an ID and a name" \
  "'$first' is the ID of the task 'Late repayments by district' and the name of the task with ID $second: give $second for the task named '$first', or 'Late repayments by district' for the task $first." \
  "$bin/tools/zelkor-grid-pooler" prepare "$metabase" "$first" "$work/prepared-1" 1
absent "a task number that is an ID and a name" "$work/prepared-1"

((failures == 0))
