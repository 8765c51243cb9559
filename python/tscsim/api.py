"""The functions of the package: simulate, read_curve, fit and analyze.

Options of fit and analyze are those of `tscsim-cli fit` and `tscsim-cli
analyze`, written as keywords: --rate-unit K/s is rate_unit="K/s". Every
message names the keyword (``rate_unit=``), never a command-line flag.
"""
from __future__ import annotations

import dataclasses
import os
import warnings
from typing import Any, Callable, Literal, Mapping, Optional, Sequence, Tuple, Union

import numpy as np
import numpy.typing as npt

from . import _tscsim
from .result import FitResult

ArrayLike = npt.ArrayLike
Curve = Union[Tuple[ArrayLike, ArrayLike], Tuple[ArrayLike, ArrayLike, ArrayLike]]
Kinetics = Literal["first", "second", "general", "mixed", "gaussian", "otor"]
Background = Literal["none", "constant", "linear", "exponential", "auto"]


@dataclasses.dataclass
class Level:
    """One trap level: kinetics first, second, general (order b), mixed
    (mixing alpha), gaussian or exponential (width sigma in eV), otor
    (retrapping ratio R, filling F = n0/N); energy in eV (the threshold of an
    exponential distribution), frequency in Hz, density in cm-2 (the amount
    in arbitrary units; n0 for otor)."""
    energy: float
    frequency: float
    density: float
    kinetics: str = "first"
    order: float = 1.0
    mixing: float = 0.0
    sigma: float = 0.0
    retrapping: float = 0.0
    filling: float = 1.0


@dataclasses.dataclass
class LevelStart:
    """Where the fit's search for one level starts: energy in eV, the level's
    peak temperature in K and its share of the curve's amount (by default the
    levels share it equally)."""
    energy: float
    peak_temperature: float
    share: Optional[float] = None


def _starts_text(starts):
    """[LevelStart(0.8, 380), (1.0, 420, 0.3)] -> "0.8:380:0.7;1.0:420:0.3"."""
    items = []
    for start in starts:
        if isinstance(start, Mapping):
            start = LevelStart(**start)
        elif not isinstance(start, LevelStart):
            start = LevelStart(*start)
        items.append(start)
    given = sum(item.share for item in items if item.share is not None)
    unset = sum(item.share is None for item in items)
    rest = (1.0 - given) / unset if unset else 0.0
    return ";".join(f"{_word(float(item.energy))}:{_word(float(item.peak_temperature))}:"
                    f"{_word(float(item.share if item.share is not None else rest))}"
                    for item in items)


_LEVEL_KEYS = {"E": "energy", "nu": "frequency", "s": "frequency", "Nt": "density",
               "b": "order", "alpha": "mixing", "R": "retrapping", "F": "filling"}


def _level_tuple(level):
    if isinstance(level, dict):
        level = Level(**{_LEVEL_KEYS.get(k, k): v for k, v in level.items()})
    return (level.kinetics, float(level.energy), float(level.frequency), float(level.density),
            float(level.order), float(level.mixing), float(level.sigma), float(level.retrapping),
            float(level.filling))


def _kelvin_per_second(rate, rate_unit):
    if rate_unit not in ("K/min", "K/s"):
        raise OptionError(f"rate_unit takes K/min or K/s, not {rate_unit}")
    return float(rate) / 60.0 if rate_unit == "K/min" else float(rate)


OptionError = _tscsim.OptionError


