// The app-open ad manager as a table of operation sequences against the ad SDK's double: what each
// step loads, stores, presents and writes.
#include "NuvKit/OpenAppAdsManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dispatch/MainQueue.h"
#include "platform/system/WindowScene.h"
#include "tests/NuvKit/ScriptedAdsFixture.h"

namespace NuvKit {
namespace {

namespace sys = platform::system;
namespace ui = platform::ui;

// A window's root view controller that shows every ad it is asked to, by its headline, and lets
// the test close the last one.
struct RecordingController : sys::ViewController {
    std::vector<std::string> shown;
    std::function<void()> closeLast;

    bool presentFullScreen(ui::View, std::string label, std::function<void()> onDismiss) override {
        shown.push_back(label);
        closeLast = std::move(onDismiss);
        return true;
    }
};

struct Case {
    const char* name;
    // One step a line: the step, a colon, and what it brought about, by kind: "load" for each
    // load asked of the SDK, then "present X" for each ad the SDK was asked to present, "shown"
    // for each cover that came on screen, "ready" for each console line "Ad is ready".
    std::vector<std::string> steps;
};

class OpenAppAdsManagerTest : public ScriptedAdsFixture, public testing::WithParamInterface<Case> {
  protected:
    void TearDown() override {
        manager.reset();
        ScriptedAdsFixture::TearDown();
    }

    void connectWindowScene() {
        auto scene = std::make_shared<sys::WindowScene>();
        scene->addWindow(std::make_shared<sys::Window>(root));
        application->connect(scene);
    }

    // Runs one step, then the main queue, and says what it brought about.
    std::string run(const std::string& step) {
        const std::size_t loads = backend->loads().size();
        const std::size_t presentations = backend->presentations().size();
        const std::size_t shown = root->shown.size();
        testing::internal::CaptureStdout();
        perform(step);
        settle();
        const std::string printed = testing::internal::GetCapturedStdout();

        std::string effects;
        auto add = [&effects](const std::string& effect) {
            effects += (effects.empty() ? "" : ", ") + effect;
        };
        for (std::size_t i = loads; i < backend->loads().size(); ++i) {
            EXPECT_EQ(backend->loads()[i].adUnitID, "unit-open");
            add("load");
        }
        for (std::size_t i = presentations; i < backend->presentations().size(); ++i) {
            add("present " + backend->presentations()[i]);
        }
        for (std::size_t i = shown; i < root->shown.size(); ++i) {
            add("shown");
        }
        std::istringstream lines(printed);
        for (std::string line; std::getline(lines, line);) {
            add(line == "Ad is ready" ? "ready" : "printed " + line);
        }
        return step + ":" + (effects.empty() ? "" : " " + effects);
    }

    void perform(const std::string& step) {
        std::istringstream words(step);
        std::string verb;
        words >> verb;
        if (verb == "load") {
            manager->loadAppOpenAd();
        } else if (verb == "request") {
            manager->requestAppOpenAd();
        } else if (verb == "show") {
            manager->showAdIfLoaded();
        } else if (verb == "try") {
            manager->tryToPresentAd();
        } else if (verb == "answer") {
            // Pairs of a load's index and the answer: an ad's name, or "error".
            std::size_t index = 0;
            std::string answer;
            while (words >> index >> answer) {
                if (answer == "error") {
                    backend->fail(index, {sys::AdError::Code::noFill, "no fill"});
                } else {
                    backend->complete(index, {answer, answer, "", nullptr});
                }
            }
        } else if (verb == "close") {
            root->closeLast();
        } else if (verb == "connect") {
            std::string what;
            words >> what;
            if (what == "window-scene") {
                connectWindowScene();
            } else if (what == "scene") {
                application->connect(std::make_shared<sys::Scene>());
            } else {
                application->connect(std::make_shared<sys::WindowScene>());
            }
        } else if (verb == "drop") {
            manager.reset();
        } else {
            FAIL() << "unknown step " << step;
        }
    }

    std::shared_ptr<RecordingController> root = std::make_shared<RecordingController>();
    std::shared_ptr<OpenAppAdsManager> manager = OpenAppAdsManager::make("unit-open");
};

TEST_P(OpenAppAdsManagerTest, eachStepBringsAboutWhatItShould) {
    std::vector<std::string> steps;
    std::vector<std::string> expected;
    for (const std::string& line : GetParam().steps) {
        steps.push_back(line.substr(0, line.find(':')));
        expected.push_back(line);
    }
    std::vector<std::string> happened;
    for (const std::string& step : steps) {
        happened.push_back(run(step));
    }
    EXPECT_EQ(happened, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, OpenAppAdsManagerTest,
    testing::Values(
        Case{"showBeforeAnyLoadDoesNothingAndLoadsNothing",
             {"connect window-scene:", "show:", "answer:"}},
        Case{"twoTriesWithNothingStoredStartTwoLoadsAndEachPresentsWhatIsStoredThen",
             {"connect window-scene:", "try: load", "try: load",
              "answer 0 first: present first, shown, ready",
              "answer 1 second: present second, shown, ready"}},
        Case{"bothAnsweredAtOnceTheLaterAdIsAskedToPresentTwice",
             // Its second presentation fails, and a reload follows.
             {"connect window-scene:", "try: load", "try: load",
              "answer 0 first 1 second: load, present second, present second, shown, ready, "
              "ready"}},
        Case{"aRequestWithoutAWindowStoresAndPresentsNothingALaterShowPresents",
             {"request: load", "answer 0 house: ready",
              "show:", "connect window-scene:", "show: present house, shown"}},
        Case{"afterADismissalTheSameAdStaysUntilTheReloadCompletes",
             // Shown once, the ad cannot be presented again: that failure reloads too.
             {"connect window-scene:", "request: load",
              "answer 0 first: present first, shown, ready", "close: load",
              "show: load, present first", "answer 1 second: ready", "answer 2 third: ready",
              "show: present third, shown"}},
        Case{"aFailedLoadClearsTheStoredAd",
             {"connect window-scene:", "load: load", "answer 0 house: ready", "load: load",
              "answer 1 error:", "show:", "try: load"}},
        Case{"aFirstSceneThatIsNotAWindowSceneFindsNoRootViewController",
             {"connect scene:", "connect window-scene:", "load: load", "answer 0 house: ready",
              "show:", "try: load"}},
        Case{"aWindowSceneWithoutAWindowFindsNoRootViewController",
             {"connect empty-window-scene:", "connect window-scene:", "request: load",
              "answer 0 house: ready", "show:"}},
        Case{"aLoadInFlightKeepsTheManagerAlive",
             {"load: load", "drop:", "answer 0 house: ready"}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace NuvKit
