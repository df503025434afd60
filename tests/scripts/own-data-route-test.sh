#!/usr/bin/env bash
# The route from one's own CSV file to the reports as the README tells it,
# on a file that needs more than the example: its name is not the table's
# ("Loans 2024.csv" for the PMML's table "loans") and its header holds a
# name the import refuses ("amount (EUR)"), and the PMML file's intervals
# of Months leave out the longest loans, so that the MCluster task, which
# clusters by Months, fails at its run, where the data are first read.
#   first run   without --rename: refused with the --rename to give
#   second run  with --table and --rename, no tasks: the import in
#               FOLDER/Metabase.db, from which zelkor-task-dump new writes a
#               draft
#   third run   the example's three tasks: the SD4ft and SDKL tasks run and
#               exported, the MCluster task's failure named with its log,
#               exit code 1
#   ZELKOR_BIN  the folder of the built programs
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bin=${ZELKOR_BIN:?ZELKOR_BIN names the folder of the built programs}
source "$root/tests/scripts/checks.sh"
own_data() { # arguments...: exit code in rc, all output in $work/out
  "$root/scripts/own-data" "$@" >"$work/out" 2>&1
  rc=$?
  sed 's/^/  | /' "$work/out"
}

"$root/demo/own-data/make-loans-csv" "$work/loans.csv" || exit 1
csv="$work/Loans 2024.csv"
sed '1s/,amount,/,amount (EUR),/' "$work/loans.csv" >"$csv"
# Months of 25 to 40 only: the loans of 42 and 48 months are in no category.
pmml="$work/loans.pmml"
sed 's/binValue="25-48"><Interval closure="closedClosed" leftMargin="25" rightMargin="48"/binValue="25-40"><Interval closure="closedClosed" leftMargin="25" rightMargin="40"/' \
  "$root/demo/own-data/loans.pmml" >"$pmml"
grep -q 'rightMargin="40"' "$pmml" || { echo "FAILED: the PMML file's Months intervals were not narrowed"; exit 1; }
run="$work/run"

own_data "$csv" "$pmml" "$run"
check "a header the import refuses: refused" test "$rc" -ne 0
check "with the --rename to give" grep -qF -- "--rename 'amount (EUR)=amount_EUR'" "$work/out"

own_data --table loans --rename 'amount (EUR)=amount' "$csv" "$pmml" "$run"
check "renamed, no tasks: exit 0" test "$rc" -eq 0
check "the table has its PMML name and the new column name" \
  test "$(sqlite3 "$run/data/loans.db" 'SELECT COUNT(amount) FROM loans')" -eq 48
check "the summary says how to write the tasks" grep -qF "zelkor-task-dump new $run/Metabase.db" "$work/out"
"$bin/tools/zelkor-task-dump" new "$run/Metabase.db" "$work/draft.txt" SD4ft "A draft" loans >"$work/new.out" 2>&1
check "a draft written against the metabase of that run" grep -q "^TaskDefinitions: 1" "$work/draft.txt"

own_data --tasks "$root/demo/own-data/loans-tasks.txt" --table loans --rename 'amount (EUR)=amount' \
  "$csv" "$pmml" "$run"
check "a task failed: exit non-zero" test "$rc" -ne 0
check "the run step says it failed" grep -q "^own-data: run       FAILED" "$work/out"
check "the export step goes on after it" grep -q "^own-data: export    " "$work/out"
hypotheses() { sqlite3 "$run/Metabase.db" "SELECT COUNT(*) FROM tiHypothesis WHERE TaskID = $1"; }
for id in 1 2; do
  check "task $id: found hypotheses" test "$(hypotheses "$id")" -gt 0
  check "task $id: its report holds them" \
    test "$(grep -c '^Hypothesis ' "$run/export/task-$id-task-report.txt")" -eq "$(hypotheses "$id")"
  check "task $id: its page is there" test -s "$run/export/task-$id-task-page.html"
  check "task $id: the summary says it ran and was exported" \
    grep -qP "^  $id +\S.* [0-9]+; run, exported$" "$work/out"
done
check "the survey is exported" test -s "$run/export/survey.txt"
check "task 3: the summary names its failed run and log" grep -qP "^  3 +Loans in clusters .*run FAILED \(logs/run-3.log\)" "$work/out"
check "task 3: its log says why" grep -q "No category of attribute 'Months' contains the value" "$run/logs/run-3.log"
check "task 3: no hypotheses stored" test "$(hypotheses 3)" -eq 0
check "the last line counts the failed tasks" grep -q "^own-data: FAILED: 1 of 3 task(s) failed" "$work/out"

((failures == 0))
