#!/usr/bin/env python3
# Writes src/registration/ResponseBasisTable.cpp: the stand-in camera
# response basis (see the table's header for what it keeps).
#
# The start curve (the fit's start coefficients) is an sRGB-like curve with
# a shoulder, through the values the characteristic rows give it; g0 is a
# smooth rising curve through its characteristic rows at the distance from
# the start curve that the start coefficients' length sets; h1..h5 are
# orthonormal combinations of smooth sines and of functions that live near
# either end, such that h.d = start - g0, the characteristic rows hold, the
# reset coefficients rise within the repair's limits, and typical camera
# curves (sRGB and powers of it, gamma 2.2, a shoulder) lie close to the
# basis's span inside the fit's coefficient bounds. Pure Python, about a
# minute: python3 tools/make-response-basis.py
#
# With --check it writes nothing and prints, for the table as it stands and
# a few camera curves, how closely the fit can reach each one inside its
# coefficient bounds (see check_table).
import math, os, re, sys
N = 1024
def solve(Mat, b):
    n = len(b)
    Mat = [row[:] + [b[i]] for i, row in enumerate(Mat)]
    for c in range(n):
        p = max(range(c, n), key=lambda r: abs(Mat[r][c]))
        Mat[c], Mat[p] = Mat[p], Mat[c]
        piv = Mat[c][c]
        rc = Mat[c]
        for r in range(c + 1, n):
            f = Mat[r][c] / piv
            if f:
                rr = Mat[r]
                for q in range(c, n + 1):
                    rr[q] -= f * rc[q]
    xs = [0.0] * n
    for c in range(n - 1, -1, -1):
        xs[c] = (Mat[c][n] - sum(Mat[c][q] * xs[q] for q in range(c + 1, n))) / Mat[c][c]
    return xs

S = 24  # smooth sines
u = [n / 1023.0 for n in range(N)]
d = [3.55, -0.6, 0.17, 0.1, -0.03]
reset = [3.55, -0.6, 0.17, -0.03, 0.0]
lo = [1.5, -2.0, -0.7, -0.375, -0.175]
hi = [5.5, 1.0, 0.7, 0.375, 0.175]
rows = {1: [-0.0003706679, -0.001380706, -0.001966839, -0.003778279, -0.002360896, 0.001477256],
        512: [-0.03623546, -0.02054348, 0.01287597, 0.03598049, 0.01472395, 0.2496098],
        1022: [-0.0008650688, 0.00259783, -0.004240431, 0.006258578, -0.01011251, 0.9941525]}

def srgb(x): return x / 12.92 if x <= 0.04045 else ((x + 0.055) / 1.055) ** 2.4

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'src', 'registration', 'ResponseBasisTable.cpp')


def repaired(v):
    # the program's repair: every step at least 1/10240 and at most 1/102.4
    v = v[:]
    for n in range(1, N):
        p = v[n - 1]
        if v[n] < p + 1 / 10240: v[n] = min(p + 1 / 10240, 1.0)
        if v[n] > p + 0.009765625: v[n] = p + 0.009765625
    for n in range(N - 2, -1, -1):
        q = v[n + 1]
        if v[n] > q - 1 / 10240: v[n] = max(q - 1 / 10240, 0.0)
        if v[n] < q - 0.009765625: v[n] = q - 0.009765625
    return v


def check_table():
    # For each camera curve: the best coefficients inside the bounds (the
    # columns are orthonormal, so that is the clamped projection), the RMS
    # distance of their curve from the camera's in linear light, the same
    # after the program's repair, and the largest relative distance between
    # the pixel values 0.54 and 0.88, where a bright sky's levels lie. sRGB
    # raised to a power matters as much as sRGB: a fit with free exposures
    # cannot tell a response and falloff from both raised to one power.
    src = open(TABLE).read()
    body = src[src.index('const double basisTable[6][responseCurveSamples] = {'):]
    table = [[float(v) for v in re.findall(r'-?[0-9][0-9.e+-]*', block.split('}')[0])]
             for block in body.split('    {')[1:7]]
    H, g0 = table[:5], table[5]
    curves = [('sRGB^%.1f' % g, [srgb(x) ** g for x in u]) for g in (0.9, 1.0, 1.1, 1.2, 1.3, 1.4, 1.6)]
    curves += [('gamma %.1f' % g, [x ** g for x in u]) for g in (1.8, 2.0, 2.2, 2.4)]
    curves += [('sRGB, shoulder', [0.92 * srgb(x) + 0.08 * x ** 40 for x in u]),
               ('gamma 2.2, shoulder', [0.92 * x ** 2.2 + 0.08 * x ** 40 for x in u])]
    print('%-20s %9s %9s %9s' % ('curve', 'RMS', 'repaired', 'sky, rel'))
    for name, t in curves:
        c = [min(max(sum(H[k][n] * (t[n] - g0[n]) for n in range(N)), lo[k]), hi[k]) for k in range(5)]
        curve = [g0[n] + sum(H[k][n] * c[k] for k in range(5)) for n in range(N)]
        fixed = repaired(curve)
        rms = math.sqrt(sum((curve[n] - t[n]) ** 2 for n in range(N)) / N)
        rrms = math.sqrt(sum((fixed[n] - t[n]) ** 2 for n in range(N)) / N)
        sky = max(abs(fixed[n] - t[n]) / t[n] for n in range(550, 900))
        print('%-20s %9.4f %9.4f %8.2f%%' % (name, rms, rrms, 100.0 * sky))


