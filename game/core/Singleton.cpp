#include "game/core/Singleton.h"
