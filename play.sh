#!/usr/bin/env bash
# Installs what is missing, builds, and runs the game: in a window where there is a display,
# the headless self-playing demo otherwise. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps
scripts/build release
exec build/skyvaulter "$@"