if '--check' in sys.argv[1:]:
    check_table()
    sys.exit(0)

# The start curve passes through what the characteristic rows give it.
need = {t: v[5] + sum(d[k] * v[k] for k in range(5)) for t, v in rows.items()}
BW = 3.0  # weight of the coefficient bounds
K = 400  # power of the start curve's shoulder
TOE = 1.25  # the start curve's smallest step, in 1/10240

def start_curve(p, beta):
    # an sRGB-like curve whose steps never fall below the floor, with a
    # shoulder that brings it to the characteristic value below the top
    base = [srgb(x) ** p for x in u]
    f = [0.0] * N
    for n in range(1, N):
        f[n] = f[n - 1] + max(base[n] - base[n - 1], TOE / 10240)
    v = [(1 - beta) * f[n] / f[N - 1] + beta * u[n] ** K for n in range(N)]
    for n in range(1, N - 1):
        v[n] = max(v[n], need[1] + (n - 1) * TOE / 10240)
    return v

def beta_for(p):
    v0, v1 = start_curve(p, 0.0), start_curve(p, 1.0)
    return (need[1022] - v0[1022]) / (v1[1022] - v0[1022])
glo, ghi = 1.2, 5.0
for _ in range(60):
    p = 0.5 * (glo + ghi)
    beta = beta_for(p)
    if start_curve(p, beta)[512] > need[512]:
        glo = p
    else:
        ghi = p
start = start_curve(p, beta)
start[512], start[1022] = need[512], need[1022]
print('start power %.5f beta %.5f' % (p, beta), start[511:514], start[1021:1024], file=sys.stderr)
targets = [[srgb(x) for x in u], [srgb(x) ** 1.15 for x in u], [srgb(x) ** 0.87 for x in u],
           [srgb(x) ** 1.45 for x in u], [x ** 2.2 for x in u], [0.92 * srgb(x) + 0.08 * x ** 40 for x in u]]
T = len(targets)

cols = [[math.sin(math.pi * (j + 1) * n / 1023.0) for n in range(N)] for j in range(S)]
for a in (1.5, 5.0, 15.0):
    cols.append([n * math.exp(-n / a) for n in range(N)])
    cols.append([(1023 - n) * math.exp(-(1023 - n) / a) for n in range(N)])
def orthonormalise(vectors, limit):
    # Gram-Schmidt, twice over for accuracy; vectors that add no new
    # direction are left out
    out = []
    for v in vectors:
        w = v[:]
        for _ in range(2):
            for b in out:
                p = sum(x * y for x, y in zip(w, b))
                w = [x - p * y for x, y in zip(w, b)]
        nrm = math.sqrt(sum(x * x for x in w))
        if nrm > 1e-6 and len(out) < limit:
            out.append([x / nrm for x in w])
    return out

ortho = orthonormalise(cols, len(cols))
M = len(ortho)
phi = [[ortho[j][n] for j in range(M)] for n in range(N)]
def coeffs(curve):
    return [sum(ortho[j][n] * curve[n] for n in range(N)) for j in range(M)]

