#!/usr/bin/python3
"""Writes golden.txt: reference values of the statistics kernel's measures
computed with SciPy (run with the system Python that has python3-scipy).

Line formats (whitespace separated, values as repr(float), "nan" undefined):
  lnfakt <k> <ln k!>
  ft <a> <b> <c> <d> <key> <value>
  kl <K> <L> <K*L cells, row-major> <fromRow> <fromCol> <toRow> <toCol> <key> <value>
  cf <K> <K counts> <K category values> <key> <value>
Keys are the kernel's measure names; parameters follow a colon (lbound:0.9).
"""
import math
import sys

import numpy as np
from scipy import special, stats
from scipy.stats import contingency

out = []


def num(x):
    return "nan" if x is None or (isinstance(x, float) and math.isnan(x)) else repr(float(x))


# ln k! at sizes from tiny to the millions.
for k in [0, 1, 2, 3, 10, 100, 1000, 12345, 100000, 1000000, 5000000, 10000000]:
    out.append(f"lnfakt {k} {num(special.gammaln(k + 1))}")

FT_TABLES = [
    (0, 0, 0, 0), (1, 0, 0, 0), (0, 1, 0, 0), (0, 0, 1, 0), (0, 0, 0, 1), (1, 1, 1, 1),
    (0, 3, 4, 5), (5, 0, 3, 2), (3, 4, 0, 0), (2, 3, 4, 5), (10, 5, 3, 82), (7, 0, 0, 7),
    (45, 5, 30, 920), (120, 80, 300, 500), (500, 500, 500, 500), (1, 999, 999, 1),
    (100, 4900, 4900, 100), (0, 5000, 5000, 0), (4990, 10, 10, 4990),
    (300000, 200000, 150000, 350000), (2000000, 500000, 1000000, 6500000),
]
BOUND_PS = [0.0, 0.001, 0.5, 0.9, 0.999, 1.0]


def binom_upper(m, start, p):  # P(X >= start)
    return 1.0 if start <= 0 else float(stats.binom.sf(start - 1, m, p))


def binom_lower(m, end, p):  # P(X <= end)
    return float(stats.binom.cdf(end, m, p))


for (a, b, c, d) in FT_TABLES:
    n = a + b + c + d
    r, k = a + b, a + c
    vals = {}
    if r > 0:
        vals["conf"] = a / r
    if a + b + c > 0:
        vals["dconf"] = a / (a + b + c)
    if n > 0:
        vals["econf"] = (a + d) / n
        vals["supp"] = a / n
    if k > 0:
        vals["cmplt"] = a / k
    if r * k > 0:
        vals["lift"] = (a / r) / (k / n)
    # Chi-square only where every marginal is positive (the kernel fixes 0 otherwise).
    if min(r, c + d, k, b + d) > 0:
        vals["chisq"] = stats.chi2_contingency(np.array([[a, b], [c, d]]), correction=False)[0]
    # Right tail P(X >= a) of the hypergeometric a-cell with the table's marginals.
    vals["fisher"] = float(stats.hypergeom.sf(a - 1, n, k, r)) if n > 0 else 1.0
    for p in BOUND_PS:
        vals[f"lbound:{p}"] = binom_upper(r, a, p)
        vals[f"ubound:{p}"] = binom_lower(r, a, p)
        vals[f"dlbound:{p}"] = binom_upper(a + b + c, a, p)
        vals[f"dubound:{p}"] = binom_lower(a + b + c, a, p)
        vals[f"elbound:{p}"] = binom_upper(n, a + d, p)
        vals[f"eubound:{p}"] = binom_lower(n, a + d, p)
    alpha, beta = a + 1, b + 1
    vals["bmean"] = stats.beta.mean(alpha, beta)
    vals["bvar"] = stats.beta.var(alpha, beta)
    vals["bstdev"] = stats.beta.std(alpha, beta)
    vals["beta:0.9"] = stats.beta.sf(0.9, alpha, beta)
    vals["beta:0.95"] = stats.beta.sf(0.95, alpha, beta)
    for key, value in vals.items():
        out.append(f"ft {a} {b} {c} {d} {key} {num(value)}")


def expand(table):
    rows, cols = [], []
    for i in range(table.shape[0]):
        for j in range(table.shape[1]):
            count = int(table[i, j])
            rows.extend([i] * count)
            cols.extend([j] * count)
    return np.array(rows), np.array(cols)


