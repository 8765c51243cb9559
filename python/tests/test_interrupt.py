"""Ctrl-C stops a running fit, simulation or classic analysis: SIGINT to a
process in the middle of one raises KeyboardInterrupt there, long before the
work would end. How soon (about 50 ms, the aim 0.2 s) is measured by
bench/python_interrupt.py, not here: a busy machine must not fail a test."""
import os
import signal
import subprocess
import sys
import textwrap
import time

import pytest

CHILD = textwrap.dedent("""
    import sys, time
    import numpy as np
    import tscsim
    T = np.linspace(250.0, 500.0, 400_000)
    levels = [tscsim.Level(0.6 + 0.1 * k, 1e8, 1e13) for k in range(4)]
    work = sys.argv[1]
    if work == "fit":
        I = tscsim.simulate(levels, T, rate=2)
        I = I * (1 + np.random.default_rng(1).normal(0, 0.02, T.size))
        call = lambda: tscsim.fit(T, I, rate=2, area=1, levels="auto", background="auto")
    elif work in ("initial-rise", "peak-shape"):
        # The analyses cost in proportion to the points: on the longest
        # curve taken one runs for several seconds, so that the signal comes
        # while it runs, not between two calls.
        # (A peak of numpy's making: the model's would take seconds to compute.)
        T = np.linspace(250.0, 500.0, 4_000_000)
        I = 1e-12 * np.exp(-((T - 380.0) / 15.0) ** 2)
        I = I * (1 + np.random.default_rng(1).normal(0, 0.02, T.size))
        call = lambda: tscsim.analyze(work, (T, I), rate=2)
    else:
        many = np.linspace(250.0, 500.0, 5_000_000)
        general = [tscsim.Level(0.8, 1e8, 1e13, kinetics="general", order=1.5)] * 4
        call = lambda: tscsim.simulate(general, many, rate=2)
    print("started", flush=True)
    try:
        call()
        print("finished", flush=True)
    except KeyboardInterrupt:
        print("interrupted", flush=True)
""")


@pytest.mark.parametrize("work", ["fit", "simulate", "initial-rise", "peak-shape"])
def test_sigint_stops_the_work(work):
    child = subprocess.Popen([sys.executable, "-c", CHILD, work], stdout=subprocess.PIPE,
                             text=True, env=os.environ)
    try:
        assert child.stdout.readline() == "started\n"
        time.sleep(1.0)
        assert child.poll() is None, "the work ended before the signal"
        sent = time.monotonic()
        child.send_signal(signal.SIGINT)
        said = child.stdout.readline()
        stopped = time.monotonic() - sent
    finally:
        child.kill()
        child.wait()
    assert said == "interrupted\n"
    assert stopped < 5.0  # the work itself runs for tens of seconds


@pytest.mark.parametrize("kinetics, extra, rtol", [
    ("first", {}, 0.0),
    ("second", {}, 0.0),
    ("general", {"order": 1.5}, 0.0),
    ("mixed", {"mixing": 0.3}, 0.0),
    ("gaussian", {"sigma": 0.03}, 1e-15),
])
def test_simulation_in_chunks_gives_the_same_numbers(kinetics, extra, rtol):
    """A long simulation runs in chunks to look for Ctrl-C between them: the
    same numbers as short simulations of the same temperatures."""
    import numpy as np
    import tscsim
    T = np.linspace(250.0, 500.0, 10_000)
    levels = [tscsim.Level(0.8, 1e8, 1e13, kinetics=kinetics, **extra)] * 2
    whole = tscsim.simulate(levels, T, rate=2, start=250.0)
    pieces = np.concatenate([tscsim.simulate(levels, T[at:at + 100], rate=2, start=250.0)
                             for at in range(0, T.size, 100)])
    np.testing.assert_allclose(whole, pieces, rtol=rtol, atol=0)
