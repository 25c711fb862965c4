# The project's script library, sourced by every entry script under scripts/ (never run). One concern a file:
#   pacotes.sh   the package lists of every stage and installing those missing
#   tela.sh      a private X display with openbox
#   wine.sh      a private Wine prefix and Wine's paths
# (The compiler cache is the presets' launcher, in CMakePresets.json.)
_lib=$(dirname "${BASH_SOURCE[0]}")
source "$_lib/pacotes.sh"
source "$_lib/tela.sh"
source "$_lib/wine.sh"
unset _lib
