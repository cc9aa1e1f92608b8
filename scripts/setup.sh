#!/bin/sh
# Installs what the build, the tests and the benchmarks need (Debian, as root).
# Quick when everything is already there; "--always" refreshes the package
# lists and installs regardless, as CI wants.
set -e
PKGS="cmake make g++ libgtest-dev libbenchmark-dev libglu1-mesa-dev libqhull-dev lib3ds-dev assimp-utils"
missing=""
for p in $PKGS; do
  dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"
done
[ "$1" = "--always" ] && missing="$PKGS"
if [ -n "$missing" ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends $missing
fi
