# Sourced by the script tests: a work folder, $work, removed on exit, and
# check, which prints each check's outcome and counts the failures; the
# test ends with ((failures == 0)).
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() { # description, then a command that must succeed
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
