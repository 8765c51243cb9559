"""The functions of the package: simulate, read_curve, fit and analyze.

Options of fit and analyze are those of `tscsim-cli fit` and `tscsim-cli
analyze`, written as keywords: --rate-unit K/s is rate_unit="K/s".
"""
import copy
import dataclasses
import json
import os
import tempfile
import warnings

import numpy as np

from . import _tscsim


@dataclasses.dataclass
class Level:
    """One trap level: kinetics first, second, general (order b), mixed
    (mixing alpha) or gaussian (width sigma in eV); energy in eV, frequency in
    Hz, density in cm-2 (the amount in arbitrary units)."""
    energy: float
    frequency: float
    density: float
    kinetics: str = "first"
    order: float = 1.0
    mixing: float = 0.0
    sigma: float = 0.0


_LEVEL_KEYS = {"E": "energy", "nu": "frequency", "s": "frequency", "Nt": "density",
               "b": "order", "alpha": "mixing"}


def _level_tuple(level):
    if isinstance(level, dict):
        level = Level(**{_LEVEL_KEYS.get(k, k): v for k, v in level.items()})
    return (level.kinetics, float(level.energy), float(level.frequency), float(level.density),
            float(level.order), float(level.mixing), float(level.sigma))


def _kelvin_per_second(rate, rate_unit):
    if rate_unit not in ("K/min", "K/s"):
        raise OptionError(f"rate_unit takes K/min or K/s, not {rate_unit}")
    return float(rate) / 60.0 if rate_unit == "K/min" else float(rate)


OptionError = _tscsim.OptionError


def simulate(levels, temperatures, rate=2.0, rate_unit="K/min", heating="linear", start=None,
             units="ampere", area=1.0, constants="si"):
    """The current at each temperature (K) of the levels (Level objects or
    dicts with the same keys, or E, nu, Nt, b, alpha, sigma), as a numpy array
    in A (units="ampere", electrode area in mm2) or a.u. (units="arbitrary").

    heating: "linear" or "hyperbolic" from start (default: the first
    temperature) at rate (for hyperbolic the rate at start); or a record
    (times in s, temperatures in K), T linear in t between rows.
    constants: "si" (exact SI) or "listing" (those of the listing program).
    """
    temperatures = np.ascontiguousarray(temperatures, dtype=float).ravel()
    if units not in ("ampere", "arbitrary"):
        raise OptionError(f"units takes ampere or arbitrary, not {units}")
    if constants not in ("si", "listing"):
        raise OptionError(f"constants takes si or listing, not {constants}")
    times, record = [], []
    if isinstance(heating, str):
        kind = heating
        rate = _kelvin_per_second(rate, rate_unit)
        if start is None:
            if temperatures.size == 0:
                raise OptionError("start is needed when there are no temperatures")
            start = float(temperatures[0])
    else:
        kind = "record"
        times, record = (list(map(float, column)) for column in heating)
        start, rate = 0.0, 0.0
    return _tscsim._simulate([_level_tuple(level) for level in levels], temperatures, kind,
                             float(start), float(rate), times, record, units == "arbitrary",
                             float(area), constants == "listing")


def read_curve(path, decimal_separator=".", temperature_unit="K", current_scale=1.0,
               columns=None, sigma_column=None):
    """(T in K, I in A) of a data file as numpy arrays, read as tscsim-cli fit
    reads it; with sigma_column (T, I, sigma). What the reader repaired
    (repeated temperatures, backward steps, NaN rows) comes as warnings.
    A bad file raises DataError with the message and .line; a file that cannot
    be read OSError."""
    if len(decimal_separator) != 1:
        raise OptionError("decimal_separator is one character")
    if temperature_unit not in ("K", "C"):
        raise OptionError(f"temperature_unit takes K or C, not {temperature_unit}")
    t_column, i_column = columns or (1, 2)
    exact = columns is None and sigma_column is None
    T, I, sigmas, repaired = _tscsim._read_curve(
        os.fspath(path), decimal_separator, temperature_unit == "C", float(current_scale),
        int(t_column), int(i_column), int(sigma_column or 0), exact)
    for message in repaired:
        warnings.warn(f"{os.fspath(path)}: {message}", stacklevel=2)
    return (T, I) if sigmas is None else (T, I, sigmas)


def _option_words(options):
    """{"rate_unit": "K/s", "levels": 2} -> ["--rate-unit", "K/s", "--levels", "2"]"""
    words = []
    for name, value in options.items():
        if value is None:
            continue
        if isinstance(value, (list, tuple)):
            value = ",".join(_word(item) for item in value)
        words += ["--" + name.replace("_", "-"), _word(value)]
    return words


def _word(value):
    # repr of a float reads back to the same double.
    if isinstance(value, (float, np.floating)):
        return repr(float(value))
    return str(value)


