#pragma once

namespace engine {
class Node;
}

// Tags of the extras in the demo layer, so scripts and tests can find them.
inline constexpr int kTagDemoLabels = 7110; // English, then Korean (7111) and Japanese (7112)
inline constexpr int kTagDemoDigits = 7113;
inline constexpr int kTagDemoProgress = 7120;
inline constexpr int kTagDemoParticles = 7130;
inline constexpr int kTagDemoSteam = 7131;
inline constexpr int kTagDemoClippedList = 7140;
inline constexpr int kTagDemoMenu = 7150;
inline constexpr int kTagDemoStatus = 7151;

// Adds the demo of labels, menus, progress bars, particles and clipping to the engine
// demo scene. `root` is the demo layer, sized to the visible area.
void addExtrasToDemo(engine::Node* root);