def g0_for(q, tau1=60.0, tau2=150.0):
    # steps: a falling start, a floor, a rise towards the top and a hump
    # above the middle (q)
    basis_steps = [lambda n: math.exp(-n / tau1), lambda n: 1.0, lambda n: math.exp((n - 1023) / tau2)]
    # rows: step 1, sum of steps 1..512, sum of steps 1..1022
    Mx = [[f(1) for f in basis_steps], [sum(f(n) for n in range(1, 513)) for f in basis_steps],
          [sum(f(n) for n in range(1, 1023)) for f in basis_steps]]
    hump = lambda n: q * math.exp(-((n - 700) / 120.0) ** 2)
    rhs = [rows[1][5] - hump(1), rows[512][5] - sum(hump(n) for n in range(1, 513)),
           rows[1022][5] - sum(hump(n) for n in range(1, 1023))]
    w = solve(Mx, rhs)
    g = [0.0] * N
    for n in range(1, N - 1):
        g[n] = g[n - 1] + sum(wk * f(n) for wk, f in zip(w, basis_steps)) + hump(n)
    g[N - 1] = 1.0
    return g

def delta_for(g):
    D = [start[n] - g[n] for n in range(N)]
    dl = coeffs(D)
    # the characteristic rows exactly, by the smallest change
    ts = [1, 512, 1022]
    miss = [D[t] - sum(phi[t][j] * dl[j] for j in range(M)) for t in ts]
    G = [[sum(phi[t][j] * phi[q][j] for j in range(M)) for q in ts] for t in ts]
    lam = solve(G, miss)
    return [dl[j] + sum(lam[i] * phi[ts[i]][j] for i in range(3)) for j in range(M)]

dnorm = math.sqrt(sum(c * c for c in d))
# g0's hump, by bisection: the larger it is, the further g0 lies from the
# start curve; the distance must be the start coefficients' length, since
# the h columns are orthonormal.
low, high = 0.0, 0.003
for _ in range(40):
    hump = 0.5 * (low + high)
    dlt = delta_for(g0_for(hump))
    nrm = math.sqrt(sum(c * c for c in dlt))
    if nrm > dnorm:
        high = hump
    else:
        low = hump
print('hump %.6f distance %.6f wanted %.6f' % (hump, nrm, dnorm), file=sys.stderr)
dlt = [c * dnorm / nrm for c in dlt]
g0fin = [start[n] - sum(phi[n][j] * dlt[j] for j in range(M)) for n in range(N)]
st = [g0fin[n] - g0fin[n - 1] for n in range(1, N)]
print('g0 steps min %.7f at %d max %.6f' % (min(st), st.index(min(st)) + 1, max(st)), 'rows', g0fin[1], g0fin[512], g0fin[1022], file=sys.stderr)
delta = [coeffs([t[n] - start[n] for n in range(N)]) for t in targets]
ridge = [0.01 * ((j + 1) / S) ** 2 if j < S else 0.02 for j in range(M)]
nA = 5 * M
nX = nA + 5 * T
def A_of(x): return [[x[k * M + j] for k in range(5)] for j in range(M)]

def residuals_and_jac(x, hard_only, wh=300.0):
    res, jac = [], []
    A = A_of(x)
    for k in range(5):
        for l in range(k, 5):
            r = sum(A[j][k] * A[j][l] for j in range(M)) - (1.0 if k == l else 0.0)
            row = {}
            for j in range(M):
                row[k * M + j] = row.get(k * M + j, 0.0) + A[j][l]
                row[l * M + j] = row.get(l * M + j, 0.0) + A[j][k]
            res.append(wh * r); jac.append({i: wh * v for i, v in row.items()})
    for t, vals in rows.items():
        for k in range(5):
            r = sum(phi[t][j] * A[j][k] for j in range(M)) - vals[k]
            res.append(wh * r); jac.append({k * M + j: wh * phi[t][j] for j in range(M)})
    for j in range(M):
        r = sum(A[j][k] * d[k] for k in range(5)) - dlt[j]
        res.append(wh * r); jac.append({k * M + j: wh * d[k] for k in range(5)})
    if hard_only:
        return res, jac
    for k in range(5):
        for j in range(M):
            res.append(ridge[j] * A[j][k]); jac.append({k * M + j: ridge[j]})
    # g0 (start - H d) and the reset curve (start + H (reset - d)) rise by
    # more than the repair's minimum and less than its maximum
    for coef, sign in (([reset[k] - d[k] for k in range(5)], 1.0),):
        e = [sign * c for c in coef]
        h = [sum(phi[n][j] * sum(A[j][k] * e[k] for k in range(5)) for j in range(M)) for n in range(N)]
        for n in range(2, N - 1):
            step = start[n] - start[n - 1] + h[n] - h[n - 1]
            bound = 1.25 / 10240 if step < 1.25 / 10240 else (0.0095 if step > 0.0095 else None)
            if bound is not None:
                res.append(1000.0 * (step - bound))
                jac.append({k * M + j: 1000.0 * (phi[n][j] - phi[n - 1][j]) * e[k] for k in range(5) for j in range(M)})
    for i in range(T):
        c = x[nA + 5 * i: nA + 5 * i + 5]
        e = [c[k] - d[k] for k in range(5)]
        for j in range(M):
            r = sum(A[j][k] * e[k] for k in range(5)) - delta[i][j]
            row = {k * M + j: e[k] for k in range(5)}
            for k in range(5):
                row[nA + 5 * i + k] = A[j][k]
            res.append(r); jac.append(row)
        for k in range(5):  # inside the fit's bounds, with a margin
            m = 0.05 * (hi[k] - lo[k])
            over = c[k] - (hi[k] - m) if c[k] > hi[k] - m else (c[k] - (lo[k] + m) if c[k] < lo[k] + m else 0.0)
            res.append(BW * over); jac.append({nA + 5 * i + k: BW if over else 0.0})
    return res, jac

