"""Errors reach Python with the program's messages; the GIL is let go."""
import threading

import numpy as np
import pytest

import tscsim
from conftest import as_keywords, noisy_curve


@pytest.mark.parametrize("text, line, words", [
    ("300 1e-12\n301 abc\n", 2, "abc"),
    ("300 1e-12\n301 2e-12\n\n-5 3e-12\n", 4, "0 K"),
    ("300 1e-12 7\n", 1, "column"),
])
def test_bad_data_names_its_line(cli, tmp_path, text, line, words):
    path = tmp_path / "bad.txt"
    path.write_text(text)
    with pytest.raises(tscsim.DataError) as raised:
        tscsim.read_curve(path)
    assert raised.value.line == line
    assert str(raised.value).startswith(f"line {line}: ") and words in str(raised.value)
    said = cli("fit", path, "--rate", "2", "--area", "1", check=False)
    assert said.returncode == 65 and as_keywords(said.stderr) == f"{path}: {raised.value}\n"


def test_missing_file_is_an_os_error(tmp_path):
    with pytest.raises(OSError, match="cannot be read"):
        tscsim.read_curve(tmp_path / "none.txt")


def test_repairs_are_warnings(tmp_path):
    path = tmp_path / "repeated.txt"
    path.write_text("300 1e-12\n301 2e-12\n301 4e-12\n302 5e-12\n")
    with pytest.warns(UserWarning, match="line"):
        T, I = tscsim.read_curve(path)
    assert T.tolist() == [300, 301, 302] and I[1] == pytest.approx(3e-12)


def test_fit_options_are_the_command_lines(cli, curve_file):
    said = cli("fit", curve_file, "--rate", "2", "--area", "1", "--background", "wavy",
               check=False).stderr.splitlines()[0]
    with pytest.raises(tscsim.OptionError) as raised:
        tscsim.fit(*tscsim.read_curve(curve_file), rate=2, area=1, background="wavy")
    assert as_keywords(said) == f"tscsim-cli fit: {raised.value}"
    assert str(raised.value) == "background= takes none|constant|linear|exponential|auto, not wavy"
    with pytest.raises(TypeError, match="colour"):
        tscsim.fit(*tscsim.read_curve(curve_file), rate=2, area=1, colour="red")
    with pytest.raises(tscsim.OptionError, match="unknown option: colour="):
        tscsim.fit_file(curve_file, rate=2, area=1, colour="red")
    with pytest.raises(tscsim.OptionError, match="options of a single fit"):
        tscsim.fit_file(curve_file, rate=2, area=1, json="-")
    with pytest.raises(ValueError, match="rate"):
        tscsim.fit([(np.arange(5.0), np.ones(5))] * 2, rates=[2], area=1)


def test_failures_of_model_and_fit():
    with pytest.raises(tscsim.ModelError, match="order"):
        tscsim.simulate([{"kinetics": "general", "E": 0.8, "nu": 1e8, "Nt": 1e13, "b": 4}],
                        [300.0, 310.0])
    with pytest.raises(tscsim.ModelError, match="unknown kinetics fifth"):
        tscsim.simulate([tscsim.Level(0.8, 1e8, 1e13, kinetics="fifth")], [300.0])
    with pytest.raises(tscsim.FitError):
        tscsim.fit([300.0, 301.0], [1e-12, 2e-12], rate=2, area=1)
    with pytest.raises(tscsim.Error) as raised:
        tscsim.analyze("bucci", noisy_curve())
    assert isinstance(raised.value, tscsim.OptionError) and "needs rate=" in str(raised.value)


def test_two_threads_fit_at_once():
    curves = [noisy_curve(seed=seed) for seed in (3, 4)]
    serial = [tscsim.fit(T, I, rate=2, area=1).to_dict() for T, I in curves]
    results = [None, None]

    def fit(index):
        results[index] = tscsim.fit(*curves[index], rate=2, area=1).to_dict()
    threads = [threading.Thread(target=fit, args=(index,)) for index in (0, 1)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join(timeout=120)
    assert not any(thread.is_alive() for thread in threads)
    assert results == serial


@pytest.mark.parametrize("options", [
    {"levels": "two"},
    {"levels": 11},
    {"kinetics": "fifth"},
    {"kinetics": "first,second", "levels": 3},
    {"order": 1.5},
    {"mixing": 2, "kinetics": "mixed"},
    {"weights": "poisson", "sigma_column": 3},
    {"columns": "1"},
    {"current_scale": -1},
    {"rate_unit": "K/h"},
    {"decimal_separator": "ab"},
    {"units": "arbitrary", "start": "warm"},
])
def test_each_bad_fit_option_says_what_the_command_line_says(cli, curve_file, options):
    words = [word for name, value in options.items()
             for word in ("--" + name.replace("_", "-"), str(value))]
    said = cli("fit", curve_file, "--rate", "2", "--area", "1", *words,
               check=False).stderr.splitlines()[0]
    with pytest.raises(tscsim.OptionError) as raised:
        tscsim.fit_file(curve_file, rate=2, area=1, **options)
    assert as_keywords(said) == f"tscsim-cli fit: {raised.value}"
    assert "--" not in str(raised.value)


@pytest.mark.parametrize("method, options, kind", [
    ("bucci", {"rate": 2, "rate_unit": "K/h"}, tscsim.OptionError),
    ("bucci", {"rate": "2,4"}, tscsim.OptionError),
    ("charge", {"rate": 2, "voltage": 10}, tscsim.OptionError),
    ("initial-rise", {"from_": "warm"}, tscsim.OptionError),
    ("peak-shape", {"heating": "hyperbolic"}, tscsim.OptionError),
    ("sideways", {}, tscsim.OptionError),
    ("bucci", {"rate": 2, "background": "missing.txt"}, tscsim.Error),
    ("bucci", {"rate": 2, "heating": "bad_record.txt"}, tscsim.DataError),
])
def test_analyze_fails_as_the_command_line_does(cli, curve_file, tmp_path, method, options,
                                                kind):
    (tmp_path / "bad_record.txt").write_text("0 300\n10 oops\n")
    options = {name: str(tmp_path / value) if str(value).endswith(".txt") else value
               for name, value in options.items()}
    if "heating" in options and options["heating"].endswith(".txt"):
        options.pop("rate")
    words = [word for name, value in options.items()
             for word in ("--" + name.rstrip("_").replace("_", "-"), str(value))]
    said = cli("analyze", method, curve_file, *words, check=False).stderr.splitlines()[0]
    with pytest.raises(kind) as raised:
        tscsim.analyze(method, curve_file, **options)
    assert as_keywords(said.removeprefix("tscsim-cli analyze: ")) == str(raised.value)
    with pytest.raises(kind):
        tscsim.analyze(method, tscsim.read_curve(curve_file), **options)


def test_bad_data_file_of_an_analysis_is_a_data_error(cli, tmp_path):
    path = tmp_path / "bad.txt"
    path.write_text("300 1e-12\n301 abc\n")
    said = cli("analyze", "initial-rise", path, check=False)
    with pytest.raises(tscsim.DataError) as raised:
        tscsim.analyze("initial-rise", path)
    assert said.returncode == 65 and as_keywords(said.stderr) == f"{raised.value}\n"
    assert str(raised.value).startswith(f"{path}: line 2: ")