class FitResult:
    """The result of a fit: the fields of `tscsim-cli fit --json` as
    attributes (levels, units, background, fom, curves_fom, chi2, dof,
    reduced_chi2, aic, bic, condition_number, parameters, correlation,
    warnings), .to_dict() for all of them, and .fitted, the model at each data
    temperature of each curve."""

    def __init__(self, fields, fitted):
        self._fields = fields
        self.fitted = fitted

    def __getattr__(self, name):
        try:
            return self.__dict__["_fields"][name]
        except KeyError:
            raise AttributeError(name) from None

    def __dir__(self):
        return sorted(set(super().__dir__()) | set(self._fields))

    def to_dict(self):
        return copy.deepcopy(self._fields)

    def __repr__(self):
        levels = ", ".join(f"E={level['energy']['value']:.6g} eV" for level in self.levels)
        return f"FitResult({levels}, fom={self.fom:.3g} %)"


def _curve_arrays(curve):
    arrays = [np.ascontiguousarray(column, dtype=float).ravel() for column in curve]
    if len(arrays) not in (2, 3):
        raise OptionError("a curve is (T, I) or (T, I, sigma)")
    return (arrays[0], arrays[1], arrays[2] if len(arrays) == 3 else None)


def fit(T, I=None, *, rate=None, rates=None, **options):
    """Fits trap levels as `tscsim-cli fit` does, with its options as keywords:
    fit(T, I, rate=2, area=1, levels=2, background="linear"), or over a
    heating-rate series fit([(T1, I1), (T2, I2, sigma2)], rates=[1, 4], area=1).
    Curves with sigmas are fitted with those weights. Returns a FitResult.
    The GIL is released while fitting."""
    if I is None:
        curves = [_curve_arrays(curve) for curve in T]
        rates = rates if rates is not None else rate
    else:
        curves = [_curve_arrays((T, I))]
        rates = rate if rate is not None else rates
    if rates is None:
        raise OptionError("fit needs rate (the heating rate in K/min)")
    if not isinstance(rates, (list, tuple, np.ndarray)):
        rates = [rates]
    arguments = ["curve"] * len(curves) + _option_words({"rate": list(rates), **options})
    text, fitted = _tscsim._fit(curves, arguments)
    return FitResult(json.loads(text), fitted)


_ANALYZE_STATUS = {64: _tscsim.OptionError, 65: _tscsim.DataError}


def analyze(method, *curves, **options):
    """One of the classic analyses as `tscsim-cli analyze METHOD` makes it:
    initial-rise, bucci, peak-shape, heating-rate, thermal-sampling, charge.
    Each curve is (T, I) or a file name; options as keywords (rate=2, from_=300,
    to=340, fraction=0.1, by="bucci", area=1, field=1e6, ...; from_ for --from).
    Returns the fields of its JSON as a dict."""
    options = {name.rstrip("_"): value for name, value in options.items()}
    with tempfile.TemporaryDirectory(prefix="tscsim-") as folder:
        paths = []
        for number, curve in enumerate(curves):
            if isinstance(curve, (str, os.PathLike)):
                paths.append(os.fspath(curve))
                continue
            T, I, _ = _curve_arrays(curve)
            path = os.path.join(folder, f"curve{number + 1}.txt")
            with open(path, "w", encoding="ascii") as file:
                file.writelines(f"{t!r} {i!r}\n" for t, i in zip(T.tolist(), I.tolist()))
            paths.append(path)
        arguments = ["analyze", method, *paths, *_option_words(options), "--json", "-"]
        status, out, err = _tscsim._run_cli(arguments)
    if status != 0:
        message = err.strip().splitlines()[0] if err.strip() else f"status {status}"
        message = message.removeprefix("tscsim-cli analyze: ")
        raise _ANALYZE_STATUS.get(status, _tscsim.Error)(message)
    for line in err.splitlines():
        warnings.warn(line.removeprefix("warning: "), stacklevel=2)
    return json.loads(out.strip().splitlines()[-1])


def fit_file(path, **options):
    """Fits one data file alone as `tscsim-cli fit-batch` does, with the fit's
    options as keywords (rate=2, area=1, ...; the file's reading options too:
    temperature_unit, current_scale, columns, sigma_column, decimal_separator).
    Returns the fields of fit-batch's line for the file: {"file", "result",
    "data_warnings"} or {"file", "error", "status"}. Raises OptionError for bad
    options; a bad file is an "error" entry, as in fit-batch."""
    return json.loads(_fit_file_line(os.fspath(path), _option_words(options)))


def _fit_file_line(path, words):
    """fit-batch's line of the file, fitted with the fit's option words."""
    line, _ = _tscsim._fit_file(path, words)
    return line
