#!/usr/bin/env bash
# The unit and window tests once more, built with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/).
# Only the test programs that run here are built. Leaks of third-party libraries are suppressed in
# scripts/lsan-supressoes.txt, each with its reason; our own code must have none.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset sanitizadores

# Every test that is not end-to-end (the libraries with tests are named once, in tests/CMakeLists.txt); their programs
# are the targets to build (the layering tests build their own).
fora='^e2e$'
mapfile -t testes < <(ctest --test-dir build-asan -N -LE "$fora" | sed -n 's/^ *Test *#[0-9]*: *//p' |
  grep -v '^testeSemWidgets_')
cmake --build --preset sanitizadores --target "${testes[@]}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan-supressoes.txt:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --preset sanitizadores -LE "$fora"
