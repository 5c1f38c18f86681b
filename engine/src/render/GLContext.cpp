#include "engine/GLContext.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>

namespace engine {

namespace {
GLContext* g_current = nullptr;
uint64_t g_nextGeneration = 1;
uint64_t g_currentGeneration = 0;
} // namespace

GLContext::GLContext() : m_generation(g_nextGeneration++) {}

GLContext::~GLContext() {
    if (g_current == this) {
        g_current = nullptr;
        g_currentGeneration = 0;
    }
}

GLContext* GLContext::current() { return g_current; }
uint64_t GLContext::generation() { return g_currentGeneration; }

void GLContext::becomeCurrent() {
    g_current = this;
    g_currentGeneration = m_generation;
}

void setDefaultRendererThreads() {
    if (std::getenv("LP_NUM_THREADS")) {
        return;
    }
    unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::string value = std::to_string(std::min(cores, 4u));
    setenv("LP_NUM_THREADS", value.c_str(), 0);
}

} // namespace engine
