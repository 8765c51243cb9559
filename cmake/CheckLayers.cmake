# Each layer includes only the layers below it (cmake -DROOT=<source dir> -P
# CheckLayers.cmake): the front ends are thin adapters over analysis and
# presentation, and the command line's headers stay the command line's.
# The fuzz targets try the layers below the front ends, never a front end's
# own code (test support aside); tests and benchmarks are not layers and are
# not checked.
cmake_minimum_required(VERSION 3.25)

set(allowed_core core)
set(allowed_model core model)
set(allowed_analysis core model analysis)
set(allowed_presentation core model analysis presentation)
set(allowed_chart core model analysis presentation chart)
set(allowed_cli core model analysis presentation cli)
set(allowed_python core model analysis presentation python)
set(allowed_app core model analysis presentation chart app)
set(allowed_fuzz core model analysis presentation tests fuzz)

set(faults "")
foreach(layer core model analysis presentation chart cli python app fuzz)
  file(GLOB_RECURSE sources "${ROOT}/${layer}/*.h" "${ROOT}/${layer}/*.cpp")
  foreach(source ${sources})
    file(STRINGS "${source}" includes REGEX "^#include \"[a-z_]+/")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"([a-z_]+)/.*" "\\1" included "${line}")
      if(NOT included IN_LIST allowed_${layer})
        file(RELATIVE_PATH name "${ROOT}" "${source}")
        string(APPEND faults "  ${name}: ${line} (${layer} may include ${allowed_${layer}})\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "includes across the layers:\n${faults}")
endif()
