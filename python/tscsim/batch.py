"""Many curves fitted on a Dask cluster: each file alone, as `tscsim-cli
fit-batch` fits it, with the same lines. Files go to the workers in chunks
(one task fits many files, so that a task's overhead is shared), and the
options are checked before anything is submitted.

    from dask.distributed import Client, LocalCluster
    from tscsim.batch import fit_files
    with LocalCluster(n_workers=2, threads_per_worker=1) as cluster, Client(cluster) as client:
        lines = fit_files(["a.txt", "curves/"], client, rate=2, area=1)

On a real cluster give the scheduler's address, Client("tcp://host:8786"),
with tscsim importable on every worker. From the shell:

    python3 -m tscsim.batch --scheduler tcp://host:8786 curves/ --rate 2 --area 1
    python3 -m tscsim.batch --workers 2 curves/ --rate 2 --area 1 > lines.jsonl
"""
import contextlib
import json
import os
import sys

from typing import Iterable, List, Sequence, Union

from . import _tscsim
from .api import _fit_file_fields, _keywords_of_words, _option_texts

# Files per task: a few hundred milliseconds of fitting, against a task's
# overhead of a few milliseconds.
CHUNK_FILES = 64


def expand_folders(names):
    """The files named, each folder replaced by its files (not those whose
    names start with a dot) in name order, as fit-batch takes them."""
    files = []
    for name in map(os.fspath, names):
        if os.path.isdir(name):
            inside = sorted(entry.path for entry in os.scandir(name)
                            if not entry.name.startswith(".") and entry.is_file())
            files += inside
        else:
            files.append(name)
    return files


def _chunks(items: Sequence, workers: int, size: int) -> List[list]:
    """items in chunks of at most `size`, at least two per worker when there are
    enough items, so that no worker waits while another has work queued."""
    size = max(1, min(size, -(-len(items) // max(1, 2 * workers))))
    return [list(items[at:at + size]) for at in range(0, len(items), size)]


def _fields_of_chunk(paths: List[str], texts) -> List[dict]:
    return [_fit_file_fields(path, texts) for path in paths]


def _lines_of_chunk(paths: List[str], texts) -> List[str]:
    return _tscsim._fit_file_lines(paths, texts)


def _run_chunks(client, function, paths, texts, chunk, progress):
    _tscsim._check_file_keywords(texts)  # a misspelt option raises here, before any task
    workers = max(1, len(client.scheduler_info().get("workers", {})))
    futures = client.map(function, _chunks(expand_folders(paths), workers, chunk),
                         texts=texts, pure=False)
    if progress:
        from dask.distributed import progress as show_progress
        show_progress(futures)
    return [item for part in client.gather(futures) for item in part]


def fit_files(paths: Iterable[Union[str, os.PathLike]], client, *, chunk: int = CHUNK_FILES,
              progress: bool = False, **options) -> List[dict]:
    """The fit-batch line of each file (fields as dicts, in the order given)
    fitted on the workers of client, a dask.distributed Client; options are
    those of tscsim.fit_file, checked here before anything is submitted
    (OptionError). chunk: files per task; progress: show Dask's progress bar."""
    return _run_chunks(client, _fields_of_chunk, paths, _option_texts(options), chunk, progress)


def fit_lines(paths: Iterable[Union[str, os.PathLike]], client, words: Sequence[str], *,
              chunk: int = CHUNK_FILES, progress: bool = False) -> List[str]:
    """The lines of fit-batch, text for text, with the fit's options as
    command-line words: fit_lines(["curves/"], client, ["--rate", "2", "--area", "1"])."""
    texts = _option_texts(_keywords_of_words(list(words)))
    return _run_chunks(client, _lines_of_chunk, paths, texts, chunk, progress)


def main(arguments=None):
    """python3 -m tscsim.batch (--scheduler ADDRESS | --workers N) [--progress]
    FILE...|DIR... [the options of tscsim-cli fit]: one JSON line per file on
    standard output (the progress bar on standard error); exit status 2 when
    some files were not fitted."""
    words = list(sys.argv[1:] if arguments is None else arguments)
    scheduler, workers = None, None
    progress = "--progress" in words
    if progress:
        words.remove("--progress")
    for name in ("--scheduler", "--workers"):
        if name in words:
            at = words.index(name)
            if at + 1 >= len(words):
                sys.exit(f"{name} needs a value")
            value = words[at + 1]
            del words[at:at + 2]
            scheduler, workers = (value, workers) if name == "--scheduler" else (scheduler, int(value))
    paths = []
    while words and not words[0].startswith("--"):
        paths.append(words.pop(0))
    if not paths or (scheduler is None) == (workers is None):
        sys.exit(main.__doc__)

    try:
        _tscsim._check_file_keywords(_option_texts(_keywords_of_words(words)))
    except _tscsim.OptionError as refused:
        sys.exit(f"python3 -m tscsim.batch: {refused}")
    from dask.distributed import Client, LocalCluster
    if scheduler is not None:
        client, cluster = Client(scheduler), None
    else:
        cluster = LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                               dashboard_address=None)
        client = Client(cluster)
    try:
        # The progress bar writes to standard output: sent to standard error,
        # it leaves the lines alone.
        with contextlib.redirect_stdout(sys.stderr):
            lines = fit_lines(paths, client, words, progress=progress)
    finally:
        client.close()
        if cluster is not None:
            cluster.close()
    for line in lines:
        print(line)
    return 0 if all("result" in json.loads(line) for line in lines) else 2


if __name__ == "__main__":
    sys.exit(main())
