"""Many curves fitted on a Dask cluster: each file alone, as `tscsim-cli
fit-batch` fits it, with the same lines.

    from dask.distributed import Client, LocalCluster
    from tscsim.batch import fit_files
    with LocalCluster(n_workers=2, threads_per_worker=1) as cluster, Client(cluster) as client:
        lines = fit_files(["a.txt", "curves/"], client, rate=2, area=1)

On a real cluster give the scheduler's address, Client("tcp://host:8786"),
with tscsim importable on every worker. From the shell:

    python3 -m tscsim.batch --scheduler tcp://host:8786 curves/ --rate 2 --area 1
    python3 -m tscsim.batch --workers 2 curves/ --rate 2 --area 1 > lines.jsonl
"""
import json
import os
import sys

from .api import _fit_file_fields, _fit_file_line, _option_texts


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


def fit_files(paths, client, **options):
    """The fit-batch line of each file (fields as dicts, in the order given)
    fitted on the workers of client, a dask.distributed Client; options are
    those of tscsim.fit_file."""
    texts = _option_texts(options)
    futures = client.map(_fit_file_fields, expand_folders(paths), texts=texts, pure=False)
    return client.gather(futures)


def fit_lines(paths, client, words):
    """The lines of fit-batch, text for text, with the fit's options as
    command-line words: fit_lines(["curves/"], client, ["--rate", "2", "--area", "1"])."""
    futures = client.map(_fit_file_line, expand_folders(paths), words=list(words), pure=False)
    return client.gather(futures)


def main(arguments=None):
    """python3 -m tscsim.batch (--scheduler ADDRESS | --workers N) FILE...|DIR...
    [the options of tscsim-cli fit]: one JSON line per file on standard output;
    exit status 2 when some files were not fitted."""
    words = list(sys.argv[1:] if arguments is None else arguments)
    scheduler, workers = None, None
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

    from dask.distributed import Client, LocalCluster
    if scheduler is not None:
        client, cluster = Client(scheduler), None
    else:
        cluster = LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                               dashboard_address=None)
        client = Client(cluster)
    try:
        lines = fit_lines(paths, client, words)
    finally:
        client.close()
        if cluster is not None:
            cluster.close()
    for line in lines:
        print(line)
    return 0 if all("result" in json.loads(line) for line in lines) else 2


if __name__ == "__main__":
    sys.exit(main())
