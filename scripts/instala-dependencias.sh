#!/usr/bin/env bash
# Installs every Debian package the build, the program and the Linux tests need, and those named as arguments, and
# makes the pt_BR.UTF-8 locale. Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/comum.sh
instala_pacotes "${pacotes_base[@]}" "$@"
prepara_locale