def kl_values(t):
    """Reference measures of a K x L table (the whole of the range given)."""
    vals = {}
    n = t.sum()
    rsum, csum = t.sum(axis=1), t.sum(axis=0)
    vals["Sum"] = n
    vals["Min"] = t.min()
    vals["Max"] = max(0.0, t.max())
    if n == 0:
        return vals
    vals["FncS"] = t.max(axis=1).clip(min=0).sum() / n
    vals["FncR"] = (t.max(axis=1).clip(min=0) * rsum).sum() / (n * n)
    reduced = t[rsum > 0][:, csum > 0]
    if reduced.shape[0] > 1 and reduced.shape[1] > 1:
        chi = stats.chi2_contingency(reduced, correction=False)[0]
    else:
        chi = 0.0
    vals["ChiSq"] = chi
    q = min(t.shape[0] - 1, t.shape[1] - 1)
    if q > 0:
        if reduced.shape == t.shape:
            vals["CramerV"] = contingency.association(t.astype(np.int64), method="cramer")
        else:
            vals["CramerV"] = math.sqrt(chi / n / q)
    hc = stats.entropy(csum, base=2)
    hr = stats.entropy(rsum, base=2)
    hrc = stats.entropy(t.flatten(), base=2)
    hcr = hrc - hr
    vals["H(C)"] = hc
    vals["H(R)"] = hr
    vals["H(C|R)"] = hcr
    if min(hc, hr) > 1e-5:
        vals["MI"] = (hc - hcr) / min(hc, hr)
    if hc > 1e-5:
        vals["ID"] = 1 - hcr / hc
    hc_nats = stats.entropy(csum)
    if n * hc_nats > 1e-5:
        vals["AIC"] = 1 - (stats.entropy(t.flatten()) - stats.entropy(rsum)) / hc_nats
    rows, cols = expand(t)
    if (n * n - (rsum ** 2).sum()) * (n * n - (csum ** 2).sum()) > 0:
        vals["TauB"] = stats.kendalltau(rows, cols, variant="b")[0]
    return vals


def kl_case(t, rng=None):
    t = np.array(t, dtype=float)
    K, L = t.shape
    fr, fc, tr, tc = rng if rng else (0, 0, K - 1, L - 1)
    sub = t[fr:tr + 1, fc:tc + 1]
    cells = " ".join(num(x) for x in t.flatten())
    for key, value in kl_values(sub).items():
        out.append(f"kl {K} {L} {cells} {fr} {fc} {tr} {tc} {key} {num(value)}")


rs = np.random.RandomState(20261216)
kl_case([[5]])
kl_case([[3, 0, 7]])
kl_case([[3], [0], [7]])
kl_case([[10, 0], [0, 10]])
kl_case([[0, 10], [10, 0]])
kl_case([[5, 5], [5, 5]])
kl_case([[12, 5, 0], [0, 0, 0], [3, 9, 14]])
kl_case([[4, 0, 2], [6, 0, 1]])
kl_case(rs.randint(0, 30, size=(3, 4)))
kl_case(rs.randint(0, 30, size=(4, 5)), (1, 1, 3, 3))
kl_case(rs.randint(0, 200, size=(6, 3)))
kl_case(rs.randint(100000, 900000, size=(4, 4)))
kl_case([[9999999, 0], [0, 1]])
kl_case(rs.randint(0, 12, size=(5, 5)), (0, 2, 4, 4))


def cf_case(counts, values):
    counts = np.array(counts, dtype=float)
    values = np.array(values, dtype=float)
    K = len(counts)
    n = counts.sum()
    vals = {}
    if n > 0:
        data = np.repeat(values, counts.astype(int))
        vals["AvgA"] = np.mean(data)
        vals["Var"] = np.var(data)
        vals["StDev"] = np.std(data)
        if np.std(data) > 0:
            vals["Skew"] = stats.skew(data, bias=True)
        if (values[counts > 0] > 0).all():
            vals["AvgG"] = stats.gmean(data)
        m = np.mean(data)
        vals["Asym"] = (np.sum(data > m) - np.sum(data < m)) / n
        vals["v"] = 1 - counts.max() / n
        if K > 1:
            p = counts / n
            vals["NomVar"] = (1 - (p ** 2).sum()) * K / (K - 1)
            F = np.cumsum(p)
            vals["DorVar"] = 4 * (F * (1 - F)).sum() / (K - 1)
    head = f"cf {K} " + " ".join(num(x) for x in counts) + " " + " ".join(num(x) for x in values)
    for key, value in vals.items():
        out.append(f"{head} {key} {num(value)}")


cf_case([7], [3])
cf_case([1, 2, 3, 2, 3, 4], [1, 2, 3, 4, 5, 6])
cf_case([10, 0, 5, 0, 1], [0.5, 1.5, 2.5, 3.5, 4.5])
cf_case([0, 4, 4, 0], [0, 1, 2, 3])
cf_case(rs.randint(0, 1000, size=8), [-3, -1, 0.25, 2, 4, 8, 16, 32])
cf_case(rs.randint(100000, 2000000, size=5), [10, 20, 30, 40, 50])

with open(sys.argv[1] if len(sys.argv) > 1 else "golden.txt", "w") as f:
    f.write("\n".join(out) + "\n")
