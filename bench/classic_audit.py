#!/usr/bin/env python3
"""Audit of the classic analyses on curves as instruments record them.

Curves with known truth are made here, independently of tscsim: the
first-order TSC/TL curve from scipy's quadrature of the temperature integral,
general order from its closed form over the same integral. On them: noise at
signal-to-noise 10, 20, 30 at the peak (Gaussian, or counts), spikes, a
constant or drifting baseline, two overlapping peaks, jitter of the logged
temperature with steps back, E 0.5-1.5 eV, s 1e8-1e13 /s, rates 0.1-10 K/s,
pA currents and glow curves in counts. Every method runs through
tscsim.analyze over seeded draws, and each number is tallied:

  right   within 3 of its stated errors (or 1 % of the truth) of the truth
  warned  further off, with a warning
  silent  further off, without a warning
  refused no number, with tscsim's message

and the share of numbers within one stated error (coverage), and warnings
on clean curves at signal-to-noise 30 whose number is right (false alarms).

Usage: PYTHONPATH=build/python python3 bench/classic_audit.py [--draws 20]
       [--jobs 6] [--seed 1] [--cases NAME,...] [--methods NAME,...] [--show]
"""

import argparse
import math
import multiprocessing
import os
import sys
import tempfile
import warnings
import zlib
from collections import defaultdict

import numpy as np
from scipy import integrate

K_EV = 1.380649e-23 / 1.602176634e-19  # eV/K
LINEAR_FREQUENCIES = False  # --linear-frequencies


# --- the truth ---------------------------------------------------------------

def temperature_integral(energy, temperatures, start):
    """int_start^T exp(-E/kT') dT' at each T (rising), by adaptive quadrature."""
    f = lambda t: math.exp(-energy / (K_EV * t))
    edges = np.concatenate(([start], temperatures))
    pieces = [integrate.quad(f, a, b, epsabs=0, epsrel=1e-12, limit=200)[0]
              for a, b in zip(edges[:-1], edges[1:])]
    return np.cumsum(pieces)


def glow(energy, frequency, rate, temperatures, start, order=1.0):
    """Release rate per unit of the charge held at the start (1/s): first order,
    or general order b with s the initial effective frequency."""
    f = temperature_integral(energy, temperatures, start)
    boltzmann = np.exp(-energy / (K_EV * temperatures))
    if order == 1.0:
        return frequency * boltzmann * np.exp(-frequency / rate * f)
    b = order
    return frequency * boltzmann * (1 + (b - 1) * frequency / rate * f) ** (-b / (b - 1))


def released(energy, frequency, rate, temperatures, start, order=1.0):
    """Fraction of the charge released from start up to each temperature."""
    f = temperature_integral(energy, temperatures, start)
    if order == 1.0:
        return 1 - np.exp(-frequency / rate * f)
    b = order
    return 1 - (1 + (b - 1) * frequency / rate * f) ** (-1 / (b - 1))


def peak_of(energy, frequency, rate, order=1.0):
    """Tm and the full width at half maximum of one level, on a fine grid."""
    tm = energy / K_EV / (math.log(frequency * energy / (K_EV * rate)) - 2 * math.log(
        energy / K_EV / 300))  # a first guess; refined on the grid
    for _ in range(30):
        tm = energy / K_EV / math.log(frequency * K_EV * tm * tm / (rate * energy))
    grid = np.linspace(0.6 * tm, 1.4 * tm, 8001)
    g = glow(energy, frequency, rate, grid, grid[0] - 1, order)
    top = int(np.argmax(g))
    above = np.nonzero(g >= g[top] / 2)[0]
    return grid[top], grid[above[-1]] - grid[above[0]]


# --- the cases ---------------------------------------------------------------

CASES = {
    # name: options of the curve and how it is analysed
    "clean30": dict(snr=30),
    "snr20": dict(snr=20),
    "snr10": dict(snr=10),
    "counts20": dict(snr=20, counts=True),
    "counts10": dict(snr=10, counts=True),
    "spikes20": dict(snr=20, spikes=3),
    "dark-none": dict(snr=20, dark=(0.02, 0.05)),
    "dark-constant": dict(snr=20, dark=(0.02, 0.05), background="constant"),
    "drift-none": dict(snr=20, drift=(0.02, 0.05)),
    "drift-linear": dict(snr=20, drift=(0.02, 0.05), background="linear"),
    "overlap20": dict(snr=20, overlap=True),
    "jitter20": dict(snr=20, jitter=True),
    "jitter-arrays": dict(snr=20, jitter=True, arrays=True),
    "order2-20": dict(snr=20, order=2.0, counts=True),
    "coarse20": dict(snr=20, coarse=(8, 12)),
    "coarser20": dict(snr=20, coarse=(4, 7)),
    "relative20": dict(snr=20, relative=True),
    "ends-early": dict(snr=30, ends_early=True),
}

