# Puts the Windows program, the licence and the read-me in a zip file. The
# texts get CR LF line ends, the read-me also a UTF-8 byte order mark, so
# that Notepad shows them right.
#   cmake -DPROGRAM=... -DLICENSE=... -DREADME=... -DVERSION=... -DZIP=... -P make_zip.cmake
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
file(COPY "${PROGRAM}" DESTINATION "${work}/${folder}")

file(REMOVE "${ZIP}")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf "${ZIP}" --format=zip "${folder}"
  WORKING_DIRECTORY "${work}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Could not make ${ZIP}")
endif()
file(REMOVE_RECURSE "${work}")
