/*
 * Holds a request flag: several requests made before it is taken count as one.
 */
#include "engine/render/UnusedAssets.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<bool> requested{false};
}  // namespace

void UnloadUnusedAssets() { requested = true; }

bool internal::TakeUnloadUnusedAssetsRequest() { return requested.exchange(false); }

}  // namespace engine
