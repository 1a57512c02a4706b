# Provider configuration: the default SIP domain and the base addresses of the provider's four
# web endpoints. A provider building a branded dialer sets these cache variables; the values are
# compiled into one generated header and reach the code as one ProviderConfig value.
set(NORVEXA_SIP_DOMAIN "127.0.0.1" CACHE STRING "Default SIP domain (host[:port]) of the provider")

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
