#!/usr/bin/env bash
# Installs the Debian 12 packages the dialer needs to build, run and test, when missing: xdg-utils
# opens the provider's pages in the browser; the last line makes and checks the Debian package.
# openssl and socat play a provider's SIP over TLS in the engine tests; Kamailio is a provider's
# registrar and proxy over UDP, TCP and TLS there, and baresip a far end that speaks SRTP;
# dbus-daemon runs the buses of their own that the sleep watch and the call notification are
# tested on, and give the accessibility tests a session bus with at-spi2-core's accessibility
# bus on it. weston and xwayland give the tests a Wayland session; x11-utils and imagemagick
# read its windows.
# The benchmark runs the installed dialer under Xvfb with a PulseAudio null sink for its sound
# card and clicks through XTest (libxtst-dev).
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-webengine-dev
  liblinphone-dev libcurl4-gnutls-dev libnss3-dev
  libgtest-dev libgmock-dev
  sip-tester xvfb xauth python3 iproute2 clang-format
  openssl socat kamailio kamailio-tls-modules baresip-core dbus-daemon
  weston xwayland x11-utils imagemagick at-spi2-core
  xdg-utils
  libxtst-dev pulseaudio
  dpkg-dev file lintian desktop-file-utils appstream
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
