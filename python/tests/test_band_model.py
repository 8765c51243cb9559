"""tscsim.simulate_band_model: the same points as tscsim-cli simulate
--band-model, from a file or a dict, and the file's faults as DataError."""
import json

import numpy as np
import pytest

import tscsim

MODEL = {
    "traps": [
        {"energy": 0.9, "frequency": 1e11, "concentration": 1e10, "filled": 0, "retrapping": 1e-8},
        {"energy": 1.1, "frequency": 1e12, "concentration": 2e10, "filled": 0, "retrapping": 3e-9},
    ],
    "centres": [{"concentration": 1e11, "filled": 0, "recombination": 1e-7}],
    "conduction": {"mobility": 10, "field": 1e4, "area": 2},
    "steps": [
        {"irradiate": {"temperature": 250, "time": 20, "rate": 1e8, "points": 4}},
        {"pause": {"temperature": 250, "time": 30, "points": 3}},
        {"heat": {"from": 250, "to": 450, "rate": 2, "points": 40}},
    ],
}


def test_file_and_dict_give_the_cli_points(tmp_path, cli):
    path = tmp_path / "model.json"
    path.write_text(json.dumps(MODEL))
    from_file = tscsim.simulate_band_model(path)
    from_dict = tscsim.simulate_band_model(MODEL)
    assert list(from_file) == ["time", "temperature", "n_c", "n1", "n2", "m1", "current",
                               "tl_intensity", "released_charge_rate"]
    for name in from_file:
        assert len(from_file[name]) == 48
        np.testing.assert_array_equal(from_file[name], from_dict[name])
    csv = cli("simulate", "--band-model", path).stdout
    rows = np.array([[float(cell) for cell in line.split(",")]
                     for line in csv.splitlines() if line and line[0].isdigit()])
    for column, name in enumerate(from_file):
        np.testing.assert_allclose(rows[:, column], from_file[name], rtol=1e-14, atol=1e-300)
    assert from_file["temperature"][-1] == 450
    # Charge neutrality: m1 = n_c + n1 + n2.
    np.testing.assert_allclose(from_file["m1"],
                               from_file["n_c"] + from_file["n1"] + from_file["n2"], rtol=1e-12)


def test_bad_model_raises_data_error_with_its_line(tmp_path):
    bad = json.loads(json.dumps(MODEL))
    bad["traps"][1]["filled"] = 3e10
    path = tmp_path / "bad.json"
    path.write_text(json.dumps(bad, indent=1))
    with pytest.raises(tscsim.DataError, match="traps\\[2\\].filled: exceeds") as raised:
        tscsim.simulate_band_model(path)
    assert path.read_text().splitlines()[raised.value.line - 1].strip().startswith('"filled"')
    with pytest.raises(TypeError):
        tscsim.simulate_band_model(42)
