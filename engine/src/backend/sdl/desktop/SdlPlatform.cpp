/*
 * Answers the desktop's platform questions with fixed values; a null renderer name becomes an
 * empty text.
 */
#include "backend/sdl/SdlPlatform.h"

namespace engine::internal {

Uint32 PlatformWindowFlags() { return 0; }
bool PlatformPacesFrames() { return false; }
std::string PlatformRendererName(const char* reported) { return reported ? reported : ""; }
bool PlatformCopiesStillDepths() { return true; }

}  // namespace engine::internal
