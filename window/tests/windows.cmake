# The window's tests in a Windows build, under Wine on a virtual X display
# with Qt's windows platform: at 96 DPI under English settings (the full
# stop) and at 192 DPI under Russian ones (the comma). At each, the whole
# program through Qt's test events, the window as painted kept as
# sloperwin-windows-<scale>x.png; then the built sloperwin.exe driven
# through X as a user would, its screen compared control by control with
# that painting and kept as sloperwin-wine-<dpi>dpi.png. Included from the
# tests' CMakeLists.txt.

find_program(SLOPERWIN_XVFB_RUN xvfb-run REQUIRED)
find_program(SLOPERWIN_XDOTOOL xdotool REQUIRED)
find_program(SLOPERWIN_XWD xwd REQUIRED)
find_program(SLOPERWIN_PYTHON3 python3 REQUIRED)

add_executable(sloperwin_platform_tests qt_test_support.cpp ui_test_main.cpp platform_test.cpp)
target_link_libraries(sloperwin_platform_tests PRIVATE sloperwin_core Qt6::Test GTest::gtest)
target_compile_definitions(sloperwin_platform_tests PRIVATE SLOPERWIN_RENDERED_DRAWING)

set(_display sh ${CMAKE_CURRENT_SOURCE_DIR}/wine_display.sh)
set(_wine_env "WINEPATH=Z:${SLOPER_WINDOWS_RUNTIME_DIR};SLOPER_WINESERVER=${SLOPER_WINESERVER}")
foreach(setting "96;1;en_US.UTF-8;." "192;2;ru_RU.UTF-8;,")
  list(GET setting 0 dpi)
  list(GET setting 1 scale)
  list(GET setting 2 locale)
  list(GET setting 3 separator)
  set(prefix ${CMAKE_BINARY_DIR}/wine-prefix-${dpi}dpi)
  add_test(NAME sloperwin.windows.platform_${dpi}dpi
    COMMAND ${_display} ${prefix} ${SLOPER_WINE} $<TARGET_FILE:sloperwin_platform_tests>)
  set_tests_properties(sloperwin.windows.platform_${dpi}dpi PROPERTIES
    LABELS "ui;display" TIMEOUT 180 RESOURCE_LOCK wine-${dpi}dpi
    FIXTURES_SETUP sloperwin-painted-${dpi}dpi
    ENVIRONMENT "${_wine_env};QT_QPA_PLATFORM=windows;LC_ALL=${locale};SLOPERWIN_TEST_EXPECTED_SCALE=${scale};SLOPERWIN_TEST_EXPECTED_SEPARATOR=${separator}")

  add_test(NAME sloperwin.windows.program_${dpi}dpi
    COMMAND ${_display} ${prefix} ${SLOPERWIN_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/wine_program_test.py
      --reference ${CMAKE_CURRENT_BINARY_DIR}/sloperwin-windows-${scale}x.ppm --scale ${scale}
      --shot ${CMAKE_CURRENT_BINARY_DIR}/sloperwin-wine-${dpi}dpi.png
      ${SLOPER_WINE} $<TARGET_FILE:sloperwin>)
  set_tests_properties(sloperwin.windows.program_${dpi}dpi PROPERTIES
    LABELS "ui;display" TIMEOUT 180 RESOURCE_LOCK wine-${dpi}dpi
    FIXTURES_REQUIRED sloperwin-painted-${dpi}dpi
    ENVIRONMENT "${_wine_env};LC_ALL=${locale}")
endforeach()

# What Windows reads from the program file: subsystem, icon, version, manifest.
find_program(SLOPERWIN_WRESTOOL wrestool REQUIRED)
add_test(NAME sloperwin.windows.resources
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/check_windows_resources.sh $<TARGET_FILE:sloperwin>
    ${PROJECT_VERSION} ${CMAKE_OBJDUMP})
set_tests_properties(sloperwin.windows.resources PROPERTIES LABELS unit)
