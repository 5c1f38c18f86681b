#pragma once

// Every action in one include.
#include "engine/Action.h"
#include "engine/ActionManager.h"
#include "engine/Animation.h"
#include "engine/EaseActions.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
