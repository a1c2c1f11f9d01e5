#!/usr/bin/env bash
# Installs what building, running and testing Corvastel needs: Debian
# packages (only when one is missing) and the pages' npm packages (only when
# the lock file changed since they were installed).
set -euo pipefail
cd "$(dirname "$0")/.."

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang-format
  libgtk-3-dev libwebkit2gtk-4.1-dev libsoup-3.0-dev libbrotli-dev nlohmann-json3-dev
  libayatana-appindicator3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libx11-dev libxcb1-dev zlib1g-dev libsodium-dev minisign libepoxy-dev
  xvfb xauth openbox x11-utils xdotool xclip dbus-daemon dbus-x11 libglib2.0-bin imagemagick librsvg2-bin
  fonts-dejavu-core fonts-noto-color-emoji fonts-symbola fonts-droid-fallback xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils xcompmgr hsetroot
  chromium webkit2gtk-driver pcmanfm
  exfat-fuse exfatprogs
  devscripts lintian man-db
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  missing+=(nodejs npm)
fi
if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The pages' packages, unless those of this lock file are already installed.
lock_stamp=pages/node_modules/.corvastel-lock.sha256
lock_sum=$(sha256sum pages/package-lock.json | cut -d' ' -f1)
if [ "$(cat "$lock_stamp" 2>/dev/null)" != "$lock_sum" ]; then
  (cd pages && npm ci --no-audit --no-fund --loglevel=error)
  echo "$lock_sum" >"$lock_stamp"
fi
