#!/usr/bin/env bash
# Runs clang-tidy with the committed .clang-tidy over the game layer's sources, using the
# compile commands of the build tree given (default build/default). Fails on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
[ -f "$build/compile_commands.json" ] || { echo "no $build/compile_commands.json: configure first" >&2; exit 1; }
mapfile -t files < <(git ls-files 'Classes/*.cpp' 'Classes/**/*.cpp' | grep -v NativeEntryPoints.cpp)
out=$(clang-tidy -p "$build" --quiet "${files[@]}" 2>/dev/null | grep -E '^[^ ].*: (warning|error):' || true)
if [ -n "$out" ]; then
    echo "$out"
    echo "lint: $(echo "$out" | wc -l) findings" >&2
    exit 1
fi
echo "lint: ${#files[@]} files clean"
