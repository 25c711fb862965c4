#!/usr/bin/env bash
# The unit and window tests once more, built with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/).
# Only the test programs that run here are built. Leaks of third-party libraries are suppressed in
# scripts/lsan-supressoes.txt, each with its reason; our own code must have none.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset sanitizadores

# Every test that is not end-to-end (the libraries with tests are named once, in tests/CMakeLists.txt); the programs
# they run are the targets to build (a program may serve several tests; the layering tests build their own).
fora='^e2e$'
mapfile -t programas < <(ctest --test-dir build-asan --show-only=json-v1 -LE "$fora" | python3 -c '
import json, os, sys
nomes = {os.path.basename(t["command"][0]) for t in json.load(sys.stdin)["tests"] if "command" in t}
print("\n".join(sorted(n for n in nomes if n.startswith("teste"))))')
cmake --build --preset sanitizadores --target "${programas[@]}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan-supressoes.txt:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --preset sanitizadores -LE "$fora"
