# The window program on the display servers of today's Linux desktops:
# read through AT-SPI as a screen reader does, at twice the scale on X, and
# under a headless Wayland compositor, natively and through XWayland.
# Included from the tests' CMakeLists.txt; the packages come from
# tools/install-deps.sh.

find_program(SLOPERWIN_WESTON weston)

if(sloperwin_xvfb)
  # At twice the scale on X: twice the size in device pixels, a sharp
  # drawing; sloperwin-xcb-2x.png stays in the build folder to be looked at.
  sloperwin_display_test(sloperwin.ui.x11_scale2 FEATURES hidpi
    ENVIRONMENT QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=2 SLOPERWIN_TEST_EXPECTED_SCALE=2 LC_ALL=C.UTF-8
    COMMAND ${sloperwin_xvfb} $<TARGET_FILE:sloperwin_platform_tests>)

  # The tree of accessible objects through AT-SPI, on a private D-Bus
  # session that starts the accessibility bus on demand.
  if(SLOPERWIN_DBUS_RUN_SESSION AND SLOPERWIN_PYTHON3 AND SLOPERWIN_XDOTOOL)
    sloperwin_display_test(sloperwin.ui.a11y SESSION_BUS FEATURES a11y
      COMMAND ${SLOPERWIN_DBUS_RUN_SESSION} -- ${sloperwin_xvfb}
        ${SLOPERWIN_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/a11y_test.py $<TARGET_FILE:sloperwin>)
  else()
    sloper_tests_left_out(sloperwin.ui.a11y "dbus-run-session, python3 or xdotool not found" MISSING)
  endif()
endif()

if(SLOPERWIN_WESTON AND SLOPERWIN_PYTHON3)
  # A headless compositor of the test's own (window/testkit/weston.py).
  set(sloperwin_weston ${SLOPERWIN_PYTHON3} ${PROJECT_SOURCE_DIR}/window/testkit/weston.py)
  # Natively, with Qt's Wayland plugin, at scale 1 and on an output of scale 2.
  # The headless compositor has no input device, and the plugin's input
  # method support fails on input that came through none (events made by
  # the test): QT_IM_MODULE names no input method, which leaves it out.
  foreach(scale 1 2)
    sloperwin_display_test(sloperwin.ui.wayland_scale${scale} FEATURES wayland
      ENVIRONMENT QT_QPA_PLATFORM=wayland QT_IM_MODULE=none SLOPERWIN_TEST_EXPECTED_SCALE=${scale} LC_ALL=C.UTF-8
      COMMAND ${sloperwin_weston} --scale=${scale} $<TARGET_FILE:sloperwin_platform_tests>)
    # Alone, not beside the other tests: Qt's Wayland client can hang as
    # the program ends, in a race that a busy machine widens
    # (docs/qt-wayland-exit-hang/README.md); the tests' own load is no
    # reason for it to show.
    set_tests_properties(sloperwin.ui.wayland_scale${scale} PROPERTIES RUN_SERIAL TRUE)
  endforeach()
  # The built program, natively and through XWayland, driven through AT-SPI
  # (the headless compositor has no input device, on which XWayland's
  # emulated input fails).
  if(SLOPERWIN_DBUS_RUN_SESSION AND SLOPERWIN_PYTHON3)
    foreach(platform wayland xcb)
      set(xwayland "")
      if(platform STREQUAL "xcb")
        set(xwayland --xwayland)
      endif()
      sloperwin_display_test(sloperwin.ui.wayland_program_${platform} SESSION_BUS FEATURES wayland a11y
        ENVIRONMENT QT_QPA_PLATFORM=${platform} QT_IM_MODULE=none
        COMMAND ${sloperwin_weston} ${xwayland} ${SLOPERWIN_DBUS_RUN_SESSION} --
          ${SLOPERWIN_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/a11y_test.py --no-keyboard
          $<TARGET_FILE:sloperwin>)
      set_tests_properties(sloperwin.ui.wayland_program_${platform} PROPERTIES RUN_SERIAL TRUE)
    endforeach()
  else()
    sloper_tests_left_out("sloperwin.ui.wayland_program_wayland, sloperwin.ui.wayland_program_xcb"
      "dbus-run-session or python3 not found" MISSING)
  endif()
else()
  sloper_tests_left_out("sloperwin.ui.wayland_scale1, sloperwin.ui.wayland_scale2, sloperwin.ui.wayland_program_*"
    "weston or python3 not found" MISSING)
endif()
