# Running the tests of a Windows cross build under Wine (the emulator that
# cmake/mingw-w64-x86_64.cmake sets, with its prefix SLOPER_WINE_PREFIX).
#
# Wine makes its prefix on its first start, which takes half a minute or
# so: that is done once here, while configuring. A later first start after
# a pause still takes a few seconds for Wine's server and services, close
# to the five that listing a test program's tests may take. So the test
# programs are listed when ctest runs, not while the build keeps the
# machine busy, and ctest first starts Wine's server and services apart
# from any test (cmake/wine-start.sh).

find_program(SLOPER_WINESERVER NAMES wineserver PATHS /usr/lib/wine REQUIRED)

# The prefix is Windows 10, the oldest Windows that Qt 6 runs on, and gets
# Wine's Tahoma (cmake/wine-prefix.sh), so that the window is drawn in a
# face that Windows has, not in a serif stand-in, and client-area animations
# off, against Wine's entry field frame of corners only (there). A prefix of
# other settings (an older build's) is made anew.
set(_sloper_wine_stamp "windows=win10\nfonts=tahoma\nanimations=off\n")
set(_sloper_stamp_file ${SLOPER_WINE_PREFIX}/sloper-prefix.txt)
set(_sloper_stamp "")
if(EXISTS ${_sloper_stamp_file})
  file(READ ${_sloper_stamp_file} _sloper_stamp)
endif()
if(NOT _sloper_stamp STREQUAL _sloper_wine_stamp)
  message(STATUS "Preparing the Wine prefix ${SLOPER_WINE_PREFIX}")
  file(REMOVE_RECURSE ${SLOPER_WINE_PREFIX})
  execute_process(COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/wine-prefix.sh ${SLOPER_WINE_PREFIX} ${SLOPER_WINE}
                    ${SLOPER_WINESERVER} win10
                  INPUT_FILE /dev/null RESULT_VARIABLE _failed)
  if(_failed)
    message(FATAL_ERROR "The Wine prefix ${SLOPER_WINE_PREFIX} could not be made (cmake/wine-prefix.sh)")
  endif()
endif()

set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

set(_sloper_wine_start ${CMAKE_BINARY_DIR}/wine-start.cmake)
set(_sloper_start_command sh ${CMAKE_CURRENT_LIST_DIR}/wine-start.sh ${SLOPER_WINE_PREFIX}
    ${SLOPER_WINESERVER} ${CMAKE_CROSSCOMPILING_EMULATOR})
string(REPLACE ";" "\" \"" _sloper_start_command "${_sloper_start_command}")
file(WRITE ${_sloper_wine_start}
  "# Starts Wine before the test programs are listed (cmake/WineTests.cmake).\n"
  "execute_process(COMMAND \"${_sloper_start_command}\")\n")
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES ${_sloper_wine_start})

# Prefixes for the window's tests on a virtual X display, one for each
# display resolution (LogPixels): 96 DPI (100 %), 120 and 144 DPI (125 and
# 150 %, as most laptops run) and 192 DPI (200 %). Made from the first
# prefix; tests that use one hold its lock.
if(SLOPER_BUILD_WINDOW)
  foreach(dpi 96 120 144 192)
    set(_prefix ${CMAKE_BINARY_DIR}/wine-prefix-${dpi}dpi)
    set(_stamp "")
    if(EXISTS ${_prefix}/sloper-prefix.txt)
      file(READ ${_prefix}/sloper-prefix.txt _stamp)
    endif()
    if(NOT _stamp STREQUAL "${_sloper_wine_stamp}dpi=${dpi}\n")
      message(STATUS "Preparing the Wine prefix ${_prefix}")
      file(REMOVE_RECURSE ${_prefix})
      file(COPY ${SLOPER_WINE_PREFIX}/ DESTINATION ${_prefix})
      foreach(key "HKCU\\Control Panel\\Desktop"
                  "HKLM\\System\\CurrentControlSet\\Hardware Profiles\\Current\\Software\\Fonts")
        execute_process(COMMAND env WINEPREFIX=${_prefix} ${SLOPER_WINE_ENVIRONMENT} ${SLOPER_WINE}
                          reg add ${key} /v LogPixels /t REG_DWORD /d ${dpi} /f
                        INPUT_FILE /dev/null OUTPUT_QUIET ERROR_QUIET)
      endforeach()
      execute_process(COMMAND env WINEPREFIX=${_prefix} ${SLOPER_WINESERVER} -w)
      file(APPEND ${_prefix}/sloper-prefix.txt "dpi=${dpi}\n")
    endif()
  endforeach()
endif()
