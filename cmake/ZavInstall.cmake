# Where an installation puts the program's parts. The build lays the
# program's own files out the same way (share/zavora beside build/app), so
# that the program finds them through one relative path, installed or not.
include(GNUInstallDirs)
set(ZAV_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/zavora)
# The area libraries are the program's own: a private folder, found through
# the program's and each library's run path.
set(ZAV_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/zavora)
file(RELATIVE_PATH ZAV_DATA_FROM_PROGRAM /${CMAKE_INSTALL_BINDIR} /${ZAV_INSTALL_DATADIR})
file(RELATIVE_PATH _zav_libs_from_program /${CMAKE_INSTALL_BINDIR} /${ZAV_INSTALL_LIBDIR})
cmake_path(ABSOLUTE_PATH ZAV_DATA_FROM_PROGRAM BASE_DIRECTORY ${CMAKE_BINARY_DIR}/app NORMALIZE
  OUTPUT_VARIABLE ZAV_BUILD_DATA_DIR)
string(REGEX REPLACE "/$" "" ZAV_BUILD_DATA_DIR "${ZAV_BUILD_DATA_DIR}")
set(CMAKE_INSTALL_RPATH "$ORIGIN/${_zav_libs_from_program};$ORIGIN")

# The application's id: the name of its desktop entry, icon and metadata.
set(ZAV_APP_ID com.orx.Zavora)

# Everything an installation lays down, built by scripts/package.sh without
# the tests.
add_custom_target(zav_installed)
