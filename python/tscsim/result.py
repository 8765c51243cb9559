"""The result of a fit: levels with errors, the covariance of the fitted
parameters, the model and residuals of each curve, the program's report, and
views of it as a table, as HTML and as a plot."""
from __future__ import annotations

import copy
import html
import math
from dataclasses import dataclass
from typing import Any, List, Optional, Tuple

import numpy as np


@dataclass(frozen=True)
class CurveFit:
    """One curve as fitted: the points (T in K, I in A or a.u.), the model
    there, each level's current (`levels`, one array per level, or
    `level_currents`, levels x points), the background and the residuals
    I - model."""
    temperatures: np.ndarray
    currents: np.ndarray
    model: np.ndarray
    levels: Tuple[np.ndarray, ...]
    background: np.ndarray
    fom: Optional[float]

    @property
    def level_currents(self) -> np.ndarray:
        # Stacked when asked for: held apart they take no second copy.
        return np.vstack(self.levels) if self.levels else np.empty((0, self.model.size))

    @property
    def residuals(self) -> np.ndarray:
        return self.currents - self.model


def _finite(value: Any) -> bool:
    return isinstance(value, (int, float)) and math.isfinite(value)


def _text(value: Any, digits: int = 6) -> str:
    """A number for a short view, never an exception: None and NaN as "n/a"."""
    if isinstance(value, bool) or not isinstance(value, (int, float)):
        return "n/a" if value is None else str(value)
    return f"{value:.{digits}g}" if math.isfinite(value) else "n/a"


