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

# Test programs run under Wine, in a prefix of their own inside the build
# tree (cmake/WineTests.cmake prepares it), quiet, and without offering to
# install Wine's .NET and HTML engines.
find_program(SLOPER_WINE NAMES wine64 wine PATHS /usr/lib/wine)
if(SLOPER_WINE AND NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  set(SLOPER_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
  set(CMAKE_CROSSCOMPILING_EMULATOR
      env WINEPREFIX=${SLOPER_WINE_PREFIX} WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
      ${SLOPER_WINE})
endif()
