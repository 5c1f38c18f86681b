#pragma once

// Where a button or a step of the game leads: a popup of some kind, another scene, or a
// layer over the current one, named in the same terms whether it was asked for (a scene
// the factory moves to) or is seen on the stage (tests and the monkey compare them).

#include <string>

struct Destination {
    enum class Kind { Popup, Scene, Layer };
    Kind kind = Kind::Popup;
    // The popup's kind, or the scene's or layer's tag (0 when it has none).
    int id = 0;
    std::string name;

    // Targets without a tag are told apart by name.
    [[nodiscard]] bool operator==(const Destination& o) const {
        return kind == o.kind && id == o.id && (id != 0 || name == o.name);
    }
};

[[nodiscard]] inline Destination popupDestination(int kind, std::string name) {
    return {Destination::Kind::Popup, kind, std::move(name)};
}
[[nodiscard]] inline Destination sceneDestination(int tag, std::string name) {
    return {Destination::Kind::Scene, tag, std::move(name)};
}
[[nodiscard]] inline Destination layerDestination(int tag, std::string name) {
    return {Destination::Kind::Layer, tag, std::move(name)};
}
