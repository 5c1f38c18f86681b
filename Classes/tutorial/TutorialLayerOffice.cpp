// Stage 1: the office. The captions name the buttons; then the quest list is shown, the
// first model is hired and chosen, and the first quest's show is attended.

#include "office/Office.h"
#include "tutorial/TutorialLayer.h"

using namespace engine;

bool TutorialLayer::enterOfficeStep() {
    switch (step) {
    case 1: createFinger(questButtonPoint()); return true;
    default: return true;
    }
}