def cost_of(x, hard_only):
    res, _ = residuals_and_jac(x, hard_only)
    return sum(r * r for r in res)

def lm(x, hard_only, iters, lam):
    cost = cost_of(x, hard_only)
    for it in range(iters):
        res, jac = residuals_and_jac(x, hard_only)
        n = len(x)
        JTJ = [[0.0] * n for _ in range(n)]
        JTr = [0.0] * n
        for r, row in zip(res, jac):
            items = list(row.items())
            for i, vi in items:
                JTr[i] += vi * r
                Ji = JTJ[i]
                for q, vq in items:
                    Ji[q] += vi * vq
        while True:
            D = [row[:] for row in JTJ]
            for i in range(n):
                D[i][i] += lam * (1.0 + JTJ[i][i])
            step = solve(D, [-v for v in JTr])
            trial = [a + s for a, s in zip(x, step)]
            c = cost_of(trial, hard_only)
            if c < cost:
                x, cost, lam = trial, c, max(lam / 10, 1e-15)
                break
            lam *= 10
            if lam > 1e12:
                return x
        print(it, 'cost', cost, 'lam', lam, file=sys.stderr)
        if cost < 1e-26:
            break
    return x

# Start: an orthonormal set whose first member is delta, turned so that the
# start coefficients map onto delta.
basis = orthonormalise([dlt] + delta, 5)
dh = [c / dnorm for c in d]
vv = [dh[k] - (1.0 if k == 0 else 0.0) for k in range(5)]
vn = sum(c * c for c in vv)
Hh = [[(1.0 if i == k else 0.0) - 2 * vv[i] * vv[k] / vn for k in range(5)] for i in range(5)]
x = [0.0] * nX
for k in range(5):
    for j in range(M):
        x[k * M + j] = sum(basis[i][j] * Hh[i][k] for i in range(5))
for i in range(T):
    x[nA + 5 * i: nA + 5 * i + 5] = d[:]
# The whole problem first, then the exact constraints alone from there.
x = lm(x, False, 60, 1e-3)
x = lm(x, True, 20, 1e-9)
A = A_of(x)
H = [[sum(phi[n][j] * A[j][k] for j in range(M)) for n in range(N)] for k in range(5)]
for t, vals in rows.items():
    for k in range(5):
        H[k][t] = vals[k]
for k in range(5):
    H[k][0] = 0.0
    H[k][N - 1] = 0.0
g0 = g0fin[:]
for t, vals in rows.items():
    g0[t] = vals[5]
g0[0], g0[-1] = 0.0, 1.0

path = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'src', 'registration', 'ResponseBasisTable.cpp')
src = open(path).read()
head = src[:src.index('const double basisTable[6][responseCurveSamples] = {')]
tail = src[src.index('};\n\n}'):]
out = ['const double basisTable[6][responseCurveSamples] = {']
for c in H + [g0]:
    out.append('    {')
    for i in range(0, N, 4):
        out.append('        ' + ', '.join('0' if v == 0.0 else repr(float(v)) for v in c[i:i + 4]) + ',')
    out.append('    },')
open(path, 'w').write(head + '\n'.join(out) + '\n' + tail)
