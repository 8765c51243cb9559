"""params=: starting values, bounds and fixed parameters per level, as
lmfit's Parameters."""
import types

import numpy as np
import pytest

import tscsim
from conftest import noisy_curve

K = 8.617333262e-5  # eV/K


def peaking_at(energy, peak, density, rate=2.0):
    """A first-order level whose peak lies at `peak` K (the peak condition)."""
    beta = rate / 60
    return tscsim.Level(energy, beta * energy / (K * peak**2) * np.exp(energy / (K * peak)),
                        density)


TRUTH = [peaking_at(0.8, 330, 1e13), peaking_at(1.0, 360, 1.5e13)]


def two_levels(seed):
    """Two overlapping levels with noise at 1/20 of the top."""
    T = np.linspace(250.0, 420.0, 171)
    I = tscsim.simulate(TRUTH, T, rate=2.0)
    return T, I + np.random.default_rng(seed).normal(0.0, 0.05 * I.max(), T.size)


def fixed(value):
    """What lmfit's Parameter(vary=False) looks like to the fit."""
    return types.SimpleNamespace(value=value, min=-np.inf, max=np.inf, vary=False)


@pytest.mark.parametrize("params, held_energy, low, high", [
    ([{"energy": {"value": 0.8, "vary": False}}, {}], 0.8, None, None),
    ([{"energy": fixed(0.8)}, None], 0.8, None, None),
    ([{"energy": {"value": 0.9, "min": 0.85, "max": 1.0}}, {}], None, 0.85, 1.0),
    ([{"energy": 0.8, "peak_temperature": {"min": 320, "max": 340}}, {"density": 1.5e13}],
     None, None, None),
])
def test_params_hold_and_the_rest_fits_within_errors(params, held_energy, low, high):
    for seed in (1, 2, 3):
        T, I = two_levels(seed)
        # The count of levels comes from params.
        result = tscsim.fit(T, I, rate=2, area=1, params=params)
        assert len(result.levels) == 2
        first, second = result.levels
        if held_energy is not None:
            assert first["energy"]["value"] == held_energy
            assert first["energy"]["error"] == 0
        elif low is not None:
            assert low - 1e-9 <= first["energy"]["value"] <= high + 1e-9
        else:
            assert abs(first["energy"]["value"] - 0.8) < 4 * first["energy"]["error"]
        assert abs(second["energy"]["value"] - 1.0) < 4 * second["energy"]["error"], seed


@pytest.mark.parametrize("params, keywords, error, words", [
    ({"energy": 1}, {}, tscsim.OptionError, "params= needs a list"),
    ([{"energie": 1}], {}, tscsim.OptionError, "params[0] has no parameter 'energie'"),
    ([{"energy": {"minimum": 1}}], {}, tscsim.OptionError,
     "params[0][\"energy\"] has no field 'minimum'"),
    ([{"energy": {"min": "low"}}], {}, tscsim.OptionError,
     "params[0][\"energy\"][\"min\"] needs a number, not 'low'"),
    ([{"energy": {"value": 1, "vary": "no"}}], {}, tscsim.OptionError, "needs True or False"),
    ([{"energy": [0.8]}], {}, tscsim.OptionError, "needs a number, a dict"),
    ([{"energy": {"min": 1.0, "max": 0.9}}], {}, tscsim.OptionError,
     "params: level 1: the energy's minimum 1 must lie below its maximum 0.9"),
    ([{"energy": {"value": 0.7, "min": 0.8}}], {}, tscsim.OptionError,
     "the energy's value 0.7 lies outside its bounds"),
    ([{"density": {"vary": False}}], {}, tscsim.OptionError,
     "the density is fixed without a value"),
    ([{"order": 1.5}], {}, tscsim.OptionError, "the order b is not fitted"),
    ([{}, {}], {"levels": 3}, tscsim.OptionError,
     "the parameters of 2 levels were given for a fit of 3"),
    ([{}], {"levels": "auto"}, tscsim.OptionError, "need a number of levels"),
    # Beyond the fit's own bounds: known once the data are.
    ([{"energy": {"min": 0.01}}], {}, tscsim.FitError,
     "level 1: the energy's bounds must lie within the fit's own, 0.02 to 5 eV"),
])
def test_params_no_fit_can_meet_are_refused(params, keywords, error, words):
    T, I = noisy_curve()
    with pytest.raises(error) as raised:
        tscsim.fit(T, I, rate=2, area=1, params=params, **keywords)
    assert words in str(raised.value)


def test_shape_bounds_of_general_order():
    T, I = noisy_curve()
    result = tscsim.fit(T, I, rate=2, area=1, kinetics="general",
                        params=[{"order": {"value": 1.5, "min": 1.2, "max": 2.0}}])
    # First-order data: b ends at the lower bound given, not at the fit's own 1.
    assert 1.2 <= result.levels[0]["order"]["value"] < 1.21
