# Installs a build into a fresh prefix and checks that a desktop finds the program there: the program
# and its PDF and scan modules, the tablet simulator, its launcher entry, its icon in the hicolor theme, its
# AppStream data, the job file type and the manual pages. The validators are run on the installed files
# when they are present on this machine.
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
set(mime "${DATADIR}/mime/packages/${APP_ID}.xml")
foreach(file "${BINDIR}/kestrava" "${BINDIR}/kestrava-tablet-sim" "${LIBDIR}/kestrava/kestrava_pdf.so"
             "${LIBDIR}/kestrava/kestrava_scan.so" "${desktop}" "${DATADIR}/icons/hicolor/scalable/apps/${APP_ID}.svg"
             "${metainfo}" "${mime}" "${DATADIR}/man/man1/kestrava.1.gz" "${DATADIR}/man/man1/kestrava-tablet-sim.1.gz"
             "${DATADIR}/doc/kestrava/README.Debian" "${DATADIR}/doc/kestrava/copyright")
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

# The job type as the desktop's database builds it: update-mime-database refuses what it cannot read
# and says so, and the desktop entry must offer to open it.
find_program(UPDATE_MIME_DATABASE update-mime-database)
if(UPDATE_MIME_DATABASE AND EXISTS "${PREFIX}/${mime}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env "XDG_DATA_DIRS=${PREFIX}/${DATADIR}"
                          "${UPDATE_MIME_DATABASE}" "${PREFIX}/${DATADIR}/mime" RESULT_VARIABLE result
    OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0 OR NOT output STREQUAL "")
    message(SEND_ERROR "update-mime-database: ${output}")
  endif()
  file(STRINGS "${PREFIX}/${DATADIR}/mime/globs2" globs REGEX "application/x-kestrava-job")
  if(NOT globs MATCHES ":application/x-kestrava-job:\\*\\.kestrava")
    message(SEND_ERROR "the mime database has no *.kestrava glob for the job type: ${globs}")
  endif()
endif()
file(STRINGS "${PREFIX}/${desktop}" mime_types REGEX "^MimeType=")
if(NOT mime_types MATCHES "^MimeType=(.*;)?application/x-kestrava-job")
  message(SEND_ERROR "the desktop entry does not open jobs: '${mime_types}'")
endif()
