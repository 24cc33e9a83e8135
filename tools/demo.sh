#!/usr/bin/env bash
# The main job on the bundled sample data.
set -euo pipefail
build=${1:-build}
echo "Tarnex demo: build in $build"
