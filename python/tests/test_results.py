"""The result of a fit to work with: covariance checked against a Jacobian
computed here, the model per curve, the report, the views, the constants."""
import numpy as np
import pytest

import tscsim
from conftest import noisy_curve


@pytest.fixture(scope="module")
def result():
    return tscsim.fit(*noisy_curve(), rate=2, area=1)


def test_covariance_of_the_energy_from_an_independent_jacobian(result):
    """Var(E) does not depend on how the other parameters are written: from
    the finite-difference Jacobian in (E, ln s, ln Nt) of simulate."""
    T, I = noisy_curve()
    level = result.levels[0]
    p = np.array([level["energy"]["value"], np.log(level["frequency"]["value"]),
                  np.log(level["density"]["value"])])

    def model(q):
        return tscsim.simulate([tscsim.Level(q[0], np.exp(q[1]), np.exp(q[2]))], T, rate=2)
    steps = np.array([1e-6, 1e-6, 1e-6])
    J = np.column_stack([(model(p + np.eye(3)[k] * steps[k]) -
                          model(p - np.eye(3)[k] * steps[k])) / (2 * steps[k])
                         for k in range(3)])
    residual_variance = np.sum((I - model(p)) ** 2) / (T.size - 3)
    variance = residual_variance * np.linalg.inv(J.T @ J)[0, 0]
    assert result.names[0].endswith("energy")
    assert result.covariance[0, 0] == pytest.approx(variance, rel=0.05)
    d = np.sqrt(np.diag(result.covariance))
    np.testing.assert_allclose(result.correlation, result.covariance / np.outer(d, d), atol=1e-9)
    assert result.covariance.shape == (len(result.names),) * 2


def test_model_residuals_and_levels_add_up(result):
    T, I = noisy_curve()
    curve = result.curves[0]
    np.testing.assert_array_equal(curve.temperatures, T)
    np.testing.assert_allclose(curve.residuals, I - curve.model, rtol=0, atol=1e-30)
    np.testing.assert_allclose(curve.level_currents.sum(axis=0) + curve.background, curve.model,
                               rtol=1e-12)
    assert result.success and result.fitted[0] is curve.model
    assert result.dof == T.size - len(result.names)


def test_report_and_views_use_the_programs_words(result, cli, curve_file):
    printed = cli("fit", curve_file, "--rate", "2", "--area", "1").stdout
    T, I = tscsim.read_curve(curve_file)
    mine = tscsim.fit(T, I, rate=2, area=1).report()
    assert mine.splitlines()[0] in printed and "FOM" in mine
    assert repr(result).startswith("FitResult(E=0.799") and "success=True" in repr(result)
    assert "<table>" in result._repr_html_() and "energy" in result._repr_html_()


def test_repr_never_raises_on_what_is_not_finite(result):
    broken = tscsim.FitResult.__new__(tscsim.FitResult)
    broken.__dict__.update(result.__dict__)
    broken._fields = {**result.to_dict(), "fom": None,
                      "levels": [{"energy": {"value": float("nan"), "error": None},
                                  "undetermined": False}]}
    assert "n/a" in repr(broken) and broken.success is False
    assert "<" in broken._repr_html_()


def test_to_dataframe(result):
    pd = pytest.importorskip("pandas")
    levels = result.to_dataframe()
    assert list(levels["energy"]) == [result.levels[0]["energy"]["value"]]
    points = result.to_dataframe("curves")
    assert isinstance(points, pd.DataFrame) and len(points) == 400
    np.testing.assert_array_equal(points["residual"], result.curves[0].residuals)


def test_plot_draws_data_model_levels_and_residuals(result):
    matplotlib = pytest.importorskip("matplotlib")
    matplotlib.use("Agg")
    top, bottom = result.plot()
    assert len(top.lines) == 3 and len(bottom.lines) == 2
    matplotlib.pyplot.close("all")


def test_listing_constants_give_the_same_curve():
    """Levels given in the listing program's constants, simulated with those
    constants, give back the model fitted with exact SI constants."""
    T, I = noisy_curve(energy=0.9, frequency=1e10)
    si = tscsim.fit(T, I, rate=2, area=1)
    listing = tscsim.fit(T, I, rate=2, area=1, constants="listing")
    level = listing.levels[0]
    again = tscsim.simulate([tscsim.Level(level["energy"]["value"], level["frequency"]["value"],
                                          level["density"]["value"])], T, rate=2,
                            constants="listing")
    np.testing.assert_allclose(again, si.curves[0].model, rtol=1e-9)
    assert level["energy"]["value"] != si.levels[0]["energy"]["value"]
    with pytest.raises(tscsim.OptionError, match="constants= takes si or listing"):
        tscsim.fit(T, I, rate=2, area=1, constants="cgs")


def test_version_is_the_projects():
    import pathlib
    import re
    text = (pathlib.Path(__file__).parents[2] / "CMakeLists.txt").read_text()
    assert tscsim.__version__ == re.search(r"project\(tscsim VERSION ([0-9.]+)", text).group(1)
