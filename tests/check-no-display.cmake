# Started where no display can be reached, the program says so in one line and ends with status 1,
# instead of the toolkit's abort.
foreach(display "" ":97")
  if(display STREQUAL "")
    set(env --unset=DISPLAY)
  else()
    set(env DISPLAY=${display})
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=QT_QPA_PLATFORM --unset=WAYLAND_DISPLAY ${env}
            ${PROGRAM} --ini ${WORK_DIR}/no-display.ini
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  string(REGEX MATCHALL "\n" lines "${err}")
  list(LENGTH lines count)
  if(NOT status EQUAL 1 OR NOT count EQUAL 1 OR NOT err MATCHES "^kestrava: cannot open its window: .*graphical desktop")
    message(FATAL_ERROR "DISPLAY='${display}': status ${status}, ${count} line(s) on standard error:\n${err}")
  endif()
  if(display STREQUAL "" AND NOT err MATCHES "no display is set \\(neither DISPLAY nor WAYLAND_DISPLAY\\)")
    message(FATAL_ERROR "no display: the line does not say why:\n${err}")
  endif()
  if(NOT display STREQUAL "" AND NOT err MATCHES "the display ${display} cannot be reached")
    message(FATAL_ERROR "unreachable display: the line does not name it:\n${err}")
  endif()
endforeach()