METHODS = ["initial-rise", "bucci", "bucci-nu", "peak-shape-tau", "peak-shape-delta", "peak-shape-omega",
           "peak-shape-nu", "heating-rate", "heating-rate-nu", "charge", "thermal-sampling"]


def draw_level(rng):
    return dict(energy=rng.uniform(0.5, 1.5), frequency=10 ** rng.uniform(8, 13),
                rate=10 ** rng.uniform(-1, 1))


def make_curve(rng, case, level, rate=None, extent=None):
    """One recorded curve of the level (and its truth): temperatures as logged,
    currents in A (or counts)."""
    e, s = level["energy"], level["frequency"]
    beta = rate or level["rate"]
    order = case.get("order", 1.0)
    tm, width = peak_of(e, s, beta, order)
    if extent is None:
        extent = (rng.uniform(2.5, 3.5), rng.uniform(1.8, 2.6), rng.choice([0.2, 0.5, 1.0]))
    low, high, step = extent
    step = width / rng.uniform(*case["coarse"]) if case.get("coarse") else min(step, width / 25)
    if case.get("ends_early"):
        high = rng.uniform(0.5, 0.8)
    levels = [(e, s, 1.0)]
    if case.get("overlap"):
        # A second level whose peak lies 0.8 to 1.5 widths higher.
        shift = rng.uniform(0.8, 1.5) * width
        # At one frequency Tm grows about as E does.
        levels.append((e * (tm + shift) / tm, s, rng.uniform(0.3, 1.2)))
        high += shift / width
    start = tm - low * width
    end = tm + high * width
    true_t = np.arange(start, end, step)
    heat_start = start - 5 * step
    total = np.zeros_like(true_t)
    parts = []
    for e_l, s_l, weight in levels:
        g = glow(e_l, s_l, beta, true_t, heat_start, order)
        parts.append(g)
    peak_main = parts[0].max()
    for (e_l, s_l, weight), g in zip(levels, parts):
        total += weight * g * peak_main / g.max()
    counts = case.get("counts", False)
    snr = case["snr"]
    if counts:
        scale = snr * snr / total.max()  # the peak holds snr^2 counts
    else:
        scale = rng.uniform(1e-12, 1e-10) / total.max()  # 1-100 pA
    signal = total * scale
    peak = signal.max()
    base = np.zeros_like(signal)
    if "dark" in case:
        base += rng.uniform(*case["dark"]) * peak
    if "drift" in case:
        d = rng.uniform(*case["drift"]) * peak
        base += -0.01 * peak + d * (true_t - start) / (end - start)
    if counts:
        measured = rng.poisson(np.maximum(signal + base, 0)).astype(float)
    else:
        sigma = np.hypot(signal / snr, 0.02 * peak / snr) if case.get("relative") else peak / snr
        measured = signal + base + rng.normal(0, 1, signal.size) * sigma
    for _ in range(case.get("spikes", 0)):
        measured[rng.integers(5, signal.size - 5)] += rng.uniform(0.3, 1.0) * peak
    logged = true_t.copy()
    if case.get("jitter"):
        logged = true_t + rng.normal(0, rng.uniform(0.05, 0.1), true_t.size)
        for i in rng.integers(10, true_t.size - 10, 2):  # a step back
            logged[i] = logged[i - 1] - rng.uniform(0.3, 1.0) * step
    # The charge each level releases within the data (in the curve's unit * s).
    charge = 0.0
    for (e_l, s_l, weight), g in zip(levels, parts):
        frac = released(e_l, s_l, beta, np.array([start, true_t[-1]]), heat_start, order)
        # A curve cut short holds less than the level released: the truth is all of it.
        whole = 1 if case.get("ends_early") else frac[1]
        charge += weight * peak_main / g.max() * scale * (whole - frac[0])
    truth = dict(energy=e, frequency=s, tm=tm, charge=charge, rate=beta,
                 levels=[(e_l, s_l) for e_l, s_l, _ in levels])
    return logged, measured, truth


# --- one draw of one case ------------------------------------------------------

def call(method, curves, case, **options):
    import tscsim
    background = case.get("background")
    items = []
    files = []
    for t, i in curves:
        if case.get("jitter") and not case.get("arrays"):
            handle = tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False)
            for a, b in zip(t, i):
                handle.write(f"{a:.4f} {b:.6e}\n")
            handle.close()
            files.append(handle.name)
            items.append(handle.name)
        else:
            items.append((np.asarray(t), np.asarray(i)))
    try:
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")
            result = tscsim.analyze(method, *items, rate_unit="K/s", background=background,
                                    **options)
        return result, None
    except Exception as failure:  # tscsim.Error, DataError: refused with its message
        return None, f"{type(failure).__name__}: {failure}"
    finally:
        for f in files:
            os.unlink(f)


