/*
 * Keeps the one attached host in a shared slot and looks up method descriptors by name.
 */
#include "game/host/HostApplication.h"

#include "engine/core/Application.h"

namespace {
std::shared_ptr<HostApplication>& Slot() {
  static std::shared_ptr<HostApplication> host;
  return host;
}
}  // namespace

std::string_view HostMethodDescriptor(std::string_view name) {
  for (const HostMethod& method : kHostMethods)
    if (method.name == name) return method.descriptor;
  return {};
}

void HostApplication::Attach(std::shared_ptr<HostApplication> host) {
  // Must precede the move below, after which host is null and would be reported as detached.
  engine::Application::SetHostAttached(host != nullptr);
  Slot() = std::move(host);
}

std::shared_ptr<HostApplication> HostApplication::currentActivity() { return Slot(); }
