# The compilers run through ccache when it is there: objects are cached outside the tree, so a second build of the same
# sources (a clean clone, CI) is quick. Sourced by the build scripts, never run.
# Usage: define_lancador <source folder>; then "${lancador[@]}" goes to cmake's configure step.
define_lancador() {
  lancador=()
  command -v ccache >/dev/null || return 0
  export CCACHE_BASEDIR=$1
  lancador=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
}
