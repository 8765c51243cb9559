# Outside libraries as imported targets, found once for the whole build.
find_package(PkgConfig REQUIRED)
pkg_check_modules(MPFR REQUIRED IMPORTED_TARGET mpfr)
find_package(GSL REQUIRED)
if(TSCSIM_BUILD_GUI)
  find_package(Qt6 REQUIRED COMPONENTS Widgets PrintSupport Svg Test)
  find_package(QCustomPlotQt6 REQUIRED)
endif()
