# Provider configuration: the default SIP domain and the base addresses of the provider's four
# web endpoints. A provider building a branded dialer sets these cache variables; the values are
# compiled into one generated header and reach the code as one ProviderConfig value.
set(NORVEXA_SIP_DOMAIN "127.0.0.1" CACHE STRING "Default SIP domain (host[:port]) of the provider")

# How the dialer reaches the provider's SIP servers, and whether call media is encrypted (SRTP):
# "mandatory" refuses every call the far end will not encrypt.
set(NORVEXA_SIP_TRANSPORT "udp" CACHE STRING "SIP transport to the provider: udp, tcp or tls")
set_property(CACHE NORVEXA_SIP_TRANSPORT PROPERTY STRINGS udp tcp tls)
if(NOT NORVEXA_SIP_TRANSPORT MATCHES "^(udp|tcp|tls)$")
  message(FATAL_ERROR "NORVEXA_SIP_TRANSPORT must be udp, tcp or tls, not '${NORVEXA_SIP_TRANSPORT}'")
endif()
set(NORVEXA_MEDIA_ENCRYPTION "off" CACHE STRING "SRTP for call media: off, optional or mandatory")
set_property(CACHE NORVEXA_MEDIA_ENCRYPTION PROPERTY STRINGS off optional mandatory)
if(NOT NORVEXA_MEDIA_ENCRYPTION MATCHES "^(off|optional|mandatory)$")
  message(FATAL_ERROR
    "NORVEXA_MEDIA_ENCRYPTION must be off, optional or mandatory, not '${NORVEXA_MEDIA_ENCRYPTION}'")
endif()

set(NORVEXA_ACCOUNT_SCHEME "http" CACHE STRING "Account web service: scheme")
set(NORVEXA_ACCOUNT_HOST "127.0.0.1" CACHE STRING "Account web service: host")
set(NORVEXA_ACCOUNT_PORT "8088" CACHE STRING "Account web service: port (empty for the scheme's default)")

set(NORVEXA_HOME_SCHEME "http" CACHE STRING "Home page site: scheme")
set(NORVEXA_HOME_HOST "127.0.0.1" CACHE STRING "Home page site: host")
set(NORVEXA_HOME_PORT "8088" CACHE STRING "Home page site: port (empty for the scheme's default)")

set(NORVEXA_PORTAL_SCHEME "http" CACHE STRING "Customer portal: scheme")
set(NORVEXA_PORTAL_HOST "127.0.0.1" CACHE STRING "Customer portal: host")
set(NORVEXA_PORTAL_PORT "8088" CACHE STRING "Customer portal: port (empty for the scheme's default)")

set(NORVEXA_SUPPORT_SCHEME "http" CACHE STRING "Support site: scheme")
set(NORVEXA_SUPPORT_HOST "127.0.0.1" CACHE STRING "Support site: host")
set(NORVEXA_SUPPORT_PORT "8088" CACHE STRING "Support site: port (empty for the scheme's default)")

set(NORVEXA_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/provider_config_defaults.h.in
  ${NORVEXA_GENERATED_DIR}/provider_config_defaults.h @ONLY)