class FitResult:
    """The result of tscsim.fit.

    The fields of `tscsim-cli fit --json` are attributes (levels, units,
    background, fom, curves_fom, chi2, dof, reduced_chi2, aic, bic,
    condition_number, models, parameters, warnings, data_warnings) and
    ``to_dict()`` gives them all. Besides:

    names : list of str
        The fitted parameters, in the order of `covariance`.
    covariance, correlation : numpy.ndarray
        Of those parameters, in their units (eV, K, ln of the amount, the
        background's).
    curves : list of CurveFit
        Per curve: temperatures, currents, model, level_currents, background,
        residuals.
    fitted : list of numpy.ndarray
        The model of each curve (``curves[c].model``).
    success : bool
        Every level determined and every value and error finite.
    constants : str
        "si" or "listing", the constants energies and densities are given in.
    """

    def __init__(self, done: dict, constants: str = "si", curves=None):
        self._fields = done["fields"]
        self._report = list(done["report"])
        self.constants = constants
        self.names: List[str] = list(done["names"])
        self.covariance: np.ndarray = done["covariance"]
        self.correlation: np.ndarray = done["correlation"]
        self.curves: List[CurveFit] = []
        for c, model in enumerate(done["fitted"]):
            levels = done["level_currents"][c]
            temperatures, currents = done["temperatures"][c], done["currents"][c]
            if temperatures is None:
                temperatures, currents = curves[c][0], curves[c][1]
            self.curves.append(CurveFit(temperatures, currents, model, tuple(levels),
                                        done["background"][c], self._fields["curves_fom"][c]))
        self.fitted = [curve.model for curve in self.curves]

    def __getattr__(self, name: str) -> Any:
        try:
            return self.__dict__["_fields"][name]
        except KeyError:
            raise AttributeError(name) from None

    def __dir__(self):
        return sorted(set(super().__dir__()) | set(self._fields))

    @property
    def success(self) -> bool:
        for level in self._fields["levels"]:
            if level["undetermined"]:
                return False
            for name in ("energy", "frequency", "density", "scale"):
                if name in level and not (_finite(level[name]["value"])
                                          and _finite(level[name]["error"])):
                    return False
        return _finite(self._fields["fom"])

    @property
    def errors(self) -> np.ndarray:
        """The standard error of each parameter in `names`."""
        return np.sqrt(np.clip(np.diag(self.covariance), 0.0, None))

    def to_dict(self) -> dict:
        return copy.deepcopy(self._fields)

    def report(self) -> str:
        """The fit's report as the command line prints it, with its warnings."""
        lines = list(self._report)
        lines += [f"warning: {text}" for text in self._fields.get("data_warnings", [])]
        lines += [f"warning: {text}" for text in self._fields["warnings"]]
        if self.constants == "listing":
            lines.append("(energies and densities with the listing program's constants)")
        return "\n".join(lines)

    def __repr__(self) -> str:
        try:
            levels = ", ".join(f"E={_text(level['energy']['value'])} eV"
                               for level in self._fields["levels"])
            return (f"FitResult({levels}, fom={_text(self._fields.get('fom'), 3)} %, "
                    f"success={self.success})")
        except Exception as failure:  # a view must never hide the result
            return f"<FitResult ({type(failure).__name__} in its view)>"

    def _repr_html_(self) -> str:
        try:
            rows = "".join(
                "<tr>" + "".join(f"<td>{html.escape(_text(cell))}</td>" for cell in row) + "</tr>"
                for row in self._level_rows())
            head = "".join(f"<th>{html.escape(name)}</th>" for name in self._level_columns())
            said = "".join(f"<li>{html.escape(text)}</li>" for text in self._fields["warnings"])
            return (f"<div><table><thead><tr>{head}</tr></thead><tbody>{rows}</tbody></table>"
                    f"<p>FOM {_text(self._fields.get('fom'), 3)} %, reduced chi2 "
                    f"{_text(self._fields.get('reduced_chi2'), 4)}, success {self.success}</p>"
                    + (f"<ul>{said}</ul>" if said else "") + "</div>")
        except Exception:
            return f"<pre>{html.escape(repr(self))}</pre>"

    def _level_columns(self) -> List[str]:
        amount = "density" if self._fields["units"] == "SI" else "scale"
        return ["level", "kinetics", "energy", "energy_error", "frequency", "frequency_error",
                amount, amount + "_error", "peak_temperature", "maximum_current", "undetermined"]

    def _level_rows(self) -> List[list]:
        amount = "density" if self._fields["units"] == "SI" else "scale"
        return [[number + 1, level["kinetics"], level["energy"]["value"],
                 level["energy"]["error"], level["frequency"]["value"],
                 level["frequency"]["error"], level[amount]["value"], level[amount]["error"],
                 level["peak_temperature"], level["maximum_current"], level["undetermined"]]
                for number, level in enumerate(self._fields["levels"])]

    def to_dataframe(self, what: str = "levels"):
        """A pandas DataFrame: "levels" (one row per level, energies in eV,
        frequencies in Hz, densities in cm-2, peak temperatures in K), or
        "curves" (one row per point: curve, T, I, model, residual, background,
        and level_1... currents)."""
        import pandas as pd
        if what == "levels":
            return pd.DataFrame(self._level_rows(), columns=self._level_columns())
        if what != "curves":
            raise ValueError(f"to_dataframe takes levels or curves, not {what}")
        frames = []
        for c, curve in enumerate(self.curves):
            columns = {"curve": np.full(curve.model.size, c), "T": curve.temperatures,
                       "I": curve.currents, "model": curve.model,
                       "residual": curve.residuals, "background": curve.background}
            for l, current in enumerate(curve.levels):
                columns[f"level_{l + 1}"] = current
            frames.append(pd.DataFrame(columns))
        return pd.concat(frames, ignore_index=True)

    def plot(self, curve: int = 0, axes=None):
        """Data, model, each level and the background above, residuals
        below (matplotlib). Returns the two axes."""
        import matplotlib.pyplot as plt
        fitted = self.curves[curve]
        if axes is None:
            _, axes = plt.subplots(2, 1, sharex=True, figsize=(7, 6),
                                   gridspec_kw={"height_ratios": [3, 1]})
        top, bottom = axes
        unit = "A" if self._fields["units"] == "SI" else "a.u."
        top.plot(fitted.temperatures, fitted.currents, ".", markersize=2, label="data")
        top.plot(fitted.temperatures, fitted.model, "-", label="model")
        for l, current in enumerate(fitted.levels):
            top.plot(fitted.temperatures, current, "--", label=f"level {l + 1}")
        if np.any(fitted.background != 0):
            top.plot(fitted.temperatures, fitted.background, ":", label="background")
        top.set_ylabel(f"I [{unit}]")
        top.legend()
        bottom.plot(fitted.temperatures, fitted.residuals, ".", markersize=2)
        bottom.axhline(0.0, color="grey", linewidth=0.8)
        bottom.set_xlabel("T [K]")
        bottom.set_ylabel(f"I - model [{unit}]")
        return axes
