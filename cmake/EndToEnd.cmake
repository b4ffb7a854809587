# The end-to-end checks are the rows of window/testkit/end_to_end.py, which
# also runs them; each row of a platform is one test, named as its row:
#   sloper_end_to_end_tests(PLATFORM LAUNCHER command... [OPTIONS option...]
#     [EMULATOR command...] [REFERENCE file FIXTURE name]
#     LABELS label... TIMEOUT seconds [RESOURCE_LOCK name] [ENVIRONMENT VAR=value...])
# The test runs LAUNCHER, then the table's driver with OPTIONS and the
# row's name, then EMULATOR and the row's program file. A row that uses a reference painting gets
# "--reference file" and requires the fixture that paints it; a row that
# starts a window manager is left out where openbox or wmctrl is missing.
# Example: sloper_end_to_end_tests(x11 LAUNCHER dbus-run-session -- on_display.py LABELS ui TIMEOUT 120)
set(SLOPER_END_TO_END_TABLE ${CMAKE_CURRENT_LIST_DIR}/../window/testkit/end_to_end.py)
function(sloper_end_to_end_tests platform)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "REFERENCE;FIXTURE;TIMEOUT;RESOURCE_LOCK" "LAUNCHER;OPTIONS;EMULATOR;LABELS;ENVIRONMENT")
  find_program(SLOPER_PYTHON3 python3 HINTS /usr/bin)
  find_program(SLOPER_OPENBOX openbox)
  find_program(SLOPER_WMCTRL wmctrl)
  execute_process(COMMAND ${SLOPER_PYTHON3} ${SLOPER_END_TO_END_TABLE} --rows ${platform}
    OUTPUT_VARIABLE rows OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR rows STREQUAL "")
    message(FATAL_ERROR "${SLOPER_END_TO_END_TABLE} gave no rows for ${platform}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${SLOPER_END_TO_END_TABLE})
  string(REPLACE "\n" ";" rows "${rows}")
  foreach(row IN LISTS rows)
    string(REPLACE " " ";" row "${row}")
    list(POP_FRONT row name target)
    set(options ${arg_OPTIONS})
    if("openbox" IN_LIST row AND NOT (SLOPER_OPENBOX AND SLOPER_WMCTRL))
      sloper_tests_left_out(${name} "openbox or wmctrl not found" MISSING)
      continue()
    endif()
    if("reference" IN_LIST row)
      list(APPEND options --reference ${arg_REFERENCE})
    endif()
    add_test(NAME ${name} COMMAND ${arg_LAUNCHER} ${SLOPER_PYTHON3} ${SLOPER_END_TO_END_TABLE} ${options} ${name}
      ${arg_EMULATOR} $<TARGET_FILE:${target}>)
    set_tests_properties(${name} PROPERTIES LABELS "${arg_LABELS}" TIMEOUT ${arg_TIMEOUT}
      ENVIRONMENT "${arg_ENVIRONMENT}")
    if(arg_RESOURCE_LOCK)
      set_tests_properties(${name} PROPERTIES RESOURCE_LOCK ${arg_RESOURCE_LOCK})
    endif()
    if("reference" IN_LIST row)
      set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED ${arg_FIXTURE})
    endif()
  endforeach()
endfunction()
