#!/usr/bin/env bash
# The worked example of one's own data, end to end as the README tells it:
# demo/own-data/make-loans-csv makes a small CSV of made-up loans, and
# scripts/own-data takes it with demo/own-data/loans.pmml and the task
# definitions of loans-tasks.txt, its SD4ft, SDKL and MCluster tasks written
# by name, through a new metabase, the import, the tasks' runs and the
# exports. The SD4ft hypotheses' four-fold tables in the report are counted
# again from the CSV with sqlite3; the SDKL and MCluster reports show what
# their tasks asked and found.
#   ZELKOR_BIN  the folder of the built programs
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/scripts/checks.sh"

"$root/demo/own-data/make-loans-csv" "$work/loans.csv" || exit 1
check "the CSV has a header and 48 rows" test "$(wc -l <"$work/loans.csv")" -eq 49
if ! "$root/scripts/own-data" --tasks "$root/demo/own-data/loans-tasks.txt" "$work/loans.csv" \
  "$root/demo/own-data/loans.pmml" "$work/run" >"$work/out" 2>&1; then
  cat "$work/out"
  exit 1
fi
cat "$work/out"
data="$work/run/data/loans.db"
report="$work/run/export/task-1-task-report.txt"
check "the table holds the 48 rows" test "$(sqlite3 "$data" 'SELECT COUNT(*) FROM loans')" -eq 48
check "five attributes" test "$(sqlite3 "$work/run/Metabase.db" 'SELECT COUNT(*) FROM tmQuantity')" -eq 5
check "the steps print their times" grep -q "^own-data: run       done in [0-9]* s$" "$work/out"
hypotheses() { sqlite3 "$work/run/Metabase.db" "SELECT COUNT(*) FROM tiHypothesis h JOIN taTask t ON t.TaskID = h.TaskID
                                                WHERE t.Name = '$1'"; }
check "the three tasks stored by name" \
  test "$(sqlite3 "$work/run/Metabase.db" "SELECT group_concat(TaskSubTypeID) FROM taTask ORDER BY TaskID")" = "9,8,13"
for task in "Repayment by purpose and district" "Loans in clusters"; do
  check "the task '$task' found hypotheses" test "$(hypotheses "$task")" -gt 0
done
sdkl="$work/run/export/task-2-task-report.txt"
check "the SDKL report shows its quantifiers" \
  grep -q "^  Max frequency of Delta of absolute frequencies values over the cells all >= 3 (Absolute number)$" "$sdkl"
check "and each hypothesis's value of them" \
  test "$(grep -c "^    Max frequency of FreqDeltaAbs: " "$sdkl")" -eq "$(hypotheses "Repayment by purpose and district")"
clusters="$work/run/export/task-3-task-report.txt"
check "the MCluster report shows its clustering" \
  grep -q "^Clustering: k-Means / k-Mode into 3 to 3 clusters, Euclidean distance, random seed 1980.$" "$clusters"
check "and the purpose of a centre by its name" grep -qP "^    Purpose\t[01](\.[0-9]+)?\t(car|home|study)( |$)" "$clusters"
check "and the amount in its own terms" grep -qP "^    Amount\t[0-9.]+\t[0-9]+(\.[0-9]+)? \(" "$clusters"
count=$(sqlite3 "$work/run/Metabase.db" 'SELECT COUNT(*) FROM tiHypothesis WHERE TaskID = 1')
check "the SD4ft task found hypotheses" test "$count" -gt 0
check "each is in the report" test "$(grep -c '^Hypothesis ' "$report")" -eq "$count"
check "and in the page" test "$(grep -c '<tr id="h' "$work/run/export/task-1-task-page.html")" -eq "$count"
check "numbered 1 to n within the task, not by their keys" \
  test "$(grep -oP '^Hypothesis \K[0-9]+' "$report" | sort -n | tr '\n' ' ')" = "$(seq -s ' ' 1 "$count") "
check "the report gives the run's status" grep -qx "Generation status: Solved." "$report"
check "the SDKL report names both sets" \
  grep -qP '^  second set \(Purpose  ×  Repaid / District\([a-z]+\)\), [0-9]+ rows:$' "$sdkl"

# Late repayments of the north against the south, with no antecedent: a
# and b of both sets counted from the data.
a_b() { # district: "a b" of late repayments
  sqlite3 "$data" "SELECT SUM(repaid = 'late'), SUM(repaid <> 'late') FROM loans WHERE district = '$1'" | tr '|' ' '
}
read -r north_a north_b <<<"$(a_b north)"
read -r south_a south_b <<<"$(a_b south)"
block=$(awk '/^Hypothesis [0-9]+: \(empty\) >:< Repaid\(late\) : District\(north\) × District\(south\)/ { on = 1; print; next }
             /^Hypothesis / { on = 0 } on' "$report")
check "the hypothesis of late repayments, north against south, is reported" test -n "$block"
check "its first set's table is the count of the north" grep -qP "^    A\t$north_a\t$north_b\t\(a, b\)$" <<<"$block"
check "its second set's table is the count of the south" \
  bash -c "grep -P '^    A\t' <<<\"\$0\" | sed -n 2p | grep -qP '^    A\t$south_a\t$south_b\t'" "$block"

((failures == 0))
