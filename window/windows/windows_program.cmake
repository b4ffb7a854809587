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

# The DLLs that Qt's programs need, in one folder (linked, not copied):
# Qt's own, the C++ run-time's, and Qt's plugins beside them, where Qt looks
# for them from its Core DLL. The tests under Wine find them through
# WINEPATH (cmake/mingw-w64-x86_64.cmake); the Windows download copies them
# (packaging/windows/).
# The lists serve the download too (packaging/windows/), hence in the cache.
set(SLOPERWIN_QT_DLLS Qt6Core Qt6Gui Qt6Widgets CACHE INTERNAL "")
set(SLOPERWIN_QT_PLUGINS platforms/qwindows styles/qwindowsvistastyle CACHE INTERNAL "")
set(SLOPERWIN_RUNTIME_DLLS libstdc++-6 libgcc_s_seh-1 libwinpthread-1)
set(_runtime ${CMAKE_BINARY_DIR}/qt-runtime)
file(MAKE_DIRECTORY ${_runtime}/bin)
file(CREATE_LINK ${QT6_INSTALL_PREFIX}/plugins ${_runtime}/plugins SYMBOLIC)
foreach(dll ${SLOPERWIN_QT_DLLS} Qt6Test)
  file(CREATE_LINK ${QT6_INSTALL_PREFIX}/bin/${dll}.dll ${_runtime}/bin/${dll}.dll SYMBOLIC)
endforeach()
set(_paths)
foreach(dll ${SLOPERWIN_RUNTIME_DLLS})
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}.dll
                  OUTPUT_VARIABLE _path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${_path}" OR NOT EXISTS "${_path}")
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} knows no ${dll}.dll")
  endif()
  list(APPEND _paths ${_path})
  file(CREATE_LINK ${_path} ${_runtime}/bin/${dll}.dll SYMBOLIC)
endforeach()
set(SLOPERWIN_RUNTIME_DLL_PATHS ${_paths} CACHE INTERNAL "")
set(SLOPERWIN_ICO ${SLOPERWIN_ICO} CACHE INTERNAL "")
