#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the screenshots need.
# Idempotent: only missing packages are installed, so repeated runs are quick.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libqt6sql6-sqlite libsqlite3-dev sqlite3
  xvfb xauth fonts-ipafont-gothic ccache
  qt6-translations-l10n libqt6svg6
  iputils-ping traceroute  # the Ping and Tracert run against 127.0.0.1
  poppler-utils  # pdftotext, pdfimages, pdftoppm: the test of the built operation guide
  g++-mingw-w64-x86-64-posix  # the Windows syntax check compiles every source for Windows
  libcurl4-openssl-dev  # the ClickHouse store's HTTP client
  zlib1g-dev  # gzip-compressed logs are read through zlib
  clickhouse-server clickhouse-client  # the tests start their own servers on 127.0.0.1
  qtkeychain-qt6-dev  # the password a user keeps for a server, in the desktop's key store
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
if ! "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null; then
  "${sudo_cmd[@]}" apt-get update -qq >/dev/null
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
