#pragma once

#include <string>
#include <vector>

#include "bridge/Modeljni.h"
#include "engine/Bridge.h"

// Registers the host's yes/no box so that every call writes "showYesNoBox|title|text|yes|no"
// into `calls`, the way a reader checks what the player was asked.
inline void logYesNoBox(engine::BridgeRegistry& reg, std::vector<std::string>& calls) {
    reg.registerStatic(kHostClass, "showYesNoBox",
                       "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                       [&calls](engine::BridgeObject, const std::vector<engine::BridgeValue>& a) {
                           std::string call = "showYesNoBox";
                           for (const engine::BridgeValue& v : a) {
                               call += "|" + std::get<std::string>(v);
                           }
                           calls.push_back(call);
                           return engine::BridgeValue{};
                       });
}
