// Writes the game's icon for the desktop menu: make_icon ASSETS_ROOT OUT.png
#include "DesktopIcon.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_icon ASSETS_ROOT OUT.png\n");
        return 2;
    }
    auto icon = desktop_icon::fromAssets(argv[1]);
    if (!icon || !icon->saveToFile(argv[2])) {
        std::fprintf(stderr, "make_icon: no icon written to %s\n", argv[2]);
        return 1;
    }
    return 0;
}
