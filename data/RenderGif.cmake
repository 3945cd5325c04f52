# cmake -DSVG=<picture.svg> -DSIZE=<pixels> -DOUT=<file.gif> -P RenderGif.cmake
# Renders the drawing on white and writes it as a GIF of 256 colours.
execute_process(
  COMMAND ${RSVG_CONVERT} -w ${SIZE} -h ${SIZE} -b white ${SVG}
  COMMAND ${PNGTOPNM}
  COMMAND ${PNMQUANT} 256
  COMMAND ${PPMTOGIF}
  OUTPUT_FILE ${OUT}
  ERROR_VARIABLE _err
  RESULTS_VARIABLE _results)
foreach(_r ${_results})
  if(NOT _r EQUAL 0)
    file(REMOVE ${OUT})
    message(FATAL_ERROR "Could not render ${OUT}: ${_err}")
  endif()
endforeach()
