"""The Dask example fits on a LocalCluster of two workers and writes the lines
of tscsim-cli fit-batch."""
import os
import subprocess
import sys

import pytest

import tscsim
from conftest import noisy_curve, write_curve

distributed = pytest.importorskip("dask.distributed")
from tscsim.batch import fit_files, fit_lines  # noqa: E402


@pytest.fixture
def curves(tmp_path):
    folder = tmp_path / "curves"
    folder.mkdir()
    for seed in range(5):
        write_curve(folder / f"c{seed}.txt", *noisy_curve(energy=0.7 + 0.05 * seed, seed=seed))
    (folder / "c2_bad.txt").write_text("300 1e-12\n301 oops\n")
    return folder


OPTIONS = ["--rate", "2", "--area", "1", "--background", "constant"]


def test_two_threaded_workers_give_fit_batch_lines(cli, curves):
    batch = cli("fit-batch", curves, *OPTIONS, check=False)
    assert batch.returncode == 2
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=False,
                                  dashboard_address=None) as cluster, \
            distributed.Client(cluster) as client:
        assert len(client.scheduler_info()["workers"]) == 2
        assert fit_lines([curves], client, OPTIONS) == batch.stdout.splitlines()
        fields = fit_files([curves / "c1.txt", curves / "c2_bad.txt"], client, rate=2, area=1,
                           background="constant")
    assert fields[0]["result"]["levels"][0]["energy"]["value"] == pytest.approx(0.75, abs=0.01)
    assert fields[1] == {"file": str(curves / "c2_bad.txt"),
                         "error": 'line 2: "oops" is not a number', "status": 65}
    assert tscsim.fit_file(curves / "c1.txt", rate=2, area=1, background="constant") == fields[0]


def test_module_on_two_worker_processes(cli, curves):
    batch = cli("fit-batch", curves, *OPTIONS, check=False)
    done = subprocess.run([sys.executable, "-m", "tscsim.batch", "--workers", "2", str(curves),
                           *OPTIONS], capture_output=True, text=True, timeout=120,
                          env={**os.environ, "PYTHONWARNINGS": "ignore"})
    assert done.returncode == 2, done.stderr
    assert done.stdout == batch.stdout


class NoClient:
    """A client that fails the test when anything is submitted."""

    def __getattr__(self, name):
        pytest.fail(f"client.{name} was used before the options were checked")


def test_misspelt_option_is_refused_before_anything_is_submitted(curves):
    with pytest.raises(tscsim.OptionError, match="unknown option: backgroud="):
        fit_files([curves], NoClient(), rate=2, area=1, backgroud="constant")
    with pytest.raises(tscsim.OptionError, match="rate= must be above 0"):
        fit_lines([curves], NoClient(), ["--rate", "0", "--area", "1"])


def test_chunks_keep_the_order_and_feed_every_worker():
    from tscsim.batch import _chunks
    files = [f"f{n}" for n in range(10)]
    chunks = _chunks(files, workers=2, size=64)
    assert [name for chunk in chunks for name in chunk] == files and len(chunks) >= 4
    assert _chunks(files, workers=1, size=3) == [files[0:3], files[3:6], files[6:9], files[9:]]
