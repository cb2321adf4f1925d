/*
 * Builds one text of device facts, a value to a line, by appending each answer of the engine's
 * platform classes in a fixed order.
 */
#include "game/diagnostics/DeviceReport.h"

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/platform/DisplayInfo.h"

std::string BuildDeviceReport() {
  using engine::DisplayInfo;
  using engine::SystemInfo;
  std::string r;
  r += SystemInfo::deviceModel() + ": deviceModel\n";
  r += SystemInfo::deviceName() + " : deviceName\n";
  r += SystemInfo::deviceType() + ": deviceType\n";
  // This identifier, the dpi, the full-screen flag and the texture size carry no label, so a
  // reader can tell them only by their place; keep the order.
  r += SystemInfo::deviceUniqueIdentifier() + "\n";
  r += SystemInfo::operatingSystem() + ": operatingSystem\n";
  r += fmt::format("{} : systemMemorySize\n", SystemInfo::systemMemorySize());
  r += fmt::format("{} : processorCount\n", SystemInfo::processorCount());
  r += SystemInfo::processorType() + ": processorType\n";
  r += fmt::format("{} : currentResolution.width\n", DisplayInfo::currentResolutionWidth());
  r += fmt::format("{} : currentResolution.height\n", DisplayInfo::currentResolutionHeight());
  r += fmt::format("{}\n", DisplayInfo::dpi());
  r += DisplayInfo::fullScreen() ? "True\n" : "False\n";
  r += SystemInfo::graphicsDeviceName() + " : graphicsDeviceName\n";
  r += SystemInfo::graphicsDeviceVendor() + " : graphicsDeviceVendor\n";
  r += fmt::format("{} : graphicsMemorySize\n", SystemInfo::graphicsMemorySize());
  r += fmt::format("{}", SystemInfo::maxTextureSize());
  return r;
}
