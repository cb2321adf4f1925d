#include "core/StopSignals.h"

#include <csignal>

#include "engine/core/Application.h"

namespace engine {
namespace {

volatile std::sig_atomic_t stopSignal = 0;

extern "C" void NoteStopSignal(int signal) { stopSignal = signal; }

}  // namespace

void Application::QuitOnStopSignals() {
  struct sigaction action {};
  action.sa_handler = NoteStopSignal;
  sigemptyset(&action.sa_mask);
  // The first one asks; a second one, while the game is still quitting, ends it at once.
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

namespace internal {

const char* TakeStopSignal() {
  const int signal = stopSignal;
  if (signal == 0) return nullptr;
  stopSignal = 0;
  switch (signal) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
  }
}

}  // namespace internal
}  // namespace engine
