"""Shared fixtures: tscsim-cli of the same build, and synthetic curves from
the model with seeded noise."""
import os
import re
import shutil
import subprocess

import numpy as np
import pytest

import tscsim


@pytest.fixture(scope="session")
def cli():
    """Runs tscsim-cli (TSCSIM_CLI, set by CTest) and returns its result."""
    program = os.environ.get("TSCSIM_CLI") or shutil.which("tscsim-cli")
    if not program:
        pytest.fail("TSCSIM_CLI is not set and tscsim-cli is not on PATH")

    def run(*arguments, check=True):
        done = subprocess.run([program, *map(str, arguments)], capture_output=True, text=True,
                              env={**os.environ, "LC_ALL": "C"})
        if check and done.returncode != 0:
            pytest.fail(f"tscsim-cli {' '.join(map(str, arguments))}: {done.stderr}")
        return done
    return run


def noisy_curve(energy=0.8, frequency=1e8, density=1e13, rate=2.0, seed=1, points=400):
    """(T, I) of one first-order level from 300 K with 1 % seeded noise."""
    T = np.linspace(300.0, 450.0, points)
    I = tscsim.simulate([tscsim.Level(energy, frequency, density)], T, rate=rate)
    noise = np.random.default_rng(seed).normal(0.0, 0.01, T.size)
    return T, I * (1 + noise) + 1e-15


def write_curve(path, T, I):
    """Writes T, I in two columns with every digit (repr reads back exactly)."""
    with open(path, "w", encoding="ascii") as file:
        file.write("# T [K]  I [A]\n")
        file.writelines(f"{t!r} {i!r}\n" for t, i in zip(T.tolist(), I.tolist()))
    return path


@pytest.fixture
def curve_file(tmp_path):
    return write_curve(tmp_path / "curve.txt", *noisy_curve())


def as_keywords(message):
    """The command line's message as the package words it: each option named
    by its keyword ("--rate-unit" -> "rate_unit=", "--from" -> "from_=")."""
    def keyword(found):
        name = found.group(1).replace("-", "_")
        return name + ("_=" if name in ("from", "in", "with") else "=")
    return re.sub(r"(?<![\w-])--([A-Za-z][\w-]*)", keyword, message)
