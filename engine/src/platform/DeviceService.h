#pragma once
// The device facts of an error report (model, name, kind, a stable identifier, operating
// system, processor, memory). The graphics facts come from the renderer, not from here.

#include "core/AppInternal.h"

namespace engine::platform {

using DeviceFacts = internal::DeviceFacts;

class DeviceService {
 public:
  virtual ~DeviceService() = default;
  // Read afresh for every report. The identifier must never be one the player could be
  // traced by elsewhere (hash it).
  virtual DeviceFacts Read() = 0;
};

}  // namespace engine::platform
