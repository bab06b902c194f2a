#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Shelvista need; packages
# already present are left alone. firebird3.0-server brings the server binary that the shared-library
# tests start on their own port (its service may fail to start here; the tests do not need it).
# openbox, xdotool and x11-utils (xprop) let the stacking tests check windows under a real window
# manager. qt6-base-private-dev holds the Qt headers the rich-text document's lists build on.
set -euo pipefail
packages=(g++ cmake pkg-config make qt6-base-dev qt6-base-private-dev libfbclient2 firebird-dev
          firebird3.0-server firebird3.0-server-core firebird3.0-utils libzip-dev libdeflate-dev
          libxml2-dev libsodium-dev libgtest-dev fonts-dejavu-core xvfb xauth openbox xdotool x11-utils)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
