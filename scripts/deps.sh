#!/usr/bin/env bash
# Installs every Debian package that Gvia's build, tests and program need.
# Idempotent and non-interactive: installs only what is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config git
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6opengl6-dev libgl-dev
  libsqlite3-dev libsodium-dev libcurl4-openssl-dev libicu-dev
  libgtest-dev libgmock-dev libbenchmark-dev librapidcheck-dev
  libxlsxwriter-dev
  libshp-dev libfreexl-dev mdbtools-dev python3-xlwt
  culmus fonts-dejavu-core qt6-translations-l10n libfontconfig-dev
  # Fonts an ordinary desktop brings beside ours: the program must draw the same with them.
  fonts-noto-core fonts-noto-mono fonts-urw-base35 fonts-droid-fallback
  poppler-utils
  arj zip unzip
  xauth libxcb1-dev
  # The window tests that need a window manager run the windows on Xvfb under openbox, and
  # read and click them with xprop and xdotool.
  xvfb openbox x11-utils xdotool
  clang libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "deps: everything is installed"
  exit 0
fi

echo "deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
