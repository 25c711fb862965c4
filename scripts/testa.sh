#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: unit, window and end-to-end tests, then the fuzz corpus replay.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/instala-dependencias.sh
bash scripts/compila.sh
ctest --preset linux
cmake --preset fuzz
cmake --build --preset fuzz
ctest --preset fuzz
