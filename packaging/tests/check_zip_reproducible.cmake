# Makes the Windows download again, from copies of its files dated now and
# with another umask, and fails unless it is the same bytes as ZIP.
# Takes the arguments of make_zip.cmake, MAKE_ZIP naming that script.
cmake_minimum_required(VERSION 3.25)
get_filename_component(name "${ZIP}" NAME)
set(scratch "${ZIP}.again")
file(REMOVE_RECURSE "${scratch}")
file(MAKE_DIRECTORY "${scratch}/files")
get_filename_component(packaging "${MAKE_ZIP}" DIRECTORY)
include(${packaging}/zip_list.cmake)
file(READ "${MANIFEST}" list)
sloper_zip_list("${list}" sources places)
set(copied "")
set(index 0)
foreach(source place IN ZIP_LISTS sources places)
  math(EXPR index "${index} + 1")
  get_filename_component(file_name "${source}" NAME)
  file(MAKE_DIRECTORY "${scratch}/files/${index}")
  file(COPY_FILE "${source}" "${scratch}/files/${index}/${file_name}")
  file(TOUCH "${scratch}/files/${index}/${file_name}")
  string(APPEND copied "${scratch}/files/${index}/${file_name}\t${place}\n")
endforeach()
file(WRITE "${scratch}/manifest.txt" "${copied}")
execute_process(COMMAND sh -c "umask 077 && \"$0\" \"$@\"" ${CMAKE_COMMAND}
    -DMANIFEST=${scratch}/manifest.txt -DLICENSE=${LICENSE} -DREADME=${README} -DVERSION=${VERSION}
    "-DDATE=${DATE}" -DSTRIP=${STRIP} -DZIP=${scratch}/${name} -P ${MAKE_ZIP}
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the download could not be made again")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${ZIP}" "${scratch}/${name}"
  RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "${ZIP} made again from the same files differs: ${scratch}/${name}")
endif()
file(REMOVE_RECURSE "${scratch}")
message(STATUS "made again, the same bytes: ${name}")
