# Cross-building for 64-bit Windows with Debian's MinGW-w64 compilers
# (package g++-mingw-w64-x86-64). Test programs run on the build machine
# under Wine (package wine64) when that is installed.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_sloper_triple x86_64-w64-mingw32)
# The posix thread model, which has std::mutex (GoogleTest needs it); the
# programs link its winpthread library statically like the rest.
find_program(CMAKE_CXX_COMPILER NAMES ${_sloper_triple}-g++-posix ${_sloper_triple}-g++ REQUIRED)
find_program(CMAKE_C_COMPILER NAMES ${_sloper_triple}-gcc-posix ${_sloper_triple}-gcc)
find_program(CMAKE_RC_COMPILER NAMES ${_sloper_triple}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${_sloper_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Wine runs the tests in a prefix of its own inside the build tree, quiet,
# and without offering to install its .NET and HTML engines.
find_program(SLOPER_WINE NAMES wine64 wine PATHS /usr/lib/wine)
find_program(SLOPER_WINESERVER NAMES wineserver PATHS /usr/lib/wine)
if(SLOPER_WINE AND NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  set(SLOPER_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
  set(CMAKE_CROSSCOMPILING_EMULATOR
      env WINEPREFIX=${SLOPER_WINE_PREFIX} WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
      ${SLOPER_WINE})
  # Test programs are asked for their tests when ctest runs, not while
  # the build keeps the machine busy: Wine's first start in a while takes
  # a second or two of the five that listing may take.
  set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
  # Wine makes its prefix on the first start, which takes half a minute or
  # so. Doing it once here keeps that out of test discovery and test runs.
  if(NOT CMAKE_IN_TRY_COMPILE AND NOT EXISTS ${SLOPER_WINE_PREFIX}/system.reg)
    message(STATUS "Preparing the Wine prefix ${SLOPER_WINE_PREFIX}")
    execute_process(COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} wineboot --init
                    INPUT_FILE /dev/null OUTPUT_QUIET ERROR_QUIET)
    if(SLOPER_WINESERVER)
      execute_process(COMMAND env WINEPREFIX=${SLOPER_WINE_PREFIX} ${SLOPER_WINESERVER} -w)
    endif()
  endif()
endif()
