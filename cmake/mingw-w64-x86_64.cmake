# Cross-building for 64-bit Windows with Debian's MinGW-w64 compilers
# (package g++-mingw-w64-x86-64). Test programs run on the build machine
# under Wine (package wine64); without Wine the build has no tests, and
# configure says so.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_sloper_triple x86_64-w64-mingw32)
# The posix thread model, which has std::mutex (GoogleTest needs it); the
# programs link its winpthread library statically like the rest.
find_program(CMAKE_CXX_COMPILER NAMES ${_sloper_triple}-g++-posix ${_sloper_triple}-g++ REQUIRED)
find_program(CMAKE_C_COMPILER NAMES ${_sloper_triple}-gcc-posix ${_sloper_triple}-gcc)
find_program(CMAKE_RC_COMPILER NAMES ${_sloper_triple}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${_sloper_triple})
# The window program links a Qt built for Windows, whose prefix
# tools/qt-windows.sh prints (SLOPER_WINDOWS_QT); its moc, rcc and uic are
# the build machine's, of the same version.
set(SLOPER_WINDOWS_QT "" CACHE PATH "Qt 6 built for Windows (tools/qt-windows.sh); empty: none")
if(SLOPER_WINDOWS_QT)
  list(APPEND CMAKE_FIND_ROOT_PATH ${SLOPER_WINDOWS_QT})
  set(QT_HOST_PATH /usr)
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs run under Wine, in a prefix of their own inside the build
# tree (cmake/WineTests.cmake prepares it), quiet, and without offering to
# install Wine's .NET and HTML engines.
find_program(SLOPER_WINE NAMES wine64 wine PATHS /usr/lib/wine)
# Wine's own settings, as the scripts that start Wine take them.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/wine-env.sh SLOPER_WINE_ENVIRONMENT REGEX "^WINE[A-Z]*=")
if(SLOPER_WINE AND NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  set(SLOPER_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
  # Programs that link Qt find its DLLs and the C++ run-time DLLs in one
  # folder of the build (window/win32/CMakeLists.txt fills it).
  set(SLOPER_WINDOWS_RUNTIME_DIR ${CMAKE_BINARY_DIR}/qt-runtime/bin)
  set(CMAKE_CROSSCOMPILING_EMULATOR
      env WINEPREFIX=${SLOPER_WINE_PREFIX} ${SLOPER_WINE_ENVIRONMENT}
      WINEPATH=Z:${SLOPER_WINDOWS_RUNTIME_DIR} ${SLOPER_WINE})
endif()
