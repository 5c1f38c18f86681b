/*
 * Holds the tutorial's script as one constant table per stage and looks steps up in it. A caller
 * passes a stage and a step number; the stage picks the table, and a search by number finds the
 * row. Each row names the step that follows, so the order of play comes from those links and not
 * from the row order. Nothing here changes at run time, so the returned pointers stay valid for
 * the whole program.
 */
#include "tutorial/TutorialSteps.h"
#include <cstddef>

namespace {

using A = TutorialAdvance;

constexpr const char* kClick = "button_2.ogg";
constexpr const char* kThumb = "button.ogg";

// Step 60 is where the office waits for the first hire's reward to finish; it sits between
// steps 6 and 7 and keeps the number it always had.
constexpr TutorialStep kOffice[] = {
    {0, false, A::AnyTouch, 0, 0, kClick, 1},        {1, false, A::UnderFinger, 10, 50, kClick, 2},
    {2, false, A::UnderFinger, 25, 25, kClick, 3},   {3, false, A::None, 0, 0, nullptr, 4},
    {4, false, A::None, 0, 0, nullptr, 5},           {5, false, A::UnderFinger, 25, 25, kClick, 6},
    {6, true, A::OverFinger, 25, 25, nullptr, 60},   {60, false, A::None, 0, 0, nullptr, 7},
    {7, true, A::OverFinger, 25, 25, kClick, 8},     {8, false, A::UnderFinger, 25, 25, kClick, 9},
    {9, false, A::UnderFinger, 25, 25, kClick, 10},  {10, false, A::UnderFinger, 25, 25, kClick, 11},
    {11, false, A::UnderFinger, 25, 25, kClick, 12}, {12, false, A::None, 0, 0, nullptr, -1},
};

// Step 1 has no band or sound because the drag handlers finish it; they set step 2 themselves,
// which has to agree with the next value here.
constexpr TutorialStep kMakeup[] = {
    {0, true, A::OverFinger, 10, 50, kThumb, 1},
    {1, true, A::StickDrag, 0, 0, nullptr, 2},
    {2, false, A::UnderFinger, 25, 25, kClick, 3},
    {3, false, A::None, 0, 0, nullptr, -1},
};

constexpr TutorialStep kHair[] = {
    {0, true, A::OverFinger, 10, 50, kThumb, 1},
    {1, false, A::UnderFinger, 25, 25, nullptr, 2},
    {2, false, A::None, 0, 0, nullptr, -1},
};

// Even steps pick the first thumbnail of a tab, odd ones the next tab, until the crown;
// then the complete button and the finalize popup's OK.
constexpr TutorialStep kDress[] = {
    {0, true, A::OverFinger, 10, 70, kThumb, 1},    {1, true, A::OverFinger, 10, 50, kClick, 2},
    {2, true, A::OverFinger, 10, 70, kThumb, 3},    {3, true, A::OverFinger, 10, 50, kClick, 4},
    {4, true, A::OverFinger, 10, 70, kThumb, 5},    {5, true, A::OverFinger, 10, 50, kClick, 6},
    {6, true, A::OverFinger, 10, 70, kThumb, 7},    {7, true, A::OverFinger, 10, 50, kClick, 8},
    {8, true, A::OverFinger, 10, 70, kThumb, 9},    {9, false, A::UnderFinger, 25, 25, nullptr, 10},
    {10, true, A::OverFinger, 10, 50, nullptr, 11}, {11, false, A::None, 0, 0, nullptr, -1},
};

constexpr TutorialStep kShow[] = {
    {0, false, A::None, 0, 0, nullptr, 1},
    {1, false, A::UnderFingerNoPopup, 10, 50, nullptr, 2},
    {2, false, A::None, 0, 0, nullptr, 3},
    {3, false, A::None, 0, 0, nullptr, -1},
};

// Compares numbers instead of indexing, since a row's place can differ from its step: in kOffice
// step 60 is at index 7 and step 7 at index 8.
template <std::size_t N> const TutorialStep* find(const TutorialStep (&table)[N], int32_t step) {
    for (const TutorialStep& s : table) {
        if (s.step == step) return &s;
    }
    return nullptr;
}

} // namespace

// An unknown stage and an unknown step, such as the -1 that ends a stage, both give null.
const TutorialStep* tutorialStep(int32_t stage, int32_t step) {
    switch (stage) {
    case kTutorialOffice: return find(kOffice, step);
    case kTutorialMakeup: return find(kMakeup, step);
    case kTutorialHair: return find(kHair, step);
    case kTutorialDress: return find(kDress, step);
    case kTutorialShow: return find(kShow, step);
    default: return nullptr;
    }
}
