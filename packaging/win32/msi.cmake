# The installer sloper-<version>-windows-x86_64.msi, made with Debian's
# wixl from the files of the download: both programs and what the window
# program needs under Program Files\sloper, a Start-menu entry for the
# window program with its icon, and an entry among the installed programs
# with the version. Made with every build that has the window program
# (target windows_msi).
find_program(SLOPER_WIXL wixl)
if(NOT SLOPER_WIXL)
  message(STATUS "wixl not found: no installer (target windows_msi)")
  if(SLOPER_BUILD_TESTS)
    sloper_tests_left_out(package.windows_msi "wixl not found" MISSING)
  endif()
  return()
endif()

set(SLOPER_MSI ${PROJECT_BINARY_DIR}/${SLOPER_ZIP_NAME}.msi)
# The upgrade code names the product across versions: never change it.
set(_upgrade_code 6B0C2A7E-3F1D-4C58-9A2E-5D7B1E0F4A93)

# One component per file; a file's place in the download is its place
# under the install folder.
set(_components "")
set(_refs "")
set(_folders "")
set(_index 0)
# The licence and the read-me, which make_zip.cmake writes into the download.
include(zip_list.cmake)
sloper_zip_list("${_files}LICENSE\tLICENSE.txt\nREADME\tREADME.txt\n" _sources _places)
foreach(source place IN ZIP_LISTS _sources _places)
  math(EXPR _index "${_index} + 1")
  get_filename_component(dir "${place}" DIRECTORY)
  get_filename_component(name "${place}" NAME)
  string(MAKE_C_IDENTIFIER "dir_${dir}" dir_id)
  if(dir STREQUAL "")
    set(dir_id INSTALLDIR)
  endif()
  string(MAKE_C_IDENTIFIER "${place}" file_id)
  set(file_id "f${_index}_${file_id}")
  string(APPEND _folders_${dir_id}
    "<Component Id=\"c${_index}\" Guid=\"*\" Win64=\"yes\"><File Id=\"${file_id}\" Name=\"${name}\" Source=\"$(var.ZipFolder)/${place}\" KeyPath=\"yes\"/></Component>\n")
  string(APPEND _refs "<ComponentRef Id=\"c${_index}\"/>\n")
  list(APPEND _dirs_used "${dir}")
endforeach()
list(REMOVE_DUPLICATES _dirs_used)

# The folder tree under INSTALLDIR, one level per path part.
function(sloper_msi_folder path out)
  if(path STREQUAL "")
    set(id INSTALLDIR)
  else()
    string(MAKE_C_IDENTIFIER "dir_${path}" id)
  endif()
  set(text "${_folders_${id}}")
  foreach(child IN LISTS _dirs_used)
    get_filename_component(parent "${child}" DIRECTORY)
    if(NOT child STREQUAL "" AND parent STREQUAL path)
      get_filename_component(child_name "${child}" NAME)
      string(MAKE_C_IDENTIFIER "dir_${child}" child_id)
      sloper_msi_folder("${child}" inner)
      string(APPEND text "<Directory Id=\"${child_id}\" Name=\"${child_name}\">\n${inner}</Directory>\n")
    endif()
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
# Parent folders that hold no file of their own (licenses/ above licenses/Qt/).
foreach(dir IN LISTS _dirs_used)
  get_filename_component(parent "${dir}" DIRECTORY)
  while(NOT parent STREQUAL "")
    list(APPEND _dirs_used "${parent}")
    get_filename_component(parent "${parent}" DIRECTORY)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES _dirs_used)
sloper_msi_folder("" _tree)

set(SLOPER_MSI_FILES "${_tree}")
set(SLOPER_MSI_REFS "${_refs}")
set(SLOPER_MSI_UPGRADE_CODE ${_upgrade_code})
# The product code names one version: made from the upgrade code and the
# version, not anew with each build, so that the installer is the same from
# any build of one version.
string(UUID SLOPER_MSI_PRODUCT_CODE NAMESPACE ${_upgrade_code} NAME ${PROJECT_VERSION} TYPE SHA1 UPPER)
# What an older Windows shows instead of installing (Windows 10 has build
# 10240). In English: wixl leaves a Cyrillic text of the table empty.
set(SLOPER_MSI_NEEDS_WINDOWS_10 "sloper needs Windows 10 or later.")
set(SLOPER_MSI_ICON sloperwin.ico)
configure_file(sloper.wxs.in ${CMAKE_CURRENT_BINARY_DIR}/sloper.wxs @ONLY)

# wixl takes the files as they are: the licence and read-me as the
# download has them (CR LF, byte order mark) come from the unpacked zip.
set(_unpacked ${CMAKE_CURRENT_BINARY_DIR}/msi-files)
# wixl reads its files by paths relative to the folder it runs in.
add_custom_command(OUTPUT ${SLOPER_MSI}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${_unpacked}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_unpacked}
  COMMAND ${CMAKE_COMMAND} -E chdir ${_unpacked} ${CMAKE_COMMAND} -E tar xf ${SLOPER_ZIP}
  COMMAND ${CMAKE_COMMAND} -E copy ${SLOPERWIN_ICO} ${_unpacked}/sloperwin.ico
  COMMAND ${CMAKE_COMMAND} -E chdir ${_unpacked} ${SLOPER_WIXL} --arch x64
    -D ZipFolder=${SLOPER_ZIP_NAME} -o ${SLOPER_MSI} ${CMAKE_CURRENT_BINARY_DIR}/sloper.wxs
  DEPENDS ${SLOPER_ZIP} ${CMAKE_CURRENT_BINARY_DIR}/sloper.wxs ${SLOPERWIN_ICO}
  COMMENT "Making ${SLOPER_ZIP_NAME}.msi" VERBATIM)
add_custom_target(windows_msi ALL DEPENDS ${SLOPER_MSI})
add_dependencies(windows_msi windows_zip sloperwin)

if(SLOPER_BUILD_TESTS AND NOT _wine_display)
  sloper_tests_left_out(package.windows_msi "Xvfb, xdotool, xwd or python3 not found" MISSING)
elseif(SLOPER_BUILD_TESTS)
  add_test(NAME package.windows_msi
    COMMAND sh ${PROJECT_SOURCE_DIR}/packaging/tests/check_windows_msi.sh ${SLOPER_MSI}
      ${SLOPER_WINE} ${SLOPER_WINESERVER} ${PROJECT_SOURCE_DIR}/window/testkit/end_to_end.py
      ${SLOPER_APP_NAME})
  set_tests_properties(package.windows_msi PROPERTIES LABELS "package;display" TIMEOUT 600)
endif()
