"""The package gives the numbers tscsim-cli gives on the same input."""
import json
import math

import numpy as np
import pytest

import tscsim
from conftest import noisy_curve, write_curve


def agrees_to_printed_digits(printed, value):
    """"9.66743207279353E-14" and 9.667432072793531e-14 -> True: value lies
    within half a unit of the last printed digit (and one ulp: the printer
    rounds the shortest decimal of a double, so a near tie may go either way)."""
    mantissa, _, exponent = printed.upper().partition("E")
    decimals = len(mantissa.partition(".")[2])
    unit = 10.0 ** (int(exponent or 0) - decimals)
    return abs(value - float(printed)) <= 0.5 * unit + 2 * math.ulp(value)


@pytest.mark.parametrize("kinetics, extra", [
    ("first", {}),
    ("general", {"order": 1.6}),
    ("mixed", {"mixing": 0.4}),
    ("gaussian", {"sigma": 0.03}),
    ("exponential", {"sigma": 0.03}),
    ("otor", {"retrapping": 0.5, "filling": 0.4}),
])
def test_simulate_matches_cli_csv(cli, kinetics, extra):
    options = {"kinetics": kinetics, "energy": 0.9, "frequency": 1e10, "density": 2e12,
               "start": 320, "end": 420, "interval": 0.5, "rate": 6, **extra}
    words = [word for name, value in options.items() for word in (f"--{name}", value)]
    rows = [line.split(",") for line in cli("simulate", *words).stdout.splitlines()
            if line and line[0].isdigit()]
    T = np.array([float(row[0]) for row in rows])
    level = tscsim.Level(0.9, 1e10, 2e12, kinetics=kinetics, **extra)
    I = tscsim.simulate([level], T, rate=6, start=320)
    assert len(rows) == 201
    mismatched = [(row[1], value) for row, value in zip(rows, I)
                  if not agrees_to_printed_digits(row[1], value)]
    assert mismatched == []


def same_but_advice(python, cli):
    """A warning says the same in Python as on the command line, its advice
    naming Python's keywords where the command line names its options."""
    cut = cli.find("--")
    if cut < 0:
        return python == cli
    head = cli[:max(cli.rfind(";", 0, cut), cli.rfind(":", 0, cut), 0)]
    return "--" not in python and python.startswith(head) and python != cli


@pytest.mark.parametrize("options", [
    {},
    {"background": "constant", "weights": "relative"},
    {"levels": 2, "rate_unit": "K/s"},
])
def test_fit_matches_cli_json(cli, curve_file, options):
    words = [word for name, value in options.items()
             for word in ("--" + name.replace("_", "-"), str(value))]
    printed = json.loads(cli("fit", curve_file, "--rate", "2", "--area", "1", *words,
                             "--json", "-").stdout)
    result = tscsim.fit(*tscsim.read_curve(curve_file), rate=2, area=1, **options)
    fields = result.to_dict()
    warnings, printed_warnings = fields.pop("warnings"), printed.pop("warnings")
    assert fields == printed
    assert len(warnings) == len(printed_warnings)
    assert all(map(same_but_advice, warnings, printed_warnings)), (warnings, printed_warnings)
    assert result.fom == printed["fom"] and result.levels == printed["levels"]
    assert len(result.fitted) == 1 and result.fitted[0].shape == (400,)


def test_series_fit_matches_cli_json(cli, tmp_path):
    files = [write_curve(tmp_path / f"rate{rate}.txt", *noisy_curve(rate=rate, seed=rate))
             for rate in (1, 4)]
    printed = json.loads(cli("fit", *files, "--rate", "1,4", "--units", "arbitrary",
                             "--json", "-").stdout)
    result = tscsim.fit([tscsim.read_curve(path) for path in files], rates=[1, 4],
                        units="arbitrary")
    assert result.to_dict() == printed
    assert result.units == "arbitrary" and len(result.curves_fom) == 2


def test_fit_recovers_the_truth():
    T, I = noisy_curve(energy=0.75, frequency=1e9, density=5e12)
    level = tscsim.fit(T, I, rate=2, area=1).levels[0]
    assert level["energy"]["value"] == pytest.approx(0.75, abs=3 * level["energy"]["error"] + 1e-3)
    assert level["density"]["value"] == pytest.approx(5e12, rel=0.02)


@pytest.mark.parametrize("method, options", [
    ("initial-rise", {}),
    ("bucci", {"rate": 2, "from_": 330, "to": 380}),
    ("peak-shape", {}),
    ("charge", {"rate": 2, "area": 1}),
])
def test_analyze_matches_cli_json(cli, curve_file, method, options):
    words = [word for name, value in options.items()
             for word in ("--" + name.rstrip("_"), str(value))]
    printed = json.loads(cli("analyze", method, curve_file, *words, "--json", "-")
                         .stdout.splitlines()[-1])
    assert tscsim.analyze(method, curve_file, **options) == printed
    assert tscsim.analyze(method, tscsim.read_curve(curve_file), **options) == printed


def test_heating_rate_analysis_of_a_series(cli, tmp_path):
    files = [write_curve(tmp_path / f"r{rate}.txt", *noisy_curve(rate=rate, seed=rate))
             for rate in (1, 2, 4, 8)]
    printed = json.loads(cli("analyze", "heating-rate", *files, "--rate", "1,2,4,8",
                             "--json", "-").stdout.splitlines()[-1])
    assert tscsim.analyze("heating-rate", *files, rate=[1, 2, 4, 8]) == printed
    assert printed["energy"]["value"] == pytest.approx(0.8, abs=0.05)


def test_arrays_are_read_in_the_files_units(cli, tmp_path):
    T, I = noisy_curve()
    path = write_curve(tmp_path / "celsius_pA.txt", T - 273.15, I * 1e12)
    options = {"temperature_unit": "C", "current_scale": 1e-12, "rate": 2}
    words = [word for name, value in options.items()
             for word in ("--" + name.replace("_", "-"), str(value))]
    printed = json.loads(cli("analyze", "bucci", path, *words, "--json", "-")
                         .stdout.splitlines()[-1])
    assert tscsim.analyze("bucci", (T - 273.15, I * 1e12), **options) == printed
    assert printed["energy"]["value"] == pytest.approx(0.8, abs=0.05)
