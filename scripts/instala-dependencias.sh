#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need, and those named as arguments (the
# packaging scripts add theirs). Safe to run again.
set -euo pipefail

pacotes=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n
  libsqlcipher-dev
  libxcb1-dev libxcb-ewmh-dev
  fonts-wine fonts-liberation fontconfig
  libgtest-dev libbenchmark-dev clang clang-format libclang-rt-14-dev
  xvfb xauth openbox xdotool x11-utils imagemagick
  locales
)
pacotes+=("$@")

sudo_se_preciso() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

faltando=()
for p in "${pacotes[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltando+=("$p")
done

if [ ${#faltando[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  sudo_se_preciso apt-get update -qq
  sudo_se_preciso apt-get install -y -qq --no-install-recommends "${faltando[@]}"
fi

if ! locale -a 2>/dev/null | grep -qi '^pt_BR\.utf8$'; then
  sudo_se_preciso sed -i 's/^# *pt_BR.UTF-8 UTF-8/pt_BR.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^pt_BR.UTF-8 UTF-8' /etc/locale.gen || echo 'pt_BR.UTF-8 UTF-8' | sudo_se_preciso tee -a /etc/locale.gen >/dev/null
  sudo_se_preciso locale-gen >/dev/null
fi
