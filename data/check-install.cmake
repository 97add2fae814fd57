# Installs a build into a fresh prefix and checks that a desktop finds the program there: the program
# and its PDF and scan modules, its launcher entry, its icon in the hicolor theme and its AppStream data. The two
# validators are run on the installed files when they are present on this machine.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DBINDIR=bin -DLIBDIR=lib -DDATADIR=share -DAPP_ID=io.kestrava.Kestrava
#     -P check-install.cmake
foreach(var BUILD_DIR PREFIX BINDIR LIBDIR DATADIR APP_ID)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not given")
  endif()
endforeach()

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${errors}")
endif()

set(desktop "${DATADIR}/applications/${APP_ID}.desktop")
set(metainfo "${DATADIR}/metainfo/${APP_ID}.metainfo.xml")
foreach(file "${BINDIR}/kestrava" "${LIBDIR}/kestrava/kestrava_pdf.so" "${LIBDIR}/kestrava/kestrava_scan.so" "${desktop}" "${DATADIR}/icons/hicolor/scalable/apps/${APP_ID}.svg" "${metainfo}")
  if(NOT EXISTS "${PREFIX}/${file}" OR IS_DIRECTORY "${PREFIX}/${file}")
    message(SEND_ERROR "not installed: ${file}")
  endif()
endforeach()

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE AND EXISTS "${PREFIX}/${desktop}")
  execute_process(COMMAND "${DESKTOP_FILE_VALIDATE}" "${PREFIX}/${desktop}" RESULT_VARIABLE result
    OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0 OR NOT output STREQUAL "")
    message(SEND_ERROR "desktop-file-validate: ${output}")
  endif()
endif()
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI AND EXISTS "${PREFIX}/${metainfo}")
  execute_process(COMMAND "${APPSTREAMCLI}" validate --no-net "${PREFIX}/${metainfo}" RESULT_VARIABLE result
    OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(SEND_ERROR "appstreamcli validate: ${output}")
  endif()
endif()
