#pragma once
// The device facts every error mail carries: 16 values, each followed by its label, read
// afresh for every report. The last value (the maximum texture size) has no line break.

#include <string>

std::string BuildDeviceReport();
