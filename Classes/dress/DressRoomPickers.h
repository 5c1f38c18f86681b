#pragma once

// The picker a dress-room tab opens, made for the current theme.

#include "dress/DressRoomTabs.h"
#include "engine/Layer.h"
#include "engine/Ref.h"

[[nodiscard]] engine::RefPtr<engine::Layer> createDressTabPicker(DressTabPicker kind);
