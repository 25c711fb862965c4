# The Debian packages of every stage, each named once, and the one way of installing those missing. Sourced through
# scripts/lib/comum.sh. Every stage needs the base list; a stage's own list adds only what the base lacks.

# Build, program, Linux tests, benchmarks, fuzzing (dpkg-dev comes with build-essential).
pacotes_base=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n
  libsqlcipher-dev libpugixml-dev libminizip-dev
  libxcb1-dev libxcb-ewmh-dev
  fonts-wine fonts-liberation fontconfig
  libgtest-dev libbenchmark-dev clang clang-format libclang-rt-14-dev
  time libxml2-utils python3 zip
  xvfb xauth openbox xdotool x11-utils xclip imagemagick
  locales
)
# The Debian package: built, checked.
pacotes_empacotamento=(file gzip lintian desktop-file-utils appstream)
# The Windows toolchain, built from Debian's sources (scripts/prepara-windows.sh).
pacotes_ferramentas_windows=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 tcl perl
  make)
# The Windows program, its tests' GoogleTest sources, its MSI and its signature.
pacotes_compila_windows=(googletest wixl osslsigncode)
# The Windows tests (openssl makes the signing test's certificate).
pacotes_testa_windows=(wine64 openssl)

_sudo_se_preciso() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs the packages given that are missing (as root, or through sudo); the package lists are read once a run.
instala_pacotes() {
  local faltando=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltando+=("$p")
  done
  [ ${#faltando[@]} -gt 0 ] || return 0
  echo "Instalando: ${faltando[*]}" >&2
  if [ -z "${_apt_atualizado:-}" ]; then
    DEBIAN_FRONTEND=noninteractive _sudo_se_preciso apt-get update -qq
    _apt_atualizado=1
  fi
  DEBIAN_FRONTEND=noninteractive _sudo_se_preciso apt-get install -y -qq --no-install-recommends "${faltando[@]}"
}

# apt-get source needs a deb-src entry for the suites already configured.
habilita_fontes_debian() {
  if grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return 0
  fi
  local fonte=/etc/apt/sources.list.d/debian.sources
  if [ -f "$fonte" ]; then
    sed 's/^Types: deb$/Types: deb-src/' "$fonte" |
      _sudo_se_preciso tee /etc/apt/sources.list.d/apurador-fontes.sources >/dev/null
  else
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      _sudo_se_preciso tee /etc/apt/sources.list.d/apurador-fontes.list >/dev/null
  fi
  DEBIAN_FRONTEND=noninteractive _sudo_se_preciso apt-get update -qq
  _apt_atualizado=1
}

# The program's messages are Portuguese and the tests run under pt_BR.UTF-8.
prepara_locale() {
  locale -a 2>/dev/null | grep -qi '^pt_BR\.utf8$' && return 0
  _sudo_se_preciso sed -i 's/^# *pt_BR.UTF-8 UTF-8/pt_BR.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^pt_BR.UTF-8 UTF-8' /etc/locale.gen || echo 'pt_BR.UTF-8 UTF-8' | _sudo_se_preciso tee -a /etc/locale.gen >/dev/null
  _sudo_se_preciso locale-gen >/dev/null
}
