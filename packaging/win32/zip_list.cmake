# The download's file list, one "source<TAB>place in the download" line per
# file, as packaging/win32/CMakeLists.txt writes it (zip-files.txt); read by
# make_zip.cmake and msi.cmake.
#
#   sloper_zip_list(TEXT SOURCES PLACES)
# sets SOURCES and PLACES to the lines' two fields, in the lines' order;
# empty lines are skipped. Example: "a.exe\tb/a.exe\n" gives a.exe and b/a.exe.
function(sloper_zip_list text sources places)
  string(REPLACE "\n" ";" lines "${text}")
  set(found_sources "")
  set(found_places "")
  foreach(line IN LISTS lines)
    if(line STREQUAL "")
      continue()
    endif()
    string(REPLACE "\t" ";" pair "${line}")
    list(GET pair 0 source)
    list(GET pair 1 place)
    list(APPEND found_sources "${source}")
    list(APPEND found_places "${place}")
  endforeach()
  set(${sources} "${found_sources}" PARENT_SCOPE)
  set(${places} "${found_places}" PARENT_SCOPE)
endfunction()
