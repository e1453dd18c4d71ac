#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite through CTest.
#   ./test.sh             normal build
#   ./test.sh --sanitize  ASan + UBSan build
#   ./test.sh --format-check  only checks that every source follows .clang-format
set -euo pipefail
cd "$(dirname "$0")"
kind=release; dir=build
if [ "${1:-}" = "--sanitize" ]; then kind=sanitize; dir=build-sanitize; shift; fi
if [ "${1:-}" = "--format-check" ]; then scripts/install-deps --tests; exec scripts/format-check; fi
scripts/install-deps --tests
scripts/build "$kind" --tests
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
jobs="$(nproc 2>/dev/null || echo 2)"
ctest --test-dir "$dir" --output-on-failure -j "$jobs" "$@"
