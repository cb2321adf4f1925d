/*
 * Gives each test a reset engine that moves only when the test steps it, 0.02 s a frame, and keeps
 * what the engine logs in the meantime so that a test can count entries by level.
 */
#pragma once
// A fresh engine for each test: empty scenes, a fixed 0.02 s step, the null backend.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Time.h"

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Runtime::Get().ResetForTests();
    engine::Runtime::Get().SetFixedStep(0.02f);
    logId_ = engine::Log::Subscribe([this](const engine::LogEntry& e) { log.push_back(e); });
  }
  void TearDown() override {
    // The subscribed lambda holds this fixture, so it has to go before the fixture does.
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
