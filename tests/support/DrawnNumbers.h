#pragma once

// Reads back a number the game drew as digit images: the digit labels a counter, price tag
// or level badge carries, ones digit first at `firstTag`, each further digit one tag up.

#include <string>

#include "engine/LabelAtlas.h"
#include "engine/Node.h"

namespace harness {

inline std::string drawnNumber(engine::Node* sprite, int firstTag) {
    std::string out;
    if (!sprite) return out;
    for (int tag = firstTag; tag < firstTag + 10; ++tag) {
        auto* label = dynamic_cast<engine::LabelAtlas*>(sprite->getChildByTag(tag));
        if (!label) break;
        out = label->getString() + out;
    }
    return out;
}

// A coin or diamond counter or a price tag (ones digit tagged 147).
inline std::string shownNumber(engine::Node* counter) { return drawnNumber(counter, 147); }
// A level badge: in the office its ones digit is tagged 733, elsewhere 668.
inline std::string shownLevel(engine::Node* badge, bool office = true) {
    return drawnNumber(badge, office ? 733 : 668);
}

} // namespace harness
