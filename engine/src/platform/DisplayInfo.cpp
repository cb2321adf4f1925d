/*
 * Forwards each question to the current platform's display service and stores nothing, so an
 * answer is what that service reports at the call.
 */
#include "engine/platform/DisplayInfo.h"

#include "platform/PlatformSet.h"

namespace engine {

int DisplayInfo::currentResolutionWidth() { return platform::Services().display->width(); }
int DisplayInfo::currentResolutionHeight() { return platform::Services().display->height(); }
float DisplayInfo::dpi() { return platform::Services().display->dpi(); }
bool DisplayInfo::fullScreen() { return platform::Services().display->fullScreen(); }

}  // namespace engine
