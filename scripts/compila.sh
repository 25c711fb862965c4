#!/usr/bin/env bash
# Configures (preset linux) and builds the programs, their tables, the tests and the benchmarks into build/.
# Extra arguments go to the configure step (e.g. -DAPURADOR_SENHA_TABELAS=...).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset linux "$@"
cmake --build --preset linux
