#!/usr/bin/env bash
# Installs the Debian 12 packages the build needs, only when one is missing.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config ccache binutils lld
          libgtest-dev libgmock-dev libbenchmark-dev
          qtbase5-dev liblcms2-dev libx11-dev libtnt-dev libjama-dev
          libtiff-dev libpng-dev zlib1g-dev libjpeg62-turbo-dev libjxl-dev libopenexr-dev
          libraw-dev libexif-dev
          locales-all
          lomiri-wallpapers-16.04
          clang libfuzzer-14-dev libclang-rt-14-dev qttools5-dev-tools qttranslations5-l10n
          desktop-file-utils shared-mime-info xdg-utils libglib2.0-bin xvfb xauth imagemagick x11-utils
          nodejs chromium python3
          libqt5svg5-dev librsvg2-bin fonts-dejavu-core hyperfine poppler-utils)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
