# The program's command line as a user meets it: --help lists every option on a line of its own, and a
# mistyped option is named on standard error with the hint to --help and status 2, before any display.
#   cmake -DPROGRAM=... -P check-command-line.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY ${PROGRAM} --help
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT status EQUAL 0 OR NOT err STREQUAL "" OR NOT out MATCHES "^Usage: kestrava \\[OPTION\\]\\.\\.\\. \\[FILE\\]\\.\\.\\.\n")
  message(FATAL_ERROR "--help: status ${status}\n${out}${err}")
endif()
foreach(option "--ini PATH" "--drawing FILE" "--job FILE" "-h, --help" "--version" "--")
  string(REPLACE "." "\\." pattern "${option}")
  if(NOT out MATCHES "\n  ${pattern}  +[a-z][^\n]+\n")
    message(FATAL_ERROR "--help has no line of its own for ${option}:\n${out}")
  endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY ${PROGRAM} --version
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT status EQUAL 0 OR NOT out MATCHES "^kestrava [0-9]+\\.[0-9]+\\.[0-9]+\n$")
  message(FATAL_ERROR "--version: status ${status}\n${out}${err}")
endif()

# Without a display: a mistake in the arguments is told as such, not as a missing window system.
# Each case: the arguments (blank-separated) and what the message says; --help after the mistake is not
# answered.
set(cases "--frobnicate --help|unrecognised option '--frobnicate'" "a.pdf -x|unrecognised option '-x'"
          "--job|option '--job' requires an argument")
foreach(case ${cases})
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 arg)
  separate_arguments(arg)
  list(GET parts 1 said)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY ${PROGRAM} ${arg}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT status EQUAL 2 OR NOT out STREQUAL "" OR
     NOT err STREQUAL "kestrava: ${said}\nTry 'kestrava --help' for more information.\n")
    message(FATAL_ERROR "${arg}: status ${status}, standard output '${out}', standard error:\n${err}")
  endif()
endforeach()
