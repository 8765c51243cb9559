# What `cmake --install` puts under the prefix, and the Debian package that
# `cpack -G DEB` makes of it (scripts/package). The files it installs besides
# the programs are in packaging/.

set(TSCSIM_RELEASE_DATE 2026-12-14)  # of PROJECT_VERSION; also the manual page's date
set(TSCSIM_APPSTREAM_ID "org.example.tscsim" CACHE STRING
    "AppStream component id (reverse domain name) of the desktop program")
set(TSCSIM_HOMEPAGE "https://tscsim.example.org/" CACHE STRING
    "Home page named in the AppStream metadata")
set(TSCSIM_SCREENSHOT_URL "https://tscsim.example.org/screenshots/main-window.png" CACHE STRING
    "Screenshot of the main window named in the AppStream metadata")

# tscsim-cli finds tscsim-picture in ../libexec/tscsim/ beside its own folder,
# so these two places are fixed, whatever GNUInstallDirs would choose.
install(TARGETS tscsim-cli RUNTIME DESTINATION bin)

# The manual page is written from the --help texts of the program just built.
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/packaging)
set(man_page ${PROJECT_BINARY_DIR}/packaging/tscsim-cli.1)
add_custom_command(
  OUTPUT ${man_page}.gz
  COMMAND ${PROJECT_SOURCE_DIR}/packaging/make-man-page $<TARGET_FILE:tscsim-cli>
          ${PROJECT_VERSION} ${TSCSIM_RELEASE_DATE} ${man_page}
  COMMAND gzip -9nf ${man_page}
  DEPENDS tscsim-cli ${PROJECT_SOURCE_DIR}/packaging/make-man-page
  COMMENT "Writing the manual page of tscsim-cli from its --help"
  VERBATIM)
add_custom_target(tscsim_man_page ALL DEPENDS ${man_page}.gz)
install(FILES ${man_page}.gz DESTINATION share/man/man1)

if(TARGET tscsim)
  install(TARGETS tscsim RUNTIME DESTINATION bin)
  install(TARGETS tscsim-picture RUNTIME DESTINATION libexec/tscsim)
  install(FILES packaging/tscsim.desktop DESTINATION share/applications)
  configure_file(packaging/tscsim.metainfo.xml.in
                 packaging/${TSCSIM_APPSTREAM_ID}.metainfo.xml @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/${TSCSIM_APPSTREAM_ID}.metainfo.xml
          DESTINATION share/metainfo)
  foreach(size 32 48 64 128 256)
    install(FILES packaging/icons/tscsim-${size}.png
            DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME tscsim.png)
  endforeach()
  install(FILES packaging/icons/tscsim.svg DESTINATION share/icons/hicolor/scalable/apps)
endif()

# The Python package: where python3 finds modules for this
# prefix (Debian's layout for /usr and /usr/local; site-packages elsewhere,
# reached through PYTHONPATH), unless -DTSCSIM_PYTHON_INSTALL_DIR=DIR says.
if(TARGET tscsim_python)
  if(DEFINED TSCSIM_PYTHON_INSTALL_DIR)
    set(python_dir ${TSCSIM_PYTHON_INSTALL_DIR})
  elseif(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    set(python_dir lib/python3/dist-packages)
  else()
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    set(python_dir lib/python${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR})
    if(CMAKE_INSTALL_PREFIX STREQUAL "/usr/local")
      string(APPEND python_dir /dist-packages)
    else()
      string(APPEND python_dir /site-packages)
    endif()
  endif()
  install(TARGETS tscsim_python LIBRARY DESTINATION ${python_dir}/tscsim)
  # The module is built for this Python's ABI (the version is in its file
  # name) and hands numpy arrays over; Dask only for tscsim.batch.
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  math(EXPR python_next_minor "${Python3_VERSION_MINOR} + 1")
  set(python_depends "python3 (>= ${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}~), \
python3 (<< ${Python3_VERSION_MAJOR}.${python_next_minor}), python3-numpy")
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS python3-distributed)
  install(DIRECTORY ${PROJECT_BINARY_DIR}/python/tscsim/ DESTINATION ${python_dir}/tscsim
          FILES_MATCHING PATTERN "*.py" PATTERN "*.pyi" PATTERN "py.typed")
  # Its metadata, so that pip and importlib.metadata know the package and version.
  install(DIRECTORY ${PROJECT_BINARY_DIR}/python/tscsim-${PROJECT_VERSION}.dist-info
          DESTINATION ${python_dir})
endif()

# The Debian package: its dependencies are the packages of the shared
# libraries the programs link (dpkg-shlibdeps), the fonts the windows and
# pictures are drawn with, and Python with numpy when the module is in it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tscsim)
set(CPACK_PACKAGE_VENDOR "tscsim development team")
set(CPACK_PACKAGE_CONTACT "tscsim development team")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "thermally stimulated current (TSC) of a trap level")
set(CPACK_PACKAGE_DESCRIPTION "\
For a sample with one trap level that empties by first-order kinetics while
it is heated at a constant rate, tscsim computes the thermally stimulated
current and shows its listing, curve and peak. tscsim-cli runs, checks and
fits the same from the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, fonts-ipafont-mincho")
if(python_depends)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", ${python_depends}")
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
