#!/usr/bin/python3
"""Writes hac-golden.txt: random rows and the order in which single, complete
and average linkage merge them, as an independent implementation
(python3-scipy) computes it. Run once by hand; the tests read only the text.

    hac-golden.py > hac-golden.txt

Each merge line lists the rows of the new cluster, ascending. The rows are
drawn so that no two distances and no two merge heights are equal, so the
merge order does not depend on how ties are broken.
"""

import numpy
from scipy.cluster.hierarchy import linkage
from scipy.spatial.distance import pdist

ROWS, COLUMNS, SEED = 24, 3, 20261216


def merge_sets(merges, n):
    members = {i: [i] for i in range(n)}
    order = []
    for step, (a, b, _height, _size) in enumerate(merges):
        rows = sorted(members[int(a)] + members[int(b)])
        members[n + step] = rows
        order.append(rows)
    return order


def main():
    rng = numpy.random.default_rng(SEED)
    data = numpy.round(rng.random((ROWS, COLUMNS)), 4)
    distances = pdist(data)
    assert len(set(distances.round(12))) == len(distances), "tied distances"
    print(f"rows {ROWS} {COLUMNS}")
    for row in data:
        print(" ".join(f"{value:.4f}" for value in row))
    for method in ("single", "complete", "average"):
        merges = linkage(distances, method=method)
        heights = merges[:, 2].round(12)
        assert len(set(heights)) == len(heights), f"tied {method} heights"
        print(method)
        for rows in merge_sets(merges, ROWS):
            print(" ".join(str(row) for row in rows))


if __name__ == "__main__":
    main()
