#pragma once

// The popup kinds that say one thing and wait for a button: the finalize question (14), the
// notices of a missing garment (15-19), the rating request (21) and the photo hint (23).

class PopupLayer;

class MessagePopup {
public:
    // The text entry a kind shows, or -1 for kinds that are not messages.
    [[nodiscard]] static int textEntry(int kind);
    static void build(PopupLayer& popup);
    static void button(PopupLayer& popup, int tag);
};
