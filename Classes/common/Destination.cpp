/*
 * Logs requests for unbuilt destinations and remembers the latest one until it is forgotten.
 */
#include "common/Destination.h"

#include "engine/Log.h"

namespace {
std::optional<Destination> s_lastUnbuilt;
}

void notBuiltYet(const char* who, const Destination& where) {
    engine::log("%s: %s is not built yet", who, where.name.c_str());
    // Kept as a copy, replacing any earlier request.
    s_lastUnbuilt = where;
}

const std::optional<Destination>& lastUnbuiltRequest() { return s_lastUnbuilt; }

void forgetUnbuiltRequest() { s_lastUnbuilt.reset(); }
