# The program links none of the libraries it opens only when a session needs them (Qt PDF, poppler, the
# TIFF and JPEG decoders, libcrypto): each of them would be loaded at every start.
#   cmake -DREADELF=... -DPROGRAM=... -P check-program-libraries.cmake
foreach(var READELF PROGRAM)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not given")
  endif()
endforeach()
execute_process(COMMAND "${READELF}" -d "${PROGRAM}" RESULT_VARIABLE result OUTPUT_VARIABLE dynamic
  ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "readelf failed: ${errors}")
endif()
string(REGEX MATCHALL "Shared library: \\[[^]]+\\]" needed "${dynamic}")
if(NOT needed)
  message(FATAL_ERROR "no shared libraries listed for ${PROGRAM}")
endif()
foreach(library ${needed})
  if(library MATCHES "Qt6Pdf|poppler|libtiff|libjpeg|libcrypto")
    message(SEND_ERROR "${PROGRAM} links ${library}")
  endif()
endforeach()
