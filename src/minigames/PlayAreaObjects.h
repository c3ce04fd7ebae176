#pragma once
// The three arcade play areas, as the object factory builds them.

#include "minigames/PlayAreaBobbler.h"
#include "minigames/PlayAreaBreaker.h"
#include "minigames/PlayAreaShooter.h"
