# The project's script library: sourced by every entry script under scripts/ (never run). Each part is one concern:
#   pacotes.sh   the package lists of every stage and installing those missing
#   lancador.sh  the ccache launcher of every build
#   tela.sh      a private X display with openbox
#   wine.sh      a private Wine prefix and Wine's paths
_lib=$(dirname "${BASH_SOURCE[0]}")
source "$_lib/pacotes.sh"
unset _lib
