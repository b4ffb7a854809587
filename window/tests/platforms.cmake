# The window program on the display servers of today's Linux desktops:
# read through AT-SPI as a screen reader does, at twice the scale on X, and
# under a headless Wayland compositor, natively and through XWayland.
# Included from the tests' CMakeLists.txt; the packages come from
# tools/install-deps.sh.

find_program(SLOPERWIN_WESTON weston)

# The Wayland integration's start (wayland_buffers.h). Off Wayland it loads
# nothing: on Qt's offscreen platform, without a display server.
add_executable(sloperwin_wayland_tests wayland_buffers_test.cpp)
# Qt's platform integration, which the tests ask what it offers; from Qt 6.9
# on its private target is a package of its own.
if(NOT TARGET Qt6::GuiPrivate)
  find_package(Qt6 REQUIRED COMPONENTS GuiPrivate)
endif()
target_link_libraries(sloperwin_wayland_tests PRIVATE sloper::window_testkit Qt6::GuiPrivate)
sloperwin_wayland_module_beside(sloperwin_wayland_tests)
add_test(NAME sloperwin.ui.wayland_start_offscreen
  COMMAND sloperwin_wayland_tests --gtest_filter=WaylandBuffersOffscreen.*)
set_tests_properties(sloperwin.ui.wayland_start_offscreen PROPERTIES
  LABELS ui ENVIRONMENT "${sloperwin_lsan};QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")

# The module itself, loaded from its file (without a display server).
if(TARGET sloperwin_wayland_buffers)
  # The same module as a build of another version of the program makes it,
  # which refuses to register for this one.
  sloperwin_add_wayland_module(sloperwin_wayland_buffers_other_version
    OUTPUT_NAME sloperwin-wayland-buffers-other-version VERSION ${PROJECT_VERSION}.1)
  add_executable(sloperwin_wayland_module_tests wayland_buffers_module_test.cpp)
  add_dependencies(sloperwin_wayland_module_tests sloperwin_wayland_buffers_other_version)
  target_include_directories(sloperwin_wayland_module_tests PRIVATE
    ${PROJECT_SOURCE_DIR}/window/include ${PROJECT_SOURCE_DIR}/window/src)
  target_compile_definitions(sloperwin_wayland_module_tests PRIVATE SLOPER_VERSION="${PROJECT_VERSION}"
    SLOPERWIN_TEST_WAYLAND_MODULE="$<TARGET_FILE:sloperwin_wayland_buffers>"
    SLOPERWIN_TEST_OTHER_VERSION_MODULE="$<TARGET_FILE:sloperwin_wayland_buffers_other_version>"
    SLOPERWIN_TEST_INSTALLED_MODULE="${sloperwin_wayland_module_installed}")
  target_link_libraries(sloperwin_wayland_module_tests PRIVATE sloperwin_core Qt6::WaylandClientPrivate
    GTest::gtest_main sloper::options ${CMAKE_DL_LIBS})
  sloperwin_wayland_module_beside(sloperwin_wayland_module_tests)
  gtest_discover_tests(sloperwin_wayland_module_tests PROPERTIES LABELS unit ENVIRONMENT "${sloperwin_lsan}")
endif()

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
  endforeach()
  # The start without OpenGL (wayland_buffers.h) at scale 1 and 2, and with
  # Qt's EGL integration named in the environment, as a user may name it.
  if(SLOPERWIN_WAYLAND_BUFFERS)
    foreach(scale 1 2)
      sloperwin_display_test(sloperwin.ui.wayland_start_scale${scale} FEATURES wayland
        ENVIRONMENT QT_QPA_PLATFORM=wayland QT_IM_MODULE=none LC_ALL=C.UTF-8
        COMMAND ${sloperwin_weston} --scale=${scale} $<TARGET_FILE:sloperwin_wayland_tests>
          --gtest_filter=WaylandBuffers.*)
    endforeach()
    sloperwin_display_test(sloperwin.ui.wayland_start_user_egl FEATURES wayland
      ENVIRONMENT QT_QPA_PLATFORM=wayland QT_IM_MODULE=none LC_ALL=C.UTF-8
        QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=wayland-egl SLOPERWIN_TEST_USER_INTEGRATION=wayland-egl
      COMMAND ${sloperwin_weston} $<TARGET_FILE:sloperwin_wayland_tests> --gtest_filter=WaylandBuffers.*)
    # EGL without a driver (glvnd finds no vendor library).
    sloperwin_display_test(sloperwin.ui.wayland_start_no_opengl FEATURES wayland
      ENVIRONMENT QT_QPA_PLATFORM=wayland QT_IM_MODULE=none LC_ALL=C.UTF-8
        __EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json SLOPERWIN_TEST_NO_OPENGL=1
      COMMAND ${sloperwin_weston} $<TARGET_FILE:sloperwin_wayland_tests> --gtest_filter=WaylandBuffers.*)
  else()
    sloper_tests_left_out("sloperwin.ui.wayland_start_*"
      "the window starts with Qt's default integration: Qt's private Wayland client headers (qt6-wayland-private-dev) not found")
  endif()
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
    endforeach()
  else()
    sloper_tests_left_out("sloperwin.ui.wayland_program_wayland, sloperwin.ui.wayland_program_xcb"
      "dbus-run-session or python3 not found" MISSING)
  endif()
else()
  sloper_tests_left_out("sloperwin.ui.wayland_scale1, sloperwin.ui.wayland_scale2, sloperwin.ui.wayland_start_*, sloperwin.ui.wayland_program_*"
    "weston or python3 not found" MISSING)
endif()