def value_error(node):
    return node["value"], node["error"]


def outcome(value, error, truth, warned, log=False):
    """(verdict, within one error) of one number."""
    if value is None or error is None or not np.isfinite(value) or not np.isfinite(error):
        return "refused", False
    log = log and not LINEAR_FREQUENCIES
    off = abs(math.log(value / truth)) if log else abs(value - truth)
    # nu ± error holds the range nu e^-sigma .. nu e^sigma of ln nu ± sigma.
    err = math.log1p(error / value) if log else error
    tolerance = 0.01 if log else 0.01 * abs(truth)
    right = off <= 3 * err or off <= tolerance
    if right:
        return "right", off <= err
    return ("warned" if warned else "silent"), off <= err


def run_draw(job):
    name, draw, seed, methods = job
    case = CASES[name]
    rng = np.random.default_rng([seed, draw, zlib.crc32(name.encode())])
    level = draw_level(rng)
    rows = []  # (method, verdict, covered, warnings, message, deviation in errors)
    t, i, truth = make_curve(rng, case, level)
    rate = truth["rate"]
    curve = [(t, i)]
    e_true = truth["energy"]

    def add(method, result, message, value=None, error=None, target=None, log=False,
            extra_warnings=()):
        if result is None:
            rows.append((method, "refused", False, [], message, None))
            return
        said = list(result.get("warnings", [])) + list(extra_warnings)
        verdict, covered = outcome(value, error, target, bool(said), log)
        z = (value - target) / error if verdict != "refused" and error else None
        rows.append((method, verdict, covered, said, None if verdict != "refused" else
                     "no number", z))

    if "initial-rise" in methods:
        r, m = call("initial-rise", curve, case)
        add("initial-rise", r, m, *(value_error(r["energy"]) if r else (None, None)), e_true)
    if "bucci" in methods:
        r, m = call("bucci", curve, case, rate=rate)
        add("bucci", r, m, *(value_error(r["energy"]) if r else (None, None)), e_true)
        if "bucci-nu" in methods:
            add("bucci-nu", r, m, *(value_error(r["frequency"]) if r else (None, None)),
                truth["frequency"], log=True)
    if any(x.startswith("peak-shape") for x in methods):
        r, m = call("peak-shape", curve, case, rate=rate)
        for which in ("tau", "delta", "omega"):
            method = "peak-shape-" + which
            if method not in methods:
                continue
            if r is None:
                add(method, None, m)
                continue
            # The peak nearest the main level's Tm.
            peaks = r["peaks"]
            if not peaks:
                add(method, None, "no peak listed")
                continue
            nearest = min(peaks, key=lambda p: abs(p["temperature"] - truth["tm"]))
            v, err = value_error(nearest["energy"][which])
            extra = ["(other peaks listed)"] if len(peaks) > 1 and not case.get("overlap") else []
            if v is None or err is None or not np.isfinite(v):
                rows.append((method, "refused", False, r["warnings"], "peak gives no energy",
                             None))
                continue
            add(method, r, None, v, err, e_true, extra_warnings=extra)
            if which == "omega" and "peak-shape-nu" in methods and "frequency" in nearest:
                v, err = value_error(nearest["frequency"]["omega"])
                if case.get("order", 1) == 1 and v is not None and np.isfinite(v):
                    add("peak-shape-nu", r, None, v, err, truth["frequency"], log=True,
                        extra_warnings=extra)
    if "charge" in methods:
        r, m = call("charge", curve, case, rate=rate)
        add("charge", r, m, *(value_error(r["charge"]) if r else (None, None)), truth["charge"])
    if "heating-rate" in methods and not case.get("overlap"):
        # Four rates a factor of about 2.2 apart within 0.1-10 K/s.
        low = 10 ** rng.uniform(-1, 0)
        rates = [low * 2.15 ** k for k in range(4)]
        curves = []
        extent = (rng.uniform(2.5, 3.5), rng.uniform(1.8, 2.6), rng.choice([0.2, 0.5, 1.0]))
        for beta in rates:
            tt, ii, _ = make_curve(rng, case, level, rate=beta, extent=extent)
            curves.append((tt, ii))
        r, m = call("heating-rate", curves, case, rate=rates)
        add("heating-rate", r, m, *(value_error(r["energy"]) if r else (None, None)), e_true)
        if "heating-rate-nu" in methods and case.get("order", 1) == 1:
            add("heating-rate-nu", r, m, *(value_error(r["frequency"]) if r else (None, None)),
                truth["frequency"], log=True)
    if "thermal-sampling" in methods and not case.get("overlap") and case.get("order", 1) == 1:
        # Four windows on a compensation line (Tc, tauc) near the level's peak.
        tc = truth["tm"] * rng.uniform(0.9, 1.1)
        tauc = rng.uniform(10, 300)
        energies = e_true * np.array([0.85, 0.95, 1.05, 1.15])
        curves, windows = [], []
        extent = (rng.uniform(2.5, 3.5), rng.uniform(1.8, 2.6), rng.choice([0.2, 0.5, 1.0]))
        for ew in energies:
            w = dict(energy=ew, frequency=math.exp(ew / (K_EV * tc)) / tauc, rate=rate)
            tt, ii, tr = make_curve(rng, case, w, extent=extent)
            curves.append((tt, ii))
            windows.append(tr)
        r, m = call("thermal-sampling", curves, case, rate=rate)
        if r is None:
            add("thermal-sampling", None, m)
        else:
            for win, tr in zip(r["windows"], windows):
                v, err = value_error(win["energy"])
                add("thermal-sampling", r, None, v, err, tr["energy"])
    return name, draw, level, rows


