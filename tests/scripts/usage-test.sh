#!/usr/bin/env bash
# Every program, tool and script with "--help" prints its usage and exits 0;
# the programs and tools with no arguments fail with a usage line and the
# line that says why (also under -Quiet); the workers still leave their
# status-only result file; the tools refuse a target that looks like a
# switch and make nothing.
#   PROGRAMS  "name=path" words for the five programs and the three tools
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
check() { # description, then a command that must succeed
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
declare -A path
for word in $PROGRAMS; do path[${word%%=*}]=${word#*=}; done

run() { # program arguments...: exit code in rc, outputs in out and err
  "$@" >"$work/out" 2>"$work/err"
  rc=$?
}

for name in "${!path[@]}"; do
  run "${path[$name]}" --help
  check "$name --help exits 0" test "$rc" -eq 0
  check "$name --help begins with its usage" grep -q "^usage: $name" "$work/out"
done

for name in QZMtbImporter QZMtbExporter; do
  for quiet in "" -Quiet; do
    run "${path[$name]}" $quiet
    check "$name $quiet with no data source exits 1" test "$rc" -eq 1
    check "$name $quiet prints its usage line" grep -q "^usage: $name -DSN:NAME" "$work/err"
    check "$name $quiet says why it failed and where its log is" \
      grep -q "^$name: failed: $name - no DSN specified! (error log: /.*_AppLog.dat)$" "$work/err"
  done
  check "$name -Quiet shows no message box" bash -c "! grep -q '^$name: error:' '$work/err'"
done

for name in SD4ftGridRun SDKLGridRun MCGridRun; do
  rm -f TaskResult.txt
  run "${path[$name]}"
  check "$name with no arguments exits 1" test "$rc" -eq 1
  check "$name leaves its status-only result file" grep -q "^#QZVersion mismatch! (client= 27.19.01, caller= )" \
    TaskResult.txt
  check "$name prints one usage line" test "$(grep -c "^usage: $name VERSION" "$work/err")" -eq 1
  check "$name says why it failed" grep -q "^$name: failed with status -1: QZVersion mismatch!" "$work/err"
  rm -f TaskResult.txt
  run "${path[$name]}" --help
  check "$name --help writes no result file" test ! -e TaskResult.txt
done

for name in zelkor-new-metabase zelkor-task-dump zelkor-grid-pooler; do
  run "${path[$name]}"
  check "$name with no arguments exits 2 with its usage" bash -c "test $rc -eq 2 && grep -q '^usage: $name' '$work/err'"
done
run "${path[zelkor-new-metabase]}" -x
check "zelkor-new-metabase refuses '-x'" bash -c "test $rc -eq 2 && grep -q \"'-x' looks like a switch\" '$work/err'"
check "and makes no file '-x'" test ! -e ./-x
run "${path[zelkor-task-dump]}" write --help out.txt "A task"
check "zelkor-task-dump refuses '--help' as a metabase" test "$rc" -eq 2
check "and writes no file" test ! -e out.txt
run "${path[zelkor-grid-pooler]}" -db 7 1 worker
check "zelkor-grid-pooler refuses '-db'" test "$rc" -eq 2
run "${path[zelkor-grid-pooler]}" prepare -db 7 folder
check "zelkor-grid-pooler prepare refuses '-db'" bash -c "test $rc -eq 2 && test ! -e folder"
run "${path[zelkor-grid-pooler]}" gather db 7 folder
check "zelkor-grid-pooler gather without JOBS exits 2 with its usage" \
  bash -c "test $rc -eq 2 && grep -q '^usage: zelkor-grid-pooler' '$work/err'"
run "${path[zelkor-grid-pooler]}" prepare db 7 folder
check "zelkor-grid-pooler prepare without JOBS exits 2 with its usage" \
  bash -c "test $rc -eq 2 && grep -q '^usage: zelkor-grid-pooler' '$work/err' && test ! -e folder"
# A JOBS that is no plain number in range is refused before anything is read
# or made.
for jobs in 4x 99999999999 2147483647 0 " 4" +4; do
  run "${path[zelkor-grid-pooler]}" gather db.sqlite 7 folder "$jobs"
  check "zelkor-grid-pooler gather refuses JOBS '$jobs'" bash -c "test $rc -eq 1 && \
    grep -q \"^zelkor-grid-pooler: error: JOBS must be a number from 1 to 100000, not '$jobs'\" '$work/err' && \
    test ! -e db.sqlite"
done
run "${path[zelkor-grid-pooler]}" prepare db.sqlite 7 folder 4 0 x
check "zelkor-grid-pooler prepare refuses a TaskSubArraySize 'x'" bash -c "test $rc -eq 1 && \
  grep -q \"TaskSubArraySize must be a number from 1 to\" '$work/err' && test ! -e folder"

for script in scripts/build scripts/check-golden scripts/check-layers scripts/demo scripts/fuzz scripts/grid-slurm scripts/lock-trials \
  scripts/mariadb-test-server scripts/new-metabase scripts/own-data scripts/pg-test-server scripts/setup scripts/slurm-test-server scripts/test \
  scripts/test-summary.py scripts/data/csv2sqlite.py scripts/data/fetch-fertility scripts/data/rda2sqlite.py \
  demo/own-data/make-loans-csv; do
  run "$root/$script" --help
  check "$script --help exits 0 with its text" bash -c "test $rc -eq 0 && test \$(wc -l <'$work/out') -ge 3"
done

run "$root/scripts/grid-slurm"
check "scripts/grid-slurm with no arguments exits 2 with its usage" \
  bash -c "test $rc -eq 2 && grep -q '^usage: scripts/grid-slurm METABASE TASK JOBS WORKER' '$work/err'"

((failures == 0))
