# What `cmake --install` puts where a Linux desktop finds it: the launcher and the window program,
# the engine's and the embedded browser's modules, the sounds, the desktop entry, the AppStream
# metadata, the icon, the manual page and the copyright. The skin is compiled into the window
# program.
include(GNUInstallDirs)

set(NORVEXA_HOMEPAGE_URL "https://www.norvexa.com/softphone" CACHE STRING
  "The dialer's home page; the AppStream screenshots are its docs/ pictures published under it")
set(NORVEXA_PACKAGE_MAINTAINER "Norvexa Softphone maintainers <softphone@norvexa.com>" CACHE STRING
  "Who answers for the installed dialer: name <address>")
set(NORVEXA_METAINFO_ID com.norvexa.Softphone)
set(NORVEXA_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/norvexa-softphone)

install(TARGETS norvexa-softphone norvexa-softphone-window RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The window program looks for its modules in the folder src/CMakeLists.txt compiled into it.
# They are loaded, never linked against, so they need no executable bit.
get_target_property(engine_install_dir norvexa-engine NORVEXA_INSTALL_DIR)
set(module_permissions OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(TARGETS norvexa-engine LIBRARY DESTINATION ${engine_install_dir}
  PERMISSIONS ${module_permissions})
if(TARGET norvexa-browser)
  get_target_property(browser_install_dir norvexa-browser NORVEXA_INSTALL_DIR)
  install(TARGETS norvexa-browser LIBRARY DESTINATION ${browser_install_dir}
    PERMISSIONS ${module_permissions})
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/sounds/
  DESTINATION ${CMAKE_INSTALL_DATADIR}/norvexa-softphone/sounds FILES_MATCHING PATTERN "*.wav")
install(FILES ${PROJECT_SOURCE_DIR}/resources/norvexa-softphone.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${PROJECT_SOURCE_DIR}/resources/${NORVEXA_METAINFO_ID}.metainfo.xml.in
  ${NORVEXA_GENERATED_DIR}/${NORVEXA_METAINFO_ID}.metainfo.xml @ONLY)
install(FILES ${NORVEXA_GENERATED_DIR}/${NORVEXA_METAINFO_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 32 256)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/norvexa-softphone-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME norvexa-softphone.png)
endforeach()

# Compresses `source` into `target` as Debian wants it: gzip's best, with no name or time stamp
# in it, so that the same text always gives the same bytes.
function(norvexa_gzip source target)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  execute_process(COMMAND gzip -9nc INPUT_FILE ${source} OUTPUT_FILE ${target}
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not compress ${source}")
  endif()
endfunction()

# One page for both programs: the window program is started by the launcher, not by hand.
norvexa_gzip(${PROJECT_SOURCE_DIR}/resources/norvexa-softphone.1
  ${NORVEXA_GENERATED_DIR}/norvexa-softphone.1.gz)
file(CREATE_LINK norvexa-softphone.1.gz ${NORVEXA_GENERATED_DIR}/norvexa-softphone-window.1.gz
  SYMBOLIC)
install(FILES ${NORVEXA_GENERATED_DIR}/norvexa-softphone.1.gz
  ${NORVEXA_GENERATED_DIR}/norvexa-softphone-window.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

configure_file(${PROJECT_SOURCE_DIR}/resources/debian/copyright.in
  ${NORVEXA_GENERATED_DIR}/copyright @ONLY)
install(FILES ${NORVEXA_GENERATED_DIR}/copyright DESTINATION ${NORVEXA_DOC_DIR})
