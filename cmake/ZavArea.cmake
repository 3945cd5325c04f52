# One shared library per source folder, so that the program and every test
# executable load one copy instead of each carrying its own. An area without
# sources yet is an interface library, so that dependents can already name it.
set(ZAV_PCH_HEADERS
  <QString> <QStringList> <QVariant> <QList> <QHash> <QMap> <QDate> <QDateTime>
  <vector> <string> <memory> <optional> <functional>)

# One precompiled header for every library and one for every test program,
# instead of one per target: each is over 100 MB and takes a compiler run.
add_library(zav_pch OBJECT ${CMAKE_CURRENT_LIST_DIR}/pch.cpp)
target_link_libraries(zav_pch PRIVATE Qt6::Core)
target_precompile_headers(zav_pch PRIVATE ${ZAV_PCH_HEADERS})

function(zav_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# zav_area(<target> [DEPS <targets...>])
function(zav_area target)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  # The program's own areas (not the platform beneath them), for the test
  # that holds every area's exported routines to the level table.
  get_filename_component(_parent ${CMAKE_CURRENT_SOURCE_DIR} DIRECTORY)
  if(_parent STREQUAL PROJECT_SOURCE_DIR)
    set_property(GLOBAL APPEND PROPERTY ZAV_AREA_FOLDERS ${CMAKE_CURRENT_SOURCE_DIR})
    set_property(GLOBAL APPEND PROPERTY ZAV_AREA_TARGETS ${target})
  endif()
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(_src)
    add_library(${target} SHARED ${_src})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${A_DEPS})
    zav_warnings(${target})
    target_precompile_headers(${target} REUSE_FROM zav_pch)
    # Compiled a few sources at a time, as the test programs are: the Qt
    # headers are then read once per batch, which cut the libraries' compile
    # time by more than half. Names in a source's anonymous namespace must
    # therefore not clash with those of its folder's other sources.
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    install(TARGETS ${target} LIBRARY DESTINATION ${ZAV_INSTALL_LIBDIR})
    add_dependencies(zav_installed ${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${A_DEPS})
  endif()
endfunction()

# zav_test(<name> SOURCES ... DEPS ...): one GoogleTest program, its cases
# listed to ctest one by one.
function(zav_test name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE zav_testsupport ${A_DEPS})
  zav_warnings(${name})
  target_precompile_headers(${name} REUSE_FROM zav_test_pch)
  # A test program is compiled as a few large files rather than one per
  # source: the Qt and GoogleTest headers are then read a few times, not once
  # per source, which was over half the build. Helpers in a test file's
  # anonymous namespace must therefore not clash with those of its siblings.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 120)
endfunction()
