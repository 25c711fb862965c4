# Installs the Debian packages given that are missing (as root, or through sudo). Sourced by the scripts.
instala_pacotes() {
  local faltando=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltando+=("$p")
  done
  [ ${#faltando[@]} -gt 0 ] || return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${faltando[@]}"
}

# What each stage needs beyond scripts/instala-dependencias.sh; named here once, so that CI can install everything
# before any stage starts.
pacotes_empacotamento=(dpkg-dev file gzip lintian desktop-file-utils appstream xclip)
pacotes_compila_windows=(googletest wixl osslsigncode)
pacotes_testa_windows=(wine64 xvfb xauth openbox xdotool x11-utils xclip imagemagick)
