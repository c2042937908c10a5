#!/usr/bin/env bash
# Installs what building, running and testing both programs needs on Debian.
set -euo pipefail
packages=(
  build-essential cmake pkg-config clang-format clang libclang-rt-14-dev
  libgtest-dev googletest
  libaspell-dev aspell aspell-en
  # Other languages the tests check in: umlauts and ß, accents and apostrophes, Polish.
  aspell-de aspell-fr aspell-pl
  # The Windows zips carry these too.
  aspell-es aspell-it aspell-pt-br aspell-pt-pt aspell-nl aspell-ru aspell-sv
  libgtk-3-dev libx11-dev libxtst-dev libxfixes-dev libxdamage-dev libxkbcommon-dev libxkbcommon-x11-dev libx11-xcb-dev
  xvfb xauth x11-utils xdotool xclip openbox mousepad xterm zutty lxterminal imagemagick fonts-dejavu-core
  dbus xdg-utils x11-xserver-utils x11-xkb-utils
  libwayland-dev libxkbcommon-dev plasma-wayland-protocols gnome-settings-daemon-common dconf-gsettings-backend dconf-service
  kwin-wayland qtwayland5 kwrite mutter gedit libglib2.0-bin
  sway grim foot wl-clipboard jq weston xwayland
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64
  autoconf automake libtool autopoint gettext texinfo patch nsis
  lintian file man-db devscripts
  unzip locales
  # The GNOME Shell extension's test runs both its forms (script and ES module).
  nodejs
)
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
# Word processors the end-to-end suite checks in, GNOME Shell (headless, for the program's
# Shell extension) and phoc; their recommends (Java, help, many fonts, a whole desktop, phosh)
# are not needed.
office=(libreoffice-writer libreoffice-gtk3 abiword gnome-shell phoc)
missing=()
for p in "${office[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# A locale with a decimal comma, for the tests that numbers the program writes do not follow it.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  $sudo sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
  $sudo locale-gen
fi
