# The Debian package: `cpack -G DEB` in the build folder makes norvexa-softphone_<version>_<arch>.deb
# of what cmake/Install.cmake installs, under /usr. Its dependencies are the libraries
# dpkg-shlibdeps finds the installed programs and modules linked against (the engine's module
# among them: the dialer loads it at run time, so the programs alone do not name its libraries),
# and the programs the dialer runs that no library names.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME norvexa-softphone)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Norvexa)
set(CPACK_PACKAGE_CONTACT "${NORVEXA_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "softphone for subscribers of a prepaid calling service")
# Debian shows the lines as they are: each under 80 characters.
set(CPACK_PACKAGE_DESCRIPTION "Norvexa Softphone is a small window drawn as a handset. Log in with the user
name and password of your prepaid account to register with the provider over
SIP, place and answer calls, send the keypad's digits during a call, see the
credit left and keep a call history and a phone book.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Debian ships no unstripped programs; the build folder keeps the debugging symbols.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${NORVEXA_HOMEPAGE_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Every web page of the provider opens through xdg-open: without it none opens at all.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils")
# Over TLS the provider's certificate is checked against the system's trust store.
if(NORVEXA_SIP_TRANSPORT STREQUAL "tls")
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", ca-certificates")
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Debian's record of the package's changes and the lintian findings it keeps on purpose go into
# the package only: the files of the component below are left out of a plain `cmake --install`,
# and cpack installs them beside the rest.
configure_file(${PROJECT_SOURCE_DIR}/resources/debian/changelog.in
  ${NORVEXA_GENERATED_DIR}/changelog.Debian @ONLY)
norvexa_gzip(${NORVEXA_GENERATED_DIR}/changelog.Debian
  ${NORVEXA_GENERATED_DIR}/changelog.Debian.gz)
install(FILES ${NORVEXA_GENERATED_DIR}/changelog.Debian.gz DESTINATION ${NORVEXA_DOC_DIR}
  COMPONENT debian-package EXCLUDE_FROM_ALL)

set(NORVEXA_BROWSER_MODULE_OVERRIDES "")
if(TARGET norvexa-browser)
  set(browser_module
    usr/${browser_install_dir}/${CMAKE_SHARED_MODULE_PREFIX}norvexa-browser${CMAKE_SHARED_MODULE_SUFFIX})
  string(CONCAT NORVEXA_BROWSER_MODULE_OVERRIDES
    "# The embedded browser's module calls Qt WebEngine and the C++ runtime, no function of the C\n"
    "# library, so the linker keeps no dependency on it.\n"
    "norvexa-softphone: library-not-linked-against-libc [${browser_module}]")
endif()
configure_file(${PROJECT_SOURCE_DIR}/resources/debian/lintian-overrides.in
  ${NORVEXA_GENERATED_DIR}/lintian-overrides/norvexa-softphone @ONLY)
install(FILES ${NORVEXA_GENERATED_DIR}/lintian-overrides/norvexa-softphone
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides COMPONENT debian-package EXCLUDE_FROM_ALL)
set(CPACK_INSTALL_CMAKE_PROJECTS
  "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/"
  "${CMAKE_BINARY_DIR};${PROJECT_NAME};debian-package;/")

include(CPack)
