"""How soon Ctrl-C stops a fit, a simulation and a classic analysis from Python: SIGINT to a child
in the middle of the work (the child of python/tests/test_interrupt.py), the
time until it says it was interrupted, best and worst of three. The aim is
0.2 s. Usage: PYTHONPATH=BUILD/python python3 bench/python_interrupt.py"""
import importlib.util
import os
import signal
import subprocess
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
source = importlib.util.spec_from_file_location(
    "test_interrupt", os.path.join(here, "..", "python", "tests", "test_interrupt.py"))
child_program = importlib.util.module_from_spec(source)
source.loader.exec_module(child_program)


def latency(work):
    child = subprocess.Popen([sys.executable, "-c", child_program.CHILD, work],
                             stdout=subprocess.PIPE, text=True, env=os.environ)
    try:
        assert child.stdout.readline() == "started\n"
        time.sleep(1.0)
        sent = time.monotonic()
        child.send_signal(signal.SIGINT)
        said = child.stdout.readline()
        return time.monotonic() - sent if said == "interrupted\n" else float("nan")
    finally:
        child.kill()
        child.wait()


for work in ("fit", "simulate", "initial-rise", "peak-shape"):
    times = [latency(work) for _ in range(3)]
    print(f"Ctrl-C stops {work} in {min(times) * 1000:.0f}-{max(times) * 1000:.0f} ms "
          f"(aim 200 ms)")
