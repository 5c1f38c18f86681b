#pragma once

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {

// One finger from the moment it comes down until it is lifted or cancelled. Locations are
// in design points, GL convention (origin bottom-left).
class Touch : public Ref {
public:
    Touch(int id, Vec2 location) : m_id(id), m_location(location), m_previous(location), m_start(location) {}

    [[nodiscard]] int getID() const { return m_id; }
    [[nodiscard]] Vec2 getLocation() const { return m_location; }
    [[nodiscard]] Vec2 getPreviousLocation() const { return m_previous; }
    [[nodiscard]] Vec2 getStartLocation() const { return m_start; }
    // Movement since the previous event of this finger.
    [[nodiscard]] Vec2 getDelta() const { return m_location - m_previous; }

    // The finger moved to `location`; the old location becomes the previous one.
    void moveTo(Vec2 location) {
        m_previous = m_location;
        m_location = location;
    }

private:
    int m_id;
    Vec2 m_location, m_previous, m_start;
};

} // namespace engine
