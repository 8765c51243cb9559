"""tscsim: thermally stimulated currents of trap levels — the exact model,
the reader of measured curves, the fit and the classic analyses of tscsim,
with the same numbers and messages as tscsim-cli.

    import tscsim
    T = numpy.arange(300.0, 450.0, 0.5)
    I = tscsim.simulate([tscsim.Level(energy=0.8, frequency=1e8, density=1e13)], T, rate=2)
    result = tscsim.fit(T, I, rate=2, area=1)
    result.levels[0]["energy"]["value"]        # 0.8
    print(result.report()); result.covariance; result.curves[0].residuals

Errors are one family: tscsim.Error, with DataError (bad data, also a
ValueError, .line of a file or .index of an array), OptionError (a keyword
out of range, also a ValueError), ModelError and FitError.
"""
from ._tscsim import DataError, Error, FitError, ModelError, OptionError
from ._version import __version__
from .api import Level, LevelStart, analyze, fit, fit_file, read_curve, simulate
from .band_model import simulate_band_model
from .result import CurveFit, FitResult

__all__ = [
    "DataError", "Error", "FitError", "ModelError", "OptionError",
    "CurveFit", "FitResult", "Level", "LevelStart", "analyze", "fit", "fit_file", "read_curve", "simulate",
    "simulate_band_model", "__version__",
]
