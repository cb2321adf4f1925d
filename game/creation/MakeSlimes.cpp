#include "game/creation/MakeSlimes.h"

bool MakeSlimes::mouseMoving = false;
