#!/bin/sh
# Sets up, builds and runs the whole test suite; fails when a test fails.
set -e
cd "$(dirname "$0")/.."
sh scripts/build.sh "$@"
ctest --test-dir build --output-on-failure -j "$(nproc)"
