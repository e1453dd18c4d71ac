#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite through CTest.
#   ./test.sh             normal build
#   ./test.sh --sanitize  ASan + UBSan build
set -euo pipefail
cd "$(dirname "$0")"
kind=release; dir=build
if [ "${1:-}" = "--sanitize" ]; then kind=sanitize; dir=build-sanitize; shift; fi
scripts/install-deps
scripts/build "$kind"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
jobs="$(nproc 2>/dev/null || echo 2)"
ctest --test-dir "$dir" --output-on-failure -j "$jobs" "$@"
