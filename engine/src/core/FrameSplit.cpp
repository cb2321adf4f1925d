/*
 * Sums the renderer's milliseconds until they are taken, which resets the sum so none count twice.
 */
#include "core/FrameSplit.h"

namespace engine::internal {
namespace {
double gRendererWork = 0.0;
}

FrameSplit& LastFrameSplit() {
  static FrameSplit split;
  return split;
}

void AddRendererWork(double ms) { gRendererWork += ms; }

double TakeRendererWork() {
  const double ms = gRendererWork;
  gRendererWork = 0.0;
  return ms;
}

}  // namespace engine::internal
