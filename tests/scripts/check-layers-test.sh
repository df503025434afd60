#!/usr/bin/env bash
# The floor check as scripts/test runs it: the real tree passes, and a tree
# with an include that runs up a floor (or across to a sibling) fails, naming
# the include.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
check="$root/scripts/check-layers"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$check" "$root/src"

# plant <file> <included header>: a tree whose one file includes the header.
plant() {
  rm -rf "$work/src"
  mkdir -p "$work/src/$(dirname "$1")"
  printf '#pragma once\n#include <vector>\n#include "%s"\n' "$2" > "$work/src/$1"
}

# Includes that keep the floors.
for allowed in "core/A.h core/B.h" "core/A.cpp platform/InterruptSignals.h" "db/A.cpp core/AppLog.h" \
               "hypotheses/A.h tasks/B.h" "schema/tasks/A.h schema/system/B.h" \
               "model/cards/A.h model/description/B.h" "model/A.h counting/CKLCetnost.h" "core/xml/A.cpp core/files/AppLog.h" \
               "tasks/A.h counting/B.h" "hypotheses/A.cpp counting/B.h" \
               "tasks/CQZTaskTop.h hypotheses/CQZHypothesis.h" "tasks/CQZTaskTop.h hypotheses/CQZHypothesisGroup.h" \
               "workers/sdkl/A.cpp workers/setdiff/B.h" "workers/sd4ft/A.h workers/setdiff/B.h" \
               "workers/setdiff/A.h workers/common/B.h" \
               "workers/mc/A.cpp workers/common/B.h" "app/A.cpp schema/MetabaseTables.h"; do
  set -- $allowed
  plant "$1" "$2"
  "$check" "$work/src" >/dev/null || { echo "refused an include that keeps the floors: $1 -> $2"; exit 1; }
done

# Back-arrows, sibling arrows and headers not named from a floor folder.
for planted in "core/A.h db/CDBObject.h" "platform/A.cpp core/AppLog.h" "db/A.cpp schema/MetabaseTables.h" \
               "schema/A.cpp app/ProgramFrame.h" "workers/mc/A.cpp workers/sd4ft/B.h" "workers/sdkl/A.cpp workers/sd4ft/B.h" \
               "importer/A.cpp exporter/B.h" "model/A.cpp Local.h" "misc/A.cpp core/AppLog.h" \
               "tasks/A.h hypotheses/B.h" "tasks/CQZTaskTop.h hypotheses/CQZHypothesisFT.h" \
               "tasks/CQZTaskTop.cpp hypotheses/CQZHypothesis.h" "counting/A.h model/B.h" "core/texts/A.h db/B.h" \
               "counting/A.cpp tasks/B.h" "counting/A.h hypotheses/B.h" \
               "workers/setdiff/A.cpp workers/sdkl/B.h" "workers/sd4ft/A.cpp workers/sdkl/B.h"; do
  set -- $planted
  plant "$1" "$2"
  if output=$("$check" "$work/src" 2>&1); then
    echo "passed a planted include: $1 -> $2"
    exit 1
  fi
  grep -q "^$1:" <<<"$output" || { echo "the failure does not name $1: $output"; exit 1; }
done
echo "check-layers: ok"
