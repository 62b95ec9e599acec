#pragma once

// A fixture for the kit's ad wrappers: the ad SDK's double and a scripted application object are
// installed for each test (the application without scenes until the test connects some), and the
// main queue runs on the test's thread.

#include <memory>

#include "platform/system/ScriptedAdBackend.h"
#include "platform/system/ScriptedApplication.h"
#include "tests/platform/dispatch/MainQueueFixture.h"

namespace NuvKit {

class ScriptedAdsFixture : public platform::MainQueueFixture {
  protected:
    void SetUp() override {
        MainQueueFixture::SetUp();
        platform::system::AdBackend::install(backend);
        platform::system::Application::install(application);
    }
    void TearDown() override {
        platform::system::AdBackend::install(nullptr);
        platform::system::Application::install(nullptr);
        MainQueueFixture::TearDown();
    }

    std::shared_ptr<platform::system::ScriptedAdBackend> backend =
        std::make_shared<platform::system::ScriptedAdBackend>();
    std::shared_ptr<platform::system::ScriptedApplication> application =
        std::make_shared<platform::system::ScriptedApplication>();
};

}  // namespace NuvKit
