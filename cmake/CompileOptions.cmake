# Language and compile options of every tscsim build, the fuzz targets' included.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE RelWithDebInfo)
endif()

# The curve's digits depend on every extended-precision operation being rounded
# exactly where the code says: no fused multiply-add, no fast-math reassociation.
add_compile_options(-Wall -Wextra -Wpedantic -ffp-contract=off -fno-fast-math)
# GCC 12 at -O3 reports -Wrestrict inside std::string's operator+ where no
# overlap can happen (GCC bug 105329); the rest of -Wall stays on.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-restrict)
endif()
