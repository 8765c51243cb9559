"""Arrays are held to the data files' rules: bad values raise DataError with
the index, NaN rows are skipped with a note, as a file's are."""
import numpy as np
import pytest

import tscsim
from conftest import noisy_curve


def spoiled(index, temperature=None, current=None):
    T, I = noisy_curve()
    T, I = T.copy(), I.copy()
    if temperature is not None:
        T[index] = temperature
    if current is not None:
        I[index] = current
    return T, I


@pytest.mark.parametrize("index, temperature, current, words", [
    (17, None, np.inf, "the current must be a finite number"),
    (17, None, -np.inf, "the current must be a finite number"),
    (3, np.inf, None, "the temperature must be a finite number"),
    (0, -1.0, None, "the temperature must be above 0 K"),
    (399, 6000.0, None, "at most 5000 K"),
    (50, None, 1e31, "at most 1e30"),
    (120, 300.0, None, "does not rise above the one before"),
    (121, "same", None, "does not rise above the one before"),
])
def test_bad_point_raises_with_its_index(index, temperature, current, words):
    if temperature == "same":
        temperature = noisy_curve()[0][index - 1]
    T, I = spoiled(index, temperature, current)
    with pytest.raises(tscsim.DataError) as raised:
        tscsim.fit(T, I, rate=2, area=1)
    assert raised.value.index == index and raised.value.line is None
    assert str(raised.value).startswith(f"index {index}: ") and words in str(raised.value)
    assert isinstance(raised.value, ValueError)


def test_falling_temperatures_are_refused_as_in_a_file():
    T, I = noisy_curve()
    with pytest.raises(tscsim.DataError, match="index 1: the temperature .* does not rise"):
        tscsim.fit(T[::-1], I[::-1], rate=2, area=1)


def test_bad_sigma_and_curve_of_a_series():
    T, I = noisy_curve()
    sigma = np.full(T.size, 1e-14)
    sigma[9] = 0.0
    with pytest.raises(tscsim.DataError, match="index 9: the standard deviation"):
        tscsim.fit(T, I, sigma, rate=2, area=1)
    curves = [noisy_curve(rate=1), spoiled(5, current=np.inf)]
    with pytest.raises(tscsim.DataError, match="^curve 2: index 5: ") as raised:
        tscsim.fit(curves, rates=[1, 2], area=1)
    assert (raised.value.curve, raised.value.index) == (1, 5)


def test_nan_rows_are_skipped_with_a_note():
    T, I = spoiled(30, current=np.nan)
    T[200] = np.nan
    result = tscsim.fit(T, I, rate=2, area=1)
    assert result.data_warnings == ["indices 30, 200: NaN points skipped"]
    assert result.curves[0].temperatures.size == T.size - 2
    clean = tscsim.fit(np.delete(T, [30, 200]), np.delete(I, [30, 200]), rate=2, area=1)
    assert result.levels == clean.levels and result.success
    assert np.isfinite(result.covariance).all()


def test_lengths_and_shapes():
    T, I = noisy_curve()
    with pytest.raises(tscsim.OptionError, match="400 temperatures but 399 currents"):
        tscsim.fit(T, I[:-1], rate=2, area=1)
    with pytest.raises(tscsim.OptionError, match="one dimension"):
        tscsim.fit(T.reshape(20, 20), I.reshape(20, 20), rate=2, area=1)


def test_point_cap_is_the_readers():
    T = np.linspace(300.0, 450.0, 4_000_001)
    with pytest.raises(tscsim.DataError, match="more than 4000000 points"):
        tscsim.fit(T, np.ones_like(T), rate=2, area=1)


@pytest.mark.parametrize("options, words", [
    ({"rate": 0, "area": 1}, "rate= must be above 0, not 0"),
    ({"rate": float("nan"), "area": 1}, "rate= is not a number: nan"),
    ({"rate": 2, "area": -1}, "area= must be above 0, not -1"),
    ({"rate": 2, "area": float("inf")}, "area= is not a number: inf"),
    ({"rate": 2, "area": 1, "levels": 11}, "levels= needs a whole number from 1 to 10"),
    ({"area": 1}, "fit needs rate="),
])
def test_bad_keywords_are_option_errors_naming_the_keyword(options, words):
    with pytest.raises(tscsim.OptionError) as raised:
        tscsim.fit(*noisy_curve(), **options)
    assert words in str(raised.value) and "--" not in str(raised.value)
