# The renderings of the drawing kept in the source tree are those that the
# drawing's SVG gives now:
#   cmake -DRENDER=<sloperwin_render_drawing> -DSVG=<antenna.svg>
#         -DKEPT=<folder of the kept renderings> -DOUT=<scratch folder> -P this
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${RENDER} ${SVG} 229 161 ${OUT}/antenna RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "rendering the drawing failed")
endif()
file(GLOB made RELATIVE ${OUT} ${OUT}/antenna@*.png)
file(GLOB kept RELATIVE ${KEPT} ${KEPT}/antenna@*.png)
if(NOT made STREQUAL kept)
  message(FATAL_ERROR "renderings made: ${made}; kept: ${kept}")
endif()
foreach(name IN LISTS made)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${name} ${KEPT}/${name}
                  RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${KEPT}/${name} is not the SVG's rendering now: render it again "
                        "with sloperwin_render_drawing (see window/tools/render_drawing.cpp)")
  endif()
endforeach()
