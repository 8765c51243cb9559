"""Builds the package tscsim with CMake: the target tscsim_python puts the
extension module and the package's files together in BUILD/python/tscsim/,
which is then installed as it is. TSCSIM_BUILD_DIR names a configured build
folder to reuse (its module is rebuilt only where sources changed);
otherwise build/pip/ is configured with the GUI, benchmarks and tests off."""
import os
import re
import shutil
import subprocess
import sys

from setuptools import Distribution, setup
from setuptools.command.build_py import build_py

ROOT = os.path.dirname(os.path.abspath(__file__))


def project_version():
    """The version in CMakeLists.txt's project(tscsim VERSION x.y)."""
    with open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8") as file:
        found = re.search(r"project\(\s*tscsim\s+VERSION\s+([0-9][0-9.]*)", file.read())
    if not found:
        sys.exit("setup.py: no project(tscsim VERSION ...) in CMakeLists.txt")
    return found.group(1)


class BuildWithCMake(build_py):
    def run(self):
        build = os.environ.get("TSCSIM_BUILD_DIR") or os.path.join(ROOT, "build", "pip")
        build = os.path.abspath(build)
        if not os.path.exists(os.path.join(build, "CMakeCache.txt")):
            subprocess.check_call([
                "cmake", "-S", ROOT, "-B", build, "-DCMAKE_BUILD_TYPE=Release",
                "-DTSCSIM_BUILD_GUI=OFF", "-DTSCSIM_BUILD_BENCH=OFF", "-DBUILD_TESTING=OFF",
                "-DTSCSIM_BUILD_PYTHON=ON", f"-DPython3_EXECUTABLE={sys.executable}"])
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or str(os.cpu_count() or 1)
        subprocess.check_call(["cmake", "--build", build, "--target", "tscsim_python",
                               "-j", jobs])
        package = os.path.join(build, "python", "tscsim")
        target = os.path.join(self.build_lib, "tscsim")
        shutil.rmtree(target, ignore_errors=True)
        shutil.copytree(package, target,
                        ignore=shutil.ignore_patterns("__pycache__", "*.pyc"))


class BinaryDistribution(Distribution):
    """The package holds a compiled module: its wheel is for this platform."""

    def has_ext_modules(self):
        return True


setup(version=project_version(), packages=["tscsim"], package_dir={"tscsim": "python/tscsim"},
      cmdclass={"build_py": BuildWithCMake}, distclass=BinaryDistribution, zip_safe=False)
