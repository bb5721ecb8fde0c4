#!/usr/bin/env bash
# Installs every Debian package Caseroll needs to build, run and test. Safe to run again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config git
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev fonts-dejavu-core
  libpugixml-dev nlohmann-json3-dev libboost1.81-dev libssl-dev ca-certificates
  libsqlite3-dev libpq-dev postgresql libhiredis-dev redis-server haproxy libsodium-dev libcli11-dev zlib1g-dev
  libturbojpeg0-dev libsquish-dev libtinyobjloader-dev libglm-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth imagemagick python3 python3-aiosmtpd openssl curl
  dpkg-dev desktop-file-utils systemd
  clang clang-format clang-tidy libclang-rt-14-dev
)
# Node.js runs the interop tests; a machine that already has it (with its own npm) keeps it.
command -v npm >/dev/null 2>&1 || packages+=(nodejs npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
