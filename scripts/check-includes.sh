#!/usr/bin/env bash
# The layers' include rules: hosts -> game -> engine, never back up; the game touches no
# platform library; inside the game the store and its tables include no scene. Prints each
# breach as FILE:LINE: what, and fails when there is one. `--root DIR` checks another tree
# (the self-test uses it); `--self-test` plants one breach of each kind in a scratch tree and
# fails unless every one is caught.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" = "--root" ]; then root=$2; shift 2; fi

game_dirs='store|shell|bridge|model|office|common|makeup|dress|pickers|show|photo|tutorial'

# Lines `FILE:LINE:#include ...` of the C++ files under a folder of the tree.
includes() {
    [ -d "$root/$1" ] || return 0
    (cd "$root" && grep -rnE --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include' "$1" || true)
}

breaches=$(
    set +o pipefail
    # The engine knows nothing of the game or the hosts.
    includes engine | grep -E "#include \"($game_dirs)/" | sed 's/$/   <- the engine includes the game/'
    includes engine | grep -E '#include "(Desktop|AppSelection|JavaHost|Script|EngineDemo|DemoExtras)[A-Za-z]*\.h"' |
        sed 's/$/   <- the engine includes a host/'
    # The game stands on the engine and the standard library only.
    includes Classes | grep -E '#include "(Desktop|AppSelection|JavaHost|Script|EngineDemo|DemoExtras)[A-Za-z]*\.h"' |
        sed 's/$/   <- the game includes a host/'
    includes Classes | grep -E '#include <(SDL|EGL/|GLES|GL/|ft2build|freetype|fontconfig|png\.h|vorbis|mpg123|tinyxml2)' |
        sed 's/$/   <- the game includes a platform library/'
    includes Classes | grep -E '#include <jni\.h>' | grep -v '^Classes/shell/NativeEntryPoints\.cpp:' |
        sed 's/$/   <- JNI outside the entry points/'
    # The store and its tables reach scenes only through the room contract.
    includes Classes/store | grep -E "#include \"($game_dirs)/" |
        grep -vE '#include "(store/|common/GameTags\.h|common/Room\.h)' | sed 's/$/   <- the store includes a scene or a scene helper/'
    true
)

if [ -n "$breaches" ]; then
    echo "$breaches"
    echo "includes: $(echo "$breaches" | wc -l) breaches of the layers" >&2
    exit 1
fi

if [ "${1:-}" = "--self-test" ]; then
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    mkdir -p "$scratch/engine/src" "$scratch/Classes/store" "$scratch/Classes/office"
    plant() { printf '#include %s\n' "$2" > "$scratch/$1"; }
    plant engine/src/a.cpp '"office/Office.h"'
    plant engine/src/b.cpp '"DesktopHost.h"'
    plant Classes/office/c.cpp '<SDL2/SDL.h>'
    plant Classes/office/d.cpp '<jni.h>'
    plant Classes/office/e.cpp '"DesktopHost.h"'
    plant Classes/store/f.cpp '"office/Office.h"'
    plant Classes/store/g.cpp '"common/TopBar.h"'
    printf '#include "store/DataManager.h"\n#include "common/Room.h"\n' > "$scratch/Classes/store/ok.cpp"
    found=$(bash "$0" --root "$scratch" 2>/dev/null | grep -c '<-' || true)
    if [ "$found" != 7 ]; then
        echo "includes self-test: caught $found of 7 planted breaches" >&2
        bash "$0" --root "$scratch" || true
        exit 1
    fi
    echo "includes self-test: all 7 planted breaches caught"
    exit 0
fi
echo "includes: the layers hold (hosts -> game -> engine; the store includes no scene)"
