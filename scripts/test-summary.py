#!/usr/bin/env python3
"""test-summary.py JUNIT SMOKE_RUNS: the one line that ends scripts/test,
read from ctest's JUnit file: tests passed, failed, and skipped with their
reasons (the line a skipped GoogleTest case gives after "Skipped", counted
by reason), then the benchmark smoke runs."""
import collections
import re
import sys
import xml.etree.ElementTree as ElementTree


def skip_reason(case):
    output = case.findtext("system-out") or ""
    found = re.search(r": Skipped\n(.*)\n", output)
    if found and found.group(1).strip():
        # Reasons that name a changing detail (a path, a connection) are
        # counted together by their first words.
        return re.sub(r"\s*[:(].*$", "", found.group(1).strip())
    return "no reason given"


def main():
    if sys.argv[1:] == ["--help"]:
        print(__doc__)
        return
    if len(sys.argv) != 3 or sys.argv[1].startswith("-"):
        sys.exit("usage: test-summary.py JUNIT SMOKE_RUNS")
    cases = ElementTree.parse(sys.argv[1]).getroot().iter("testcase")
    counts = collections.Counter()
    reasons = collections.Counter()
    for case in cases:
        status = case.get("status")
        if case.find("skipped") is not None or status == "notrun":
            counts["skipped"] += 1
            reasons[skip_reason(case)] += 1
        elif case.find("failure") is not None or status == "fail":
            counts["failed"] += 1
        else:
            counts["passed"] += 1
    skipped = "%d skipped" % counts["skipped"]
    if reasons:
        skipped += " (" + "; ".join("%d: %s" % (n, r) for r, n in reasons.most_common()) + ")"
    print("%d tests passed, %d failed, %s; %s benchmark smoke runs"
          % (counts["passed"], counts["failed"], skipped, sys.argv[2]))


if __name__ == "__main__":
    main()
