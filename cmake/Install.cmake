# What `cmake --install` puts where a Linux desktop finds it: the binary, its sounds, the
# launcher and the icon. The skin is compiled into the binary.
include(GNUInstallDirs)

install(TARGETS norvexa-softphone RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/sounds/
  DESTINATION ${CMAKE_INSTALL_DATADIR}/norvexa-softphone/sounds FILES_MATCHING PATTERN "*.wav")
install(FILES ${PROJECT_SOURCE_DIR}/resources/norvexa-softphone.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 32 256)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/norvexa-softphone-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME norvexa-softphone.png)
endforeach()
