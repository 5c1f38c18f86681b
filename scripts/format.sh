#!/usr/bin/env bash
# Formats the tracked C++ sources with the committed .clang-format, or (--check) lists the
# files that differ from it and fails.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -co --exclude-standard '*.cpp' '*.h' | while read -r f; do [ -f "$f" ] && echo "$f"; done)
if [ "${1:-}" = "--check" ]; then
    bad=$(clang-format --dry-run "${files[@]}" 2>&1 | grep -o '^[^:]*:[0-9]*:[0-9]*: warning' | cut -d: -f1 | sort -u || true)
    if [ -n "$bad" ]; then
        echo "not formatted (run make format):"
        echo "$bad" | sed 's/^/  /'
        exit 1
    fi
    echo "format: ${#files[@]} files as .clang-format says"
else
    clang-format -i "${files[@]}"
fi
