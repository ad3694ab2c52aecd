#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing.
set -euo pipefail
packages=(
  g++ cmake ninja-build ccache pkg-config git
  qt6-base-dev qt6-base-dev-tools
  libgtest-dev libgmock-dev libbenchmark-dev
  libmariadb-dev mariadb-server-core mariadb-client
  clang-format openssl
  unixodbc-dev tdsodbc
  libsqliteodbc
  libpugixml-dev libcrypto++-dev
  libcurl4-openssl-dev
  libzip-dev desktop-file-utils
  qt6-webengine-dev
  libqscintilla2-qt6-dev
  fonts-crosextra-carlito
  poppler-utils
  chromium
)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
