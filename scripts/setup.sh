#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Karbolinex need.
# Idempotent: only what is missing is installed. Runs as root (or through sudo).
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-image-formats-plugins libgl-dev
  qt6-positioning-dev qt6-multimedia-dev qt6-translations-l10n
  libsqlite3-dev zlib1g-dev libpcre2-dev libjpeg-dev nettle-dev
  libcurl4-openssl-dev libzip-dev libshp-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  gdal-bin poppler-utils libpoppler-qt6-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  gstreamer1.0-libav gstreamer1.0-plugins-bad gstreamer1.0-plugins-ugly gstreamer1.0-tools
  xvfb xauth openbox fonts-dejavu-core fonts-liberation2 libturbojpeg0-dev libexiv2-dev
  libqt6sql6-odbc unixodbc libsqliteodbc
  libldap-dev slapd ldap-utils openssl
  postgresql libpq-dev
  qt6-webengine-dev qt6-webchannel-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
