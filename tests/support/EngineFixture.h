#pragma once
// A headless engine per test, with a log capture and the test data folder as the first resource root.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Resources.h"

namespace lw::test {

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::SetRoots({LW_TEST_DATA, LW_BUILD_ASSETS, LW_SOURCE_ASSETS});
        log = std::make_shared<CaptureSink>();
        Log::AddSink(log);
        Log::SetStderrEnabled(false);
        EngineSettings s;
        s.headless = true;
        s.render = false;
        engine = std::make_unique<Engine>(s);
    }
    void TearDown() override {
        engine.reset();
        Log::RemoveSink(log);
        Log::SetStderrEnabled(true);
        Time::Reset();
        Resources::SetRoots({LW_BUILD_ASSETS, LW_SOURCE_ASSETS});
    }
    /// Runs n frames of 1/60 s.
    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) engine->Frame(dt);
    }
    Scene& NewScene(const char* name = "Test") { return engine->CreateScene(name); }

    std::unique_ptr<Engine> engine;
    std::shared_ptr<CaptureSink> log;
};

} // namespace lw::test
