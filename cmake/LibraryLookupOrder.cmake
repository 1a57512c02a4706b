# The order in which the dynamic linker searches the engine module's libraries for a symbol.
#
# Loading the module binds some 60,000 symbol references of the ~130 libraries it brings in,
# and each lookup tries the module's libraries one by one in the order of its dependencies, so
# most of the load is spent trying libraries that do not define the symbol. Naming the libraries
# that define the most of those symbols as the module's first dependencies, most referenced
# first, ends most lookups after a few tries (about a quarter less load time on Debian 12).
#
# Measured on Debian 12 with `LD_DEBUG=bindings`, counting the bindings made while the module
# loads into the dialer (libraries the dialer has loaded before are bound already). A library
# that is missing (another release, another soname) is left out: the order only saves time, and
# the libraries still come in with the engine's own dependencies either way.
set(NORVEXA_ENGINE_LOOKUP_ORDER
  liblinphone.so.10 libxerces-c-3.2.so libc.so.6 libGLEW.so.2.2 libbellesip.so.1
  libbelcard.so.1 libmediastreamer.so.12 libglib-2.0.so.0 libsqlite3.so.0 liblinphone++.so.10
  libstdc++.so.6 libbelr.so.1 libmbedcrypto.so.7 libbctoolbox.so.1 libgio-2.0.so.0
  libortp.so.16 libasound.so.2 libbcmatroska2.so.5 liblime.so.0 libZXing.so.2
  libcodec2.so.1.0 libpango-1.0.so.0 libgobject-2.0.so.0 libnss3.so libcairo.so.2
  libm.so.6 libLerc.so.4 libjsoncpp.so.25 libsoci_core.so.4.0 libspandsp.so.2
  libavutil.so.57 libnssutil3.so libpulse.so.0 libnspr4.so liblcms2.so.2
  libzvbi.so.0 libmount.so.1 libxml2.so.2)

# Makes the libraries of `NORVEXA_ENGINE_LOOKUP_ORDER` that this machine has the first
# dependencies of `target`, in that order.
function(norvexa_order_library_lookups target)
  set(first_dependencies)
  foreach(library IN LISTS NORVEXA_ENGINE_LOOKUP_ORDER)
    find_file(NORVEXA_LOOKUP_${library} ${library}
      PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE} /lib/${CMAKE_LIBRARY_ARCHITECTURE}
      NO_DEFAULT_PATH)
    if(NORVEXA_LOOKUP_${library})
      list(APPEND first_dependencies "-l:${library}")
    endif()
  endforeach()
  # Link options come before the module's objects and libraries on the link line, and the
  # libraries the module's own code does not call must be kept as dependencies all the same.
  target_link_options(${target} PRIVATE
    "LINKER:--push-state,--no-as-needed" ${first_dependencies} "LINKER:--pop-state")
endfunction()