# --- the table -----------------------------------------------------------------

def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--draws", type=int, default=20)
    parser.add_argument("--jobs", type=int, default=6)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--cases", default=",".join(CASES))
    parser.add_argument("--methods", default=",".join(METHODS))
    parser.add_argument("--show", action="store_true", help="print every silent wrong number")
    parser.add_argument("--linear-frequencies", action="store_true",
                        help="judge frequencies as value ± error, not in ln nu")
    args = parser.parse_args()
    global LINEAR_FREQUENCIES
    LINEAR_FREQUENCIES = args.linear_frequencies
    names = args.cases.split(",")
    methods = args.methods.split(",")
    jobs = [(n, d, args.seed, methods) for n in names for d in range(args.draws)]
    with multiprocessing.Pool(args.jobs) as pool:
        results = pool.map(run_draw, jobs, chunksize=1)
    table = defaultdict(lambda: defaultdict(int))
    refusals = defaultdict(lambda: defaultdict(int))
    for name, draw, level, rows in results:
        for method, verdict, covered, said, message, z in rows:
            cell = table[(method, name)]
            cell[verdict] += 1
            cell["numbers"] += verdict != "refused"
            cell["covered"] += covered
            if name == "clean30" and verdict == "right" and said:
                cell["false"] += 1
                if args.show:
                    print(f"  false alarm {method} draw {draw}: {said}", file=sys.stderr)
            if verdict == "refused":
                refusals[method][(message or "")[:110]] += 1
            if args.show and verdict in ("silent",):
                print(f"  {verdict} {method} {name} draw {draw}: E {level['energy']:.3f} "
                      f"s {level['frequency']:.2g} rate {level['rate']:.3g} z {z:.1f} {said}",
                      file=sys.stderr)
    header = f"{'method':18} {'case':14} {'right':>5} {'warned':>6} {'silent':>6} " \
             f"{'refused':>7} {'cover':>5} {'false':>5}"
    print(header)
    totals = defaultdict(lambda: defaultdict(int))
    for method in methods:
        for name in names:
            cell = table.get((method, name))
            if not cell:
                continue
            n = sum(cell[v] for v in ("right", "warned", "silent", "refused"))
            cover = f"{cell['covered'] / cell['numbers']:.2f}" if cell["numbers"] else "  -"
            false = str(cell["false"]) if name == "clean30" else ""
            print(f"{method:18} {name:14} {cell['right']:5} {cell['warned']:6} "
                  f"{cell['silent']:6} {cell['refused']:7} {cover:>5} {false:>5}")
            for v in ("right", "warned", "silent", "refused", "numbers", "covered"):
                totals[method][v] += cell[v]
            totals[method]["all"] += n
    print()
    print(f"{'method':18} {'all':>5} {'right':>6} {'warned':>6} {'silent':>6} {'refused':>7}"
          f" {'silent%':>7} {'cover':>5}")
    for method in methods:
        t = totals[method]
        if not t["all"]:
            continue
        print(f"{method:18} {t['all']:5} {t['right']:6} {t['warned']:6} {t['silent']:6} "
              f"{t['refused']:7} {100 * t['silent'] / t['all']:6.1f}% "
              f"{t['covered'] / max(t['numbers'], 1):5.2f}")
    print()
    for method in methods:
        for message, count in sorted(refusals[method].items(), key=lambda x: -x[1])[:4]:
            print(f"refused {method:16} {count:4} x {message}")


if __name__ == "__main__":
    main()