def simulate(levels: Sequence[Union[Level, Mapping[str, Any]]], temperatures: ArrayLike,
             rate: float = 2.0, rate_unit: Literal["K/min", "K/s"] = "K/min",
             heating: Union[Literal["linear", "hyperbolic"], Tuple[ArrayLike, ArrayLike]]
             = "linear", start: Optional[float] = None,
             units: Literal["ampere", "arbitrary"] = "ampere", area: float = 1.0,
             constants: Literal["si", "listing"] = "si") -> np.ndarray:
    """The current of trap levels at each temperature.

    Parameters
    ----------
    levels : sequence of Level or dict
        The trap levels; dicts take Level's keys or E (eV), nu (Hz), Nt
        (cm-2), b, alpha, sigma (eV).
    temperatures : array_like
        Temperatures in K, within the heating's range.
    rate : float
        Heating rate in `rate_unit` (for hyperbolic heating the rate at start).
    rate_unit : {"K/min", "K/s"}
    heating : {"linear", "hyperbolic"} or (times, temperatures)
        A record gives times in s and temperatures in K, T linear in t
        between rows.
    start : float, optional
        Where heating starts, in K; the first temperature when omitted.
    units : {"ampere", "arbitrary"}
        Currents in A (with `area`), or amounts in a.u. (glow curves).
    area : float
        Electrode area in mm2.
    constants : {"si", "listing"}
        Exact SI constants, or those of the listing program.

    Returns
    -------
    numpy.ndarray
        The current in A (or a.u.) at each temperature.

    Raises
    ------
    ModelError
        For a level, heating or temperature the model refuses.
    KeyboardInterrupt
        On Ctrl-C, which stops the computation.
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


def read_curve(path: Union[str, os.PathLike], decimal_separator: str = ".",
               temperature_unit: Literal["K", "C"] = "K", current_scale: float = 1.0,
               columns: Optional[Tuple[int, int]] = None, sigma_column: Optional[int] = None
               ) -> Tuple[np.ndarray, ...]:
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


def _curve_arrays(curve):
    arrays = [np.asarray(column, dtype=float) for column in curve]
    if len(arrays) not in (2, 3):
        raise OptionError("a curve is (T, I) or (T, I, sigma)")
    return (arrays[0], arrays[1], arrays[2] if len(arrays) == 3 else None)


def fit(T: Union[ArrayLike, Sequence[Curve]], I: Optional[ArrayLike] = None,
        sigma: Optional[ArrayLike] = None, *, rate: Union[float, Sequence[float], None] = None,
        rates: Optional[Sequence[float]] = None, area: Optional[float] = None,
        levels: Union[int, Literal["auto"]] = 1,
        kinetics: Union[Kinetics, Sequence[Kinetics]] = "first",
        background: Background = "none",
        weights: Literal["none", "poisson", "relative"] = "none",
        units: Literal["si", "arbitrary"] = "si", start: Optional[float] = None,
        order: Optional[float] = None, mixing: Optional[float] = None,
        retrapping: Optional[float] = None, filling: Optional[float] = None,
        heating: Union[Literal["linear", "hyperbolic"], str, os.PathLike] = "linear",
        rate_unit: Literal["K/min", "K/s"] = "K/min",
        constants: Literal["si", "listing"] = "si",
        starts: Optional[Sequence[Union[LevelStart, Mapping[str, float], Sequence[float]]]]
        = None,
        params: Optional[Sequence[Optional[Mapping[str, Any]]]] = None,
        progress: Optional[Callable[[str, int, int, int], Any]] = None) -> FitResult:
    """Fits trap levels to a measured curve or a heating-rate series.

    Parameters
    ----------
    T, I : array_like
        Temperatures in K (strictly rising) and currents in A (a.u. with
        ``units="arbitrary"``). Or, with I omitted, T is a sequence of curves
        (T, I) or (T, I, sigma), one per heating rate.
    sigma : array_like, optional
        Standard deviation of each current in A: the fit is weighted by it.
    rate : float or sequence of float
        Heating rate in `rate_unit`, one per curve (`rates` is the same).
    area : float
        Electrode area in mm2; needed unless ``units="arbitrary"``.
    levels : int or "auto"
        Number of trap levels, 1 to 10, or chosen by BIC.
    kinetics : str or sequence of str
        first, second, general, mixed, gaussian or otor; one for every level
        or one per level.
    background : {"none", "constant", "linear", "exponential", "auto"}
    weights : {"none", "poisson", "relative"}
        Weights when no sigma is given.
    units : {"si", "arbitrary"}
        Currents in A with densities in cm-2, or a.u. with scales in a.u. s.
    start : float, optional
        Where heating started, in K; the first temperature when omitted.
    order : float, optional
        A fixed order b in (1, 3] of general-order levels; fitted if omitted.
    mixing : float, optional
        A fixed mixing alpha in [0, 1] of mixed-order levels.
    retrapping : float, optional
        A fixed retrapping ratio R > 0 of OTOR levels.
    filling : float, optional
        The filling F in (0, 1] of OTOR levels (1 when omitted).
    heating : {"linear", "hyperbolic"} or path
        Linear or hyperbolic heating at `rate`, or a file of a heating record
        (time in s, temperature) in place of `rate`.
    rate_unit : {"K/min", "K/s"}
    constants : {"si", "listing"}
        Report energies (eV) and densities (cm-2) with exact SI constants or
        with those of the listing program.
    starts : sequence of LevelStart (or dicts, or (E, Tm[, share]) tuples)
        Where the search for each level starts (energy in eV, peak
        temperature in K, share of the amount): the one start of the fit in
        place of those it finds from the curve's peaks. Sets the number of
        levels unless `levels` gives it.
    params : sequence of dict, optional
        Starting values, bounds and fixed parameters per level, as lmfit's
        Parameters: one dict per level (levels by rising peak temperature;
        None or {} leaves a level as the fit has it) from parameter names to
        a number (the start) or a dict of ``value`` (start, or where a fixed
        parameter stays), ``min``, ``max`` and ``vary`` (an lmfit
        ``Parameter`` also does; infinite bounds are none)::

            params=[{"energy": {"value": 0.9, "min": 0.8, "max": 1.0}},
                    {"energy": {"value": 1.1, "vary": False}, "density": 2e13}]

        The names: ``energy`` (eV), ``peak_temperature`` (K; where a
        first-order level of that energy and frequency peaks at the first
        curve's rate: the frequency follows from both, and is held when both
        are), ``density`` (cm-2, or the scale in a.u. s; of every curve),
        and the shape the level's kinetics fits: ``order``, ``mixing``,
        ``sigma`` (eV) or ``retrapping``. Bounds must lie within the fit's
        own (energies 0.02 to 5 eV, b 1 to 3, ...). A fixed parameter has
        the error 0 and counts in no degree of freedom. Sets the number of
        levels unless `levels` gives it; not with ``levels="auto"``.
    progress : callable, optional
        Called as ``progress(stage, done, total, levels)`` while the fit runs,
        on the calling thread, whenever it has come further: ``stage`` is
        ``"levels"`` (the counts of levels fitted, ``levels`` the last one),
        then ``"advice"`` (fits another kinetics, count or background to word
        the warnings) and ``"replicas"`` (replicas of the data refitted where
        levels trade), each step ``done`` of at most ``total``. An exception
        it raises stops the fit and is raised by `fit`.

    Returns
    -------
    FitResult

    Raises
    ------
    DataError
        For a non-finite value, a temperature that does not rise and the
        like, with ``.index`` (and ``.curve``); rows holding NaN are skipped
        with a warning, as in a data file.
    OptionError
        For a keyword out of range, naming it (``rate=``); for `params` that
        no data can meet (``min`` above ``max``, ``value`` outside them).
    FitError
        When the data cannot be fitted.
    KeyboardInterrupt
        On Ctrl-C, which cancels the fit within 0.2 s.

    Notes
    -----
    The GIL is released while fitting.
    """
    if I is None:
        if sigma is not None:
            raise OptionError("sigma= goes with T and I; give a series as (T, I, sigma) curves")
        curves = [_curve_arrays(curve) for curve in T]
        rates = rates if rates is not None else rate
    else:
        curves = [_curve_arrays((T, I) if sigma is None else (T, I, sigma))]
        rates = rate if rate is not None else rates
    if constants not in ("si", "listing"):
        raise OptionError(f"constants= takes si or listing, not {constants}")
    if heating in (None, "linear"):
        heating = None
    elif not isinstance(heating, str) or heating != "hyperbolic":
        heating = os.fspath(heating)
    if rates is not None and not isinstance(rates, (list, tuple, np.ndarray)):
        rates = [rates]
    options = {"rate": None if rates is None else list(rates), "area": area,
               "levels": levels if levels != 1 else None,
               "kinetics": None if kinetics == "first" else kinetics,
               "background": None if background == "none" else background,
               "weights": None if weights == "none" else weights,
               "units": None if units == "si" else units, "start": start, "order": order,
               "mixing": mixing, "retrapping": retrapping, "filling": filling,
               "heating": heating, "rate_unit": None if rate_unit == "K/min" else rate_unit,
               "starts": None if starts is None else _starts_text(starts)}
    done = _tscsim._fit(curves, _option_texts(options), constants == "listing", params, progress)
    result = FitResult(done, constants, curves)
    # No result without finite numbers: values that are not are no fit.
    amount = "density" if units == "si" else "scale"
    if result.fom is None or any(level[name]["value"] is None for level in result.levels
                                 for name in ("energy", "frequency", amount)):
        raise _tscsim.FitError("the fit ended on values that are not finite numbers")
    return result

def analyze(method: Literal["initial-rise", "bucci", "peak-shape", "heating-rate",
                             "thermal-sampling", "charge"],
            *curves: Union[Curve, str, os.PathLike],
            rate: Union[float, Sequence[float], None] = None,
            rate_unit: Literal["K/min", "K/s"] = "K/min",
            heating: Union[Literal["linear", "hyperbolic"], str, os.PathLike, None] = None,
            background: Union[str, os.PathLike, None] = None,
            from_: Optional[float] = None, to: Optional[float] = None,
            fraction: Optional[float] = None, by: Optional[Literal["bucci", "initial-rise"]] = None,
            area: Optional[float] = None, field: Optional[float] = None,
            voltage: Optional[float] = None, thickness: Optional[float] = None,
            temperature_unit: Literal["K", "C"] = "K", current_scale: float = 1.0,
            decimal_separator: str = ".") -> dict:
    """One of the classic analyses, as `tscsim-cli analyze METHOD` makes it.

    Parameters
    ----------
    method : str
        initial-rise, bucci, peak-shape, heating-rate, thermal-sampling or
        charge.
    *curves : (T, I) arrays or paths of data files
        Temperatures in `temperature_unit`, currents times `current_scale`
        in A; heating-rate takes one curve per rate.
    rate : float or sequence of float
        Heating rate(s) in `rate_unit`.
    heating : {"linear", "hyperbolic"} or path of a heating record
    background : path, optional
        A data file of the background current, subtracted first.
    from_, to : float, optional
        The temperature window in K.
    fraction : float, optional
        Initial rise: the share of the peak current used (0.1 by default).
    by : {"bucci", "initial-rise"}, optional
        Thermal sampling: the analysis of each window.
    area : float, optional
        Electrode area in mm2.
    field : float, optional
        Electric field in V/m (charge); or `voltage` in V with `thickness` in m.
    temperature_unit : {"K", "C"}
    current_scale : float
        A per unit of the current given.
    decimal_separator : str
        Of data files.

    Returns
    -------
    dict
        The fields of the command's JSON: energies in eV, frequencies in Hz,
        temperatures in K, charges in C. What the analysis says comes as
        warnings.

    Raises
    ------
    DataError, OptionError, Error
    """
    options = {"rate": rate, "rate_unit": None if rate_unit == "K/min" else rate_unit,
               "heating": None if heating is None else os.fspath(heating),
               "background": None if background is None else os.fspath(background),
               "from": from_, "to": to, "fraction": fraction, "by": by, "area": area,
               "field": field, "voltage": voltage, "thickness": thickness,
               "temperature_unit": None if temperature_unit == "K" else temperature_unit,
               "current_scale": None if current_scale == 1.0 else current_scale,
               "decimal_separator": None if decimal_separator == "." else decimal_separator}
    items = [os.fspath(curve) if isinstance(curve, (str, os.PathLike)) else _curve_arrays(curve)[:2]
             for curve in curves]
    fields, said = _tscsim._analyze(method, items, _option_texts(options))
    for warning in said:
        warnings.warn(warning, stacklevel=2)
    return fields


def fit_file(path: Union[str, os.PathLike], **options: Any) -> dict:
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
