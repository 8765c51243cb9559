"""Memory of a fit from Python per point: the peak resident size of a fresh
process fitting N points (at most the 4e6 the reader takes), less the peak before the fit (interpreter, module,
the caller's own T and I arrays), over N.

    PYTHONPATH=build/python python3 bench/python_fit_memory.py [N]

Prints "points N  peak before MB  peak after MB  bytes per point B"; the
package aims at no more than 64 bytes per point."""
import resource
import subprocess
import sys

CHILD = """
import resource, sys
import numpy as np
import tscsim
n = int(sys.argv[1])
T = np.linspace(250.0, 500.0, n)
I = tscsim.simulate([tscsim.Level(0.8, 1e8, 1e13)], T, rate=2)
I *= 1 + np.random.default_rng(1).normal(0, 0.01, n)
before = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
result = tscsim.fit(T, I, rate=2, area=1)
after = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
print(before, after, result.levels[0]["energy"]["value"])
"""


def main():
    points = int(float(sys.argv[1])) if len(sys.argv) > 1 else 4_000_000
    done = subprocess.run([sys.executable, "-c", CHILD, str(points)], capture_output=True,
                          text=True, check=True)
    before, after, energy = done.stdout.split()
    before, after = int(before) * 1024, int(after) * 1024  # ru_maxrss is in KiB on Linux
    print(f"points {points}  peak before {before / 1e6:.0f} MB  peak after {after / 1e6:.0f} MB"
          f"  bytes per point {(after - before) / points:.1f}  (E {float(energy):.4f} eV)")


if __name__ == "__main__":
    main()
