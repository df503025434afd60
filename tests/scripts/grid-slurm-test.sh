#!/usr/bin/env bash
# scripts/grid-slurm on a throwaway Slurm cluster (scripts/slurm-test-server,
# SLURM_CONF set): the demo's SD4ft and SDKL tasks on the committed slice of
# the fertility data, first through the stand-in pooler (scripts/own-data),
# then again as job arrays of 4 jobs, hold the same hypotheses, and the task
# row the jobs' summed verifications; 8 jobs at once on one task succeed 20 times
# in a row; a job cancelled by scancel leaves the task's results as they
# were and the script names its index; a task its worker refuses exits 1
# with the worker's reason, and one whose generation ends in an error
# exits 3 with the task's message. Without SLURM_CONF the test is
# skipped (exit 77), unless ZELKOR_SLURM_REQUIRED is set.
#   ZELKOR_BIN  the folder of the built programs
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
if [[ -z "${SLURM_CONF:-}" ]]; then
  echo "no Slurm cluster (SLURM_CONF is not set; scripts/slurm-test-server)"
  [[ -n "${ZELKOR_SLURM_REQUIRED:-}" ]] && exit 1
  exit 77
fi
source "$root/tests/scripts/checks.sh"
sd4ft_task="Third child by race"
sdkl_task="Work by age with a third child or not"
export ZELKOR_GRID_POOLER="$ZELKOR_BIN/tools/zelkor-grid-pooler"

# The stand-in pooler's run of every task, one job each.
cp "$root/demo/fertility-slice.csv" "$work/fertility.csv"
if ! "$root/scripts/own-data" --tasks "$root/demo/fertility-tasks.txt" --alias "$root/demo/fertility.alias.txt" \
  "$work/fertility.csv" "$root/demo/fertility.pmml" "$work/run" >"$work/own-data.log" 2>&1; then
  cat "$work/own-data.log"
  exit 1
fi
metabase="$work/run/Metabase.db"
export ODBCSYSINI="$work/run/odbc" ODBCINI="$work/run/odbc/odbc.ini"
query() { sqlite3 "$metabase" "$1"; }
task_id() { query "SELECT TaskID FROM taTask WHERE Name = '$1'"; }
# The task's hypotheses as the report shows them, without their numbers and
# in a fixed order: the same set whatever job found each.
hypotheses() {
  local report="$work/report-$1.txt"
  rm -f "$report"
  "$ZELKOR_BIN/QZMtbExporter/QZMtbExporter" "-ODBCConnectionString=DRIVER=SQLite3;Database=$metabase" "-TaskID:$1" \
    "-Template:$root/demo/templates/task-report.txt" "-Output:$report" "-AppLog:$work/export-errors.log" \
    -Quiet -NoProgress -NoEscapeSeq >/dev/null 2>&1 || return 1
  # A hypothesis's block: its heading without the number, then its
  # indented lines, on one line.
  awk '/^Hypothesis [0-9]+:/ { if (block != "") print block; sub(/^Hypothesis [0-9]+:/, "Hypothesis:"); block = $0; next }
       block != "" && /^[ \t]/ { block = block "\\n" $0; next }
       { if (block != "") print block; block = "" }
       END { if (block != "") print block }' "$report" | sort
}

# The verifications the result files of a kept folder hold, summed.
summed_verifications() {
  local file total=0 low high
  for file in "$1"/TaskResult-*.txt; do
    IFS=, read -r _ _ _ low high _ < <(sed -n 2p "$file")
    total=$((total + low + (high << 32)))
  done
  echo "$total"
}

for entry in "$sd4ft_task|SD4ftGridRun|10" "$sdkl_task|SDKLGridRun|6"; do
  IFS='|' read -r name worker size <<<"$entry"
  hypotheses "$(task_id "$name")" >"$work/stand-in-$worker.txt"
  check "$worker: the stand-in pooler found hypotheses" test -s "$work/stand-in-$worker.txt"
  # The array runs the same task again. Its row is set back to an unrun
  # task's first, so that only the gather can fill it in.
  id=$(task_id "$name")
  query "UPDATE taTask SET TaskGenerationStatus = 0, GenerationNrOfTests = 0, GenerationNrOfTests_Hi = 0
         WHERE TaskID = $id"
  folder="$work/array-$id"
  ZELKOR_GRID_FOLDER=$folder "$root/scripts/grid-slurm" "$metabase" "$id" 4 "$ZELKOR_BIN/$worker/$worker" 0 "$size" \
    >"$work/slurm-$id.log" 2>&1
  check "$worker: 4 array jobs stored their results" test $? -eq 0
  hypotheses "$id" >"$work/array-$id.txt"
  check "$worker: the array's hypotheses are the stand-in pooler's" cmp -s "$work/stand-in-$worker.txt" "$work/array-$id.txt"
  tests=$(query "SELECT GenerationNrOfTests + (GenerationNrOfTests_Hi << 32) FROM taTask WHERE TaskID = $id")
  check "$worker: the task row holds the summed verifications ($tests)" \
    test "$tests" -gt 0 -a "$tests" -eq "$(summed_verifications "$folder")"
  check "$worker: the task is solved" test "$(query "SELECT TaskGenerationStatus FROM taTask WHERE TaskID = $id")" -eq 3
