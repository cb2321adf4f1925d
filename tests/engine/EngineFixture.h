/*
 * Resets the shared runtime before and after each test and gathers what the engine logs into a
 * list while the test runs, so that a test can step whole frames and then count the entries of a
 * level.
 */
#pragma once
// A fresh engine for each test: empty scenes, a fixed 0.02 s step, the null backend.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Runtime::Get().ResetForTests();
    engine::Runtime::Get().SetFixedStep(0.02f);
    logId_ = engine::Log::Subscribe([this](const engine::LogEntry& e) { log.push_back(e); });
  }
  void TearDown() override {
    // The subscriber holds a pointer to this fixture, so it is taken off before the fixture goes
    // away.
    engine::Log::Unsubscribe(logId_);
    engine::Runtime::Get().ResetForTests();
  }
  engine::Scene& scene() { return engine::SceneManager::GetActiveScene(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Runtime::Get().Step();
  }
  int CountLevel(engine::LogLevel level) const {
    int n = 0;
    for (const auto& e : log) n += e.level == level;
    return n;
  }

  std::vector<engine::LogEntry> log;

 private:
  int logId_ = 0;
};
