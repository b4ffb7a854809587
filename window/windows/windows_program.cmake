# sloperwin.exe: a program of the graphical subsystem (no console window),
# with the icon, version information and manifest as resources. Included
# from window/CMakeLists.txt in Windows builds.

# The icon, from the PNG renderings of 16 to 256 pixels (icoutils).
find_program(SLOPERWIN_ICOTOOL icotool REQUIRED)
set(_icon_dir ${CMAKE_CURRENT_SOURCE_DIR}/resources/icon)
set(SLOPERWIN_ICO ${CMAKE_CURRENT_BINARY_DIR}/sloperwin.ico)
set(_icon_pngs)
foreach(size 16 24 32 48 128)
  list(APPEND _icon_pngs ${_icon_dir}/sloperwin-${size}.png)
endforeach()
add_custom_command(OUTPUT ${SLOPERWIN_ICO}
  # The 256-pixel image is kept as PNG inside the icon, as Windows does.
  COMMAND ${SLOPERWIN_ICOTOOL} --create --output=${SLOPERWIN_ICO} ${_icon_pngs}
    --raw=${_icon_dir}/sloperwin-256.png
  DEPENDS ${_icon_pngs} ${_icon_dir}/sloperwin-256.png
  COMMENT "Making sloperwin.ico" VERBATIM)

set(SLOPER_FILE_VERSION ${PROJECT_VERSION}.0)
set(SLOPERWIN_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/sloperwin.manifest)
configure_file(windows/sloperwin.manifest ${SLOPERWIN_MANIFEST} @ONLY)
configure_file(windows/sloperwin.rc.in ${CMAKE_CURRENT_BINARY_DIR}/sloperwin.rc @ONLY)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/sloperwin.rc PROPERTIES
  OBJECT_DEPENDS "${SLOPERWIN_ICO};${SLOPERWIN_MANIFEST}")
target_sources(sloperwin PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/sloperwin.rc)
set_target_properties(sloperwin PROPERTIES WIN32_EXECUTABLE ON)
