"""A band model with free carriers run through its steps, as tscsim-cli
simulate --band-model runs it.

    columns = tscsim.simulate_band_model("model.json")   # or the same as a dict
    columns["temperature"], columns["current"]           # K, A
"""
import json
import os

from ._tscsim import _simulate_band_model


def simulate_band_model(model):
    """Runs the band model of a file (a path) or of a dict with the file's keys
    (traps, centres, deep_traps, conduction, steps) and returns a dict of numpy
    arrays, one value per output point: time [s], temperature [K], n_c, n1..,
    m1.., d1.. [cm-3], current [A], tl_intensity and released_charge_rate
    [cm-3 s-1]. A bad model raises DataError naming its line and key."""
    if isinstance(model, dict):
        return _simulate_band_model(json.dumps(model, indent=1), False)
    if isinstance(model, (str, os.PathLike)):
        return _simulate_band_model(os.fspath(model), True)
    raise TypeError("simulate_band_model takes a file's path or a dict, not "
                    + type(model).__name__)