done

# 8 jobs at once on one task, 20 times.
id=$(task_id "$sdkl_task")
succeeded=0
for round in $(seq 1 20); do
  "$root/scripts/grid-slurm" "$metabase" "$id" 8 "$ZELKOR_BIN/SDKLGridRun/SDKLGridRun" 0 6 >"$work/round.log" 2>&1 &&
    succeeded=$((succeeded + 1)) || { echo "round $round:"; cat "$work/round.log"; }
done
check "8 array jobs at once succeeded 20 times in 20" test "$succeeded" -eq 20
hypotheses "$id" >"$work/after-rounds.txt"
check "and the task holds the stand-in pooler's hypotheses" cmp -s "$work/stand-in-SDKLGridRun.txt" "$work/after-rounds.txt"

# A job cancelled while it runs: job 3 (the ninth argument, GridJobIndex)
# only waits to be cancelled.
printf '#!/usr/bin/env bash\n[[ "${9}" == 3 ]] && exec sleep 300\nexec %q "$@"\n' "$ZELKOR_BIN/SDKLGridRun/SDKLGridRun" \
  >"$work/slow-worker"
chmod +x "$work/slow-worker"
# The array is found by the job ID its own sbatch printed, never by name:
# an index of an earlier array may still be listed.
folder="$work/cancelled"
(
  ZELKOR_GRID_FOLDER=$folder "$root/scripts/grid-slurm" "$metabase" "$id" 4 "$work/slow-worker" 0 6 \
    >"$work/cancel.out" 2>"$work/cancel.err"
  echo $? >"$work/cancel.status"
) &
cancelled=0
for tries in $(seq 1 600); do
  array=$(sed -n 's/^Submitted batch job \([0-9]*\).*/\1/p' "$folder/sbatch.log" 2>/dev/null)
  if [[ -n "$array" ]] && squeue -h -j "$array" -t RUNNING -o %i | grep -qx "${array}_3"; then
    scancel "${array}_3" && cancelled=1
    break
  fi
  sleep 0.1
done
check "array job 3 was cancelled" test "$cancelled" -eq 1
wait
status=$(cat "$work/cancel.status")
check "grid-slurm exits 1" test "$status" -eq 1
# Cancelled before its script could write a status, or after: either way
# job 3 is named, and only it.
check "and names job 3 alone" grep -q "array job(s) 3 ([^,]*$" "$work/cancel.err"
if ! grep -q "array job(s) 3 (" "$work/cancel.err"; then
  echo "grid-slurm said ($status):"
  tail -n 5 "$work/cancel.err" "$work/cancel.out" "$folder"/sbatch.log "$folder"/job-3/* 2>&1
fi
hypotheses "$id" >"$work/after-cancel.txt"
check "the task keeps its earlier results" cmp -s "$work/stand-in-SDKLGridRun.txt" "$work/after-cancel.txt"

# The clustering task spoiled two ways: a cluster range its worker's check
# refuses, and no clusters at all, which K-means fails on while it runs.
id=$(task_id "Mothers in clusters")
clusters() {
  query "UPDATE taTaskMC SET TargetClusterMin = $1, TargetClusterMax = $2 WHERE TaskID = $id"
  ZELKOR_GRID_FOLDER="$work/clusters" "$root/scripts/grid-slurm" "$metabase" "$id" 1 "$ZELKOR_BIN/MCGridRun/MCGridRun" \
    >"$work/clusters.out" 2>"$work/clusters.err"
}
clusters 6 4
check "a refused task exits 1" test $? -eq 1
check "and gives the worker's reason" \
  grep -q "job 1: MCGridRun: failed with status -4: Maximal number of clusters has to be at least equal" \
  "$work/clusters.err"
clusters 0 0
check "a generation that ended in an error exits 3" test $? -eq 3
check "and gives the task's message" grep -q "ended in an error: K-Means algorithm error (0)" "$work/clusters.err"
check "its task is stored interrupted with the message" \
  test "$(query "SELECT TaskGenerationStatus || ' ' || GenerationMsg FROM taTask WHERE TaskID = $id")" = \
  "4 K-Means algorithm error (0)"

((failures == 0))
