"""The functions of the package: simulate, read_curve, fit and analyze.

Options of fit and analyze are those of `tscsim-cli fit` and `tscsim-cli
analyze`, written as keywords: --rate-unit K/s is rate_unit="K/s".
"""
import copy
import dataclasses
import os
import warnings

import numpy as np

from . import _tscsim


@dataclasses.dataclass
class Level:
    """One trap level: kinetics first, second, general (order b), mixed
    (mixing alpha), gaussian or exponential (width sigma in eV); energy in eV
    (the threshold of an exponential distribution), frequency in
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


def _option_texts(options):
    """{"rate_unit": "K/s", "levels": 2, "rate": [1, 4]} ->
    [("rate_unit", "K/s"), ("levels", "2"), ("rate", "1,4")], as the
    compiled module checks them."""
    texts = []
    for name, value in options.items():
        if value is None:
            continue
        if isinstance(value, (list, tuple)):
            value = ",".join(_word(item) for item in value)
        texts.append((name, _word(value)))
    return texts


def _word(value):
    # repr of a float reads back to the same double.
    if isinstance(value, (float, np.floating)):
        return repr(float(value))
    return str(value)


def _keywords_of_words(words):
    """The fit's option words as keywords, each value as written:
    ["--rate", "2", "--rate-unit=K/s"] -> {"rate": "2", "rate_unit": "K/s"}."""
    keywords = {}
    at = 0
    while at < len(words):
        word = str(words[at])
        if word in ("--help", "-h"):
            raise OptionError("--help is not an option of a fit here")
        if not word.startswith("--"):
            raise OptionError("one file and one rate are fitted at a time")
        name, equals, value = word[2:].partition("=")
        if not equals:
            if at + 1 >= len(words):
                raise OptionError(f"--{name} needs a value")
            at += 1
            value = str(words[at])
        keywords[name.replace("-", "_")] = value
        at += 1
    return keywords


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
    fields, fitted = _tscsim._fit(curves, _option_texts({"rate": list(rates), **options}))
    return FitResult(fields, fitted)


def analyze(method, *curves, **options):
    """One of the classic analyses as `tscsim-cli analyze METHOD` makes it:
    initial-rise, bucci, peak-shape, heating-rate, thermal-sampling, charge.
    Each curve is (T, I) or a file name; options as keywords (rate=2, from_=300,
    to=340, fraction=0.1, by="bucci", area=1, field=1e6, ...; from_ for --from).
    Returns the fields of its JSON as a dict."""
    options = {name.rstrip("_"): value for name, value in options.items()}
    items = [os.fspath(curve) if isinstance(curve, (str, os.PathLike)) else _curve_arrays(curve)[:2]
             for curve in curves]
    fields, said = _tscsim._analyze(method, items, _option_texts(options))
    for warning in said:
        warnings.warn(warning, stacklevel=2)
    return fields


def fit_file(path, **options):
    """Fits one data file alone as `tscsim-cli fit-batch` does, with the fit's
    options as keywords (rate=2, area=1, ...; the file's reading options too:
    temperature_unit, current_scale, columns, sigma_column, decimal_separator).
    Returns the fields of fit-batch's line for the file: {"file", "result",
    "data_warnings"} or {"file", "error", "status"}. Raises OptionError for bad
    options; a bad file is an "error" entry, as in fit-batch."""
    return _fit_file_fields(path, _option_texts(options))


def _fit_file_fields(path, texts):
    """The fields of fit-batch's line of the file, fitted with the checked
    keyword texts."""
    return _tscsim._fit_file(os.fspath(path), texts)


def _fit_file_line(path, words):
    """fit-batch's line of the file, fitted with the fit's option words."""
    line, _ = _tscsim._fit_file_line(os.fspath(path), _option_texts(_keywords_of_words(words)))
    return line
