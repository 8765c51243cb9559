"""The band model of bench/band_model_bench.cpp (two traps, one centre;
irradiation, pause, linear heating) solved by scipy's solve_ivp with Radau
at the same tolerances (rtol 1e-10, atol 1e-14 of each concentration and
1e-30 of the largest for n_c) and the analytic Jacobian, restarted at every
step as tscsim is. Prints the mean processor time of a run in ms (as
tscsim_bench reports its own) and, given the path of tscsim-cli, the largest
relative difference of the TL intensity over the heated peak from its CSV."""
import json
import subprocess
import sys
import tempfile
import time

import numpy as np
from scipy.integrate import solve_ivp

K_EV = 1.380649e-23 / 1.602176634e-19
TRAPS = [(0.9, 1e11, 1e10, 1e-8), (1.1, 1e12, 2e10, 3e-9)]  # E, s, N, A_n
CENTRE = (1e11, 1e-7)  # M, A_m
# (temperature as a function of the step's time, pair rate, duration, output points)
STEPS = [(lambda t: 250.0, 1e8, 20.0, 10), (lambda t: 250.0, 0.0, 30.0, 10),
         (lambda t: 250.0 + 2.0 * t, 0.0, 100.0, 200)]
ATOL = np.array([1e-30 * 1e11, 1e-14 * 1e10, 1e-14 * 2e10, 1e-14 * 1e11])


def rates(temperature, pair_rate):
    p = [s * np.exp(-e / (K_EV * temperature)) for e, s, _, _ in TRAPS]

    def f(_, y):
        nc, n1, n2, m = y
        net1 = p[0] * n1 - TRAPS[0][3] * (TRAPS[0][2] - n1) * nc
        net2 = p[1] * n2 - TRAPS[1][3] * (TRAPS[1][2] - n2) * nc
        recombined = CENTRE[1] * m * nc
        return [pair_rate + net1 + net2 - recombined, -net1, -net2, pair_rate - recombined]

    def jac(_, y):
        nc, n1, n2, m = y
        a1, a2, am = TRAPS[0][3], TRAPS[1][3], CENTRE[1]
        e1, e2 = TRAPS[0][2] - n1, TRAPS[1][2] - n2
        return np.array([
            [-(a1 * e1 + a2 * e2 + am * m), p[0] + a1 * nc, p[1] + a2 * nc, -am * nc],
            [a1 * e1, -p[0] - a1 * nc, 0, 0],
            [a2 * e2, 0, -p[1] - a2 * nc, 0],
            [-am * m, 0, 0, -am * nc]])
    return f, jac


def run():
    y = np.zeros(4)
    rows = [[0.0, 250.0, *y]]
    start = 0.0
    for temperature, pair_rate, duration, points in STEPS:
        times = np.linspace(0, duration, points + 1)[1:]

        def f(t, y, temperature=temperature, pair_rate=pair_rate):
            return rates(temperature(t), pair_rate)[0](t, y)

        def jac(t, y, temperature=temperature, pair_rate=pair_rate):
            return rates(temperature(t), pair_rate)[1](t, y)
        done = solve_ivp(f, (0, duration), y, method="Radau", t_eval=times, rtol=1e-10,
                         atol=ATOL, jac=jac)
        if not done.success:
            sys.exit("scipy: " + done.message)
        for t, state in zip(done.t, done.y.T):
            rows.append([start + t, temperature(t), *state])
        y = done.y[:, -1]
        start += duration
    return np.array(rows)


def main():
    rows = run()
    repeats = 5
    begin = time.process_time()
    for _ in range(repeats):
        run()
    milliseconds = (time.process_time() - begin) / repeats * 1e3
    line = f"scipy solve_ivp Radau at rtol 1e-10, analytic Jacobian: {milliseconds:.1f} ms"
    if len(sys.argv) > 1:
        with tempfile.NamedTemporaryFile("w", suffix=".json") as model:
            json.dump({
                "traps": [{"energy": e, "frequency": s, "concentration": n, "filled": 0,
                           "retrapping": a} for e, s, n, a in TRAPS],
                "centres": [{"concentration": CENTRE[0], "filled": 0,
                             "recombination": CENTRE[1]}],
                "conduction": {"mobility": 10, "field": 1e4, "area": 2},
                "steps": [{"irradiate": {"temperature": 250, "time": 20, "rate": 1e8}},
                          {"pause": {"temperature": 250, "time": 30}},
                          {"heat": {"from": 250, "to": 450, "rate": 2}}]}, model)
            model.flush()
            csv = subprocess.run([sys.argv[1], "simulate", "--band-model", model.name],
                                 capture_output=True, text=True, check=True).stdout
        ours = np.array([[float(c) for c in l.split(",")] for l in csv.splitlines()
                         if l and l[0].isdigit()])
        tl_scipy = CENTRE[1] * rows[:, 5] * rows[:, 2]
        tl_ours = ours[:, 7]
        heated = ours[:, 0] > 50
        peak = heated & (tl_ours > tl_ours[heated].max() / 10)
        worst = np.max(np.abs(tl_scipy[peak] / tl_ours[peak] - 1))
        line += f"; TL over the heated peak differs from tscsim's by {worst:.1e} at most"
    print(line)


if __name__ == "__main__":
    main()
