// artgen: draws every image, particle file, sound and tune the game loads.
//   artgen --out ASSETS_ROOT [--threads N] [--quiet] [NAME...]   files go to ASSETS_ROOT/hd
//   artgen --contact-sheets DIR                                   sheets of models, items and interface
//   artgen --list                                                 the manifest
#include "../src/jobs.h"

#include <sched.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// The cores this process may run on (a build limited to two cores gets two workers).
unsigned usableCores() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
    return std::thread::hardware_concurrency();
}

} // namespace

int main(int argc, char** argv) {
    std::string out, sheets;
    unsigned threads = usableCores();
    bool quiet = false, list = false;
    std::vector<std::string> only;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (a == "--contact-sheets" && i + 1 < argc)
            sheets = argv[++i];
        else if (a == "--threads" && i + 1 < argc)
            threads = static_cast<unsigned>(std::atoi(argv[++i]));
        else if (a == "--quiet")
            quiet = true;
        else if (a == "--list")
            list = true;
        else if (!a.empty() && a[0] != '-')
            only.push_back(a);
        else {
            std::fprintf(stderr, "usage: artgen --out ASSETS_ROOT [--threads N] [--quiet] [NAME...]\n"
                                 "       artgen --contact-sheets DIR\n       artgen --list\n");
            return 2;
        }
    }
    if (list) {
        for (auto& a : artgen::manifest()) std::printf("%s %d %d %.3f\n", a.name.c_str(), a.width, a.height, a.seconds);
        return 0;
    }
    if (!sheets.empty()) return artgen::writeContactSheets(sheets) ? 0 : 1;
    if (out.empty()) {
        std::fprintf(stderr, "artgen: --out is required\n");
        return 2;
    }
    for (auto& n : only)
        if (!artgen::findAsset(n)) {
            std::fprintf(stderr, "artgen: no asset named %s\n", n.c_str());
            return 2;
        }
    int failed = artgen::generate(out + "/hd", only, threads ? threads : 1, quiet);
    return failed ? 1 : 0;
}
