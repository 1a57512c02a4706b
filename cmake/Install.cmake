# What `cmake --install` puts where a Linux desktop finds it: the launcher and the window program,
# the engine's and the embedded browser's modules, the sounds, the desktop entry and the icon.
# The skin is compiled into the window program.
include(GNUInstallDirs)

install(TARGETS norvexa-softphone norvexa-softphone-window RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The window program looks for its modules in the folder src/CMakeLists.txt compiled into it.
get_target_property(engine_install_dir norvexa-engine NORVEXA_INSTALL_DIR)
install(TARGETS norvexa-engine LIBRARY DESTINATION ${engine_install_dir})
if(TARGET norvexa-browser)
  get_target_property(browser_install_dir norvexa-browser NORVEXA_INSTALL_DIR)
  install(TARGETS norvexa-browser LIBRARY DESTINATION ${browser_install_dir})
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/sounds/
  DESTINATION ${CMAKE_INSTALL_DATADIR}/norvexa-softphone/sounds FILES_MATCHING PATTERN "*.wav")
install(FILES ${PROJECT_SOURCE_DIR}/resources/norvexa-softphone.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 32 256)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/norvexa-softphone-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME norvexa-softphone.png)
endforeach()
