#!/usr/bin/env bash
# The unit and window tests once more, built with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/).
# Only the test programs that run here are built. Leaks of third-party libraries are suppressed in
# scripts/lsan-supressoes.txt, each with its reason; our own code must have none.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset sanitizadores

# Every test that is not end-to-end (the libraries with tests are named once, in tests/CMakeLists.txt); the tests
# named after their programs give the targets to build (a program may also serve other tests, as the calculator's
# window on small screens; the layering tests build their own).
fora='^e2e$'
mapfile -t testes < <(ctest --test-dir build-asan -N -LE "$fora" | sed -n 's/^ *Test *#[0-9]*: *//p' |
  grep -v '^testeSemWidgets_')
declare -A alvos
while read -r alvo; do alvos[$alvo]=1; done < <(ninja -C build-asan -t targets all | sed -n 's/^\([A-Za-z0-9_]*\): phony$/\1/p')
programas=()
for teste in "${testes[@]}"; do
  [ -z "${alvos[$teste]:-}" ] || programas+=("$teste")
done
cmake --build --preset sanitizadores --target "${programas[@]}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan-supressoes.txt:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --preset sanitizadores -LE "$fora"
