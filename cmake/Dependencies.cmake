# Outside libraries as imported targets, found once for the whole build.
find_package(PkgConfig REQUIRED)
pkg_check_modules(MPFR REQUIRED IMPORTED_TARGET mpfr)
find_package(GSL REQUIRED)

# GSL and MPFR as the libraries link them: shared, or their static archives for
# a program whose property TSCSIM_STATIC_PROGRAM is on (the command line, which
# scripts start once per curve: linked as one static file it starts as fast as
# an empty program, where loading the shared libraries took 5 ms).
find_library(GSL_STATIC_LIBRARY libgsl.a)
find_library(GSLCBLAS_STATIC_LIBRARY libgslcblas.a)
find_library(MPFR_STATIC_LIBRARY libmpfr.a)
find_library(GMP_STATIC_LIBRARY libgmp.a)
set(static_program "$<BOOL:$<TARGET_PROPERTY:TSCSIM_STATIC_PROGRAM>>")
add_library(tscsim_gsl INTERFACE)
target_link_libraries(tscsim_gsl INTERFACE
  "$<$<NOT:${static_program}>:GSL::gsl>"
  "$<${static_program}:${GSL_STATIC_LIBRARY}>" "$<${static_program}:${GSLCBLAS_STATIC_LIBRARY}>")
add_library(tscsim_mpfr INTERFACE)
target_link_libraries(tscsim_mpfr INTERFACE
  "$<$<NOT:${static_program}>:PkgConfig::MPFR>"
  "$<${static_program}:${MPFR_STATIC_LIBRARY}>" "$<${static_program}:${GMP_STATIC_LIBRARY}>")
target_include_directories(tscsim_mpfr INTERFACE ${MPFR_INCLUDE_DIRS})
# SUNDIALS CVODE for the band model's rate equations (Debian's libsundials-dev
# has no CMake package of its own): shared, or static for a static program.
find_path(SUNDIALS_INCLUDE_DIR cvode/cvode.h REQUIRED)
set(sundials_parts cvode nvecserial sunmatrixdense sunlinsoldense)
add_library(tscsim_sundials INTERFACE)
target_include_directories(tscsim_sundials INTERFACE ${SUNDIALS_INCLUDE_DIR})
foreach(part ${sundials_parts})
  find_library(SUNDIALS_${part}_LIBRARY sundials_${part} REQUIRED)
  find_library(SUNDIALS_${part}_STATIC_LIBRARY libsundials_${part}.a REQUIRED)
  target_link_libraries(tscsim_sundials INTERFACE
    "$<$<NOT:${static_program}>:${SUNDIALS_${part}_LIBRARY}>"
    "$<${static_program}:${SUNDIALS_${part}_STATIC_LIBRARY}>")
endforeach()
if(TSCSIM_BUILD_GUI)
  find_package(Qt6 REQUIRED COMPONENTS Widgets PrintSupport Svg Test)
  # Debian 12's qt6-l10n-tools has the programs but not their CMake package.
  find_program(TSCSIM_LRELEASE lrelease HINTS /usr/lib/qt6/bin NO_DEFAULT_PATH REQUIRED)
  find_package(QCustomPlotQt6 REQUIRED)
endif()

# The Python package (pybind11), built when Debian's pybind11-dev and
# python3-dev are there. Debian's own interpreter is taken when it exists:
# an interpreter first on PATH (pyenv, a venv) need not have numpy or pytest.
if(NOT DEFINED Python3_EXECUTABLE AND EXISTS /usr/bin/python3)
  set(Python3_EXECUTABLE /usr/bin/python3 CACHE FILEPATH "The Python of the package and its tests")
endif()
find_package(Python3 COMPONENTS Interpreter Development.Module)
set(python_default OFF)
if(Python3_FOUND)
  find_package(pybind11 CONFIG QUIET)
  # A module loaded into an uninstrumented interpreter cannot carry the sanitizers.
  if(pybind11_FOUND AND NOT TSCSIM_SANITIZE)
    set(python_default ON)
  endif()
endif()
option(TSCSIM_BUILD_PYTHON "Build the Python package tscsim (needs pybind11)" ${python_default})
if(TSCSIM_BUILD_PYTHON)
  find_package(pybind11 CONFIG REQUIRED)
  # The static libraries go into the module, a shared object.
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()
