# Puts the Windows programs, the DLLs they need, the licences and the
# read-me in a zip file that is the same bytes whenever it is made from the
# same files (write_zip.py: every entry dated EPOCH, in sorted order), the
# programs and DLLs stripped of their symbols and debugging sections (which
# name the build folder). The texts get CR LF line ends, the read-me also a UTF-8
# byte order mark, so that Notepad shows them right.
#   cmake -DMANIFEST=... -DLICENSE=... -DREADME=... -DVERSION=... -DEPOCH=...
#         -DSTRIP=... -DZIP=... -P make_zip.cmake
# MANIFEST has one "source<TAB>place in the zip" line per file; EPOCH is the
# date in seconds since 1970-01-01 UTC.
cmake_minimum_required(VERSION 3.25)
get_filename_component(folder "${ZIP}" NAME_WLE)
get_filename_component(work "${ZIP}.d" ABSOLUTE)
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}/${folder}")

function(windows_text source destination prefix)
  file(READ "${source}" text)
  string(REPLACE "@VERSION@" "${VERSION}" text "${text}")
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE "${destination}" "${prefix}${text}")
endfunction()

# The UTF-8 byte order mark.
string(ASCII 239 187 191 bom)
windows_text("${README}" "${work}/${folder}/README.txt" "${bom}")
windows_text("${LICENSE}" "${work}/${folder}/LICENSE.txt" "")

# strip writes the time into a program's or DLL's header unless
# SOURCE_DATE_EPOCH names one.
set(ENV{SOURCE_DATE_EPOCH} "${EPOCH}")
find_program(PYTHON3 python3 REQUIRED)

include(${CMAKE_CURRENT_LIST_DIR}/zip_list.cmake)
file(READ "${MANIFEST}" list)
sloper_zip_list("${list}" sources places)
foreach(source place IN ZIP_LISTS sources places)
  get_filename_component(dir "${work}/${folder}/${place}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  if(place MATCHES "\\.txt$")
    windows_text("${source}" "${work}/${folder}/${place}" "")
  elseif(place MATCHES "\\.(dll|exe)$" AND STRIP)
    execute_process(COMMAND ${STRIP} --strip-unneeded -o "${work}/${folder}/${place}" "${source}"
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "Could not strip ${source}")
    endif()
  else()
    file(COPY_FILE "${source}" "${work}/${folder}/${place}")
  endif()
endforeach()

file(REMOVE "${ZIP}")
execute_process(COMMAND ${PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/write_zip.py "${ZIP}" "${work}/${folder}" "${EPOCH}"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Could not make ${ZIP}")
endif()
file(REMOVE_RECURSE "${work}")
