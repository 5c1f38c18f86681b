#include "engine/GLContext.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <sched.h>
#include <string>
#include <thread>

namespace engine {

namespace {
// Current is per thread, as in EGL: a context may be made on one thread, let go there and
// taken up by another.
thread_local GLContext* g_current = nullptr;
std::atomic<uint64_t> g_nextGeneration{1};
thread_local uint64_t g_currentGeneration = 0;
} // namespace

GLContext::GLContext() : m_generation(g_nextGeneration++) {}

GLContext::~GLContext() { stopBeingCurrent(); }

GLContext* GLContext::current() { return g_current; }
uint64_t GLContext::generation() { return g_currentGeneration; }

void GLContext::becomeCurrent() {
    g_current = this;
    g_currentGeneration = m_generation;
}

void GLContext::stopBeingCurrent() {
    if (g_current == this) {
        g_current = nullptr;
        g_currentGeneration = 0;
    }
}

void setRendererDefaults() {
#ifdef __GLIBC__
    // Up to this much free memory stays at the top of the heap before it is given back.
    constexpr int kKeptHeapBytes = 32 << 20;
    mallopt(M_TRIM_THRESHOLD, kKeptHeapBytes);
#endif
    if (std::getenv("LP_NUM_THREADS")) {
        return;
    }
    // The cores this process may run on (taskset, container limits), not all the machine
    // has: more rasterizer threads than cores only fight over them.
    unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0) {
        cores = std::min(cores, unsigned(CPU_COUNT(&allowed)));
    }
    std::string value = std::to_string(std::min(cores, 4u));
    setenv("LP_NUM_THREADS", value.c_str(), 0);
}

} // namespace engine
