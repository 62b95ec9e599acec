// App-open ads: loaded from the installed back-end, presented once as a cover of a root view
// controller, the delegate told how the presentation ended, never before `present` returns.
#include "platform/system/AppOpenAd.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dispatch/MainQueue.h"
#include "platform/system/HostingController.h"
#include "platform/system/ScriptedAdBackend.h"
#include "platform/ui/HitTest.h"
#include "platform/ui/ViewHost.h"
#include "platform/ui/Views.h"
#include "tests/platform/dispatch/MainQueueFixture.h"

namespace platform::system {
namespace {

using namespace std::chrono_literals;
namespace ui = platform::ui;

// A root view controller that records what it is asked to present, and can end it as its host
// would.
struct RecordingController : ViewController {
    std::vector<std::string> labels;
    std::function<void()> onDismiss;

    bool presentFullScreen(ui::View, std::string label, std::function<void()> dismissed) override {
        labels.push_back(std::move(label));
        onDismiss = std::move(dismissed);
        return true;
    }
};

// A controller that presents nothing, as most controllers do.
struct PlainController : ViewController {};

// What an ad's delegate heard, in order: "dismissed", or "failed" and the error's code.
struct HeardDelegate : FullScreenContentDelegate {
    std::vector<std::string> heard;
    std::vector<AdError> errors;

    void adDidDismissFullScreenContent(AppOpenAd&) override { heard.push_back("dismissed"); }
    void adDidFailToPresentFullScreenContent(AppOpenAd&, const AdError& error) override {
        heard.push_back("failed");
        errors.push_back(error);
    }
};

AdContent content(std::string identifier) {
    return {std::move(identifier), "Tallyra Pro", "Rates without ads", nullptr};
}

class AppOpenAdTest : public MainQueueFixture {
  protected:
    void SetUp() override {
        MainQueueFixture::SetUp();
        AdBackend::install(backend);
    }
    void TearDown() override {
        AdBackend::install(nullptr);
        MainQueueFixture::TearDown();
    }

    // Loads one ad that the back-end answers with `identifier`.
    std::shared_ptr<AppOpenAd> loaded(const std::string& identifier) {
        std::shared_ptr<AppOpenAd> ad;
        AppOpenAd::load("unit-1", AdRequest{},
                        [&](Result<std::shared_ptr<AppOpenAd>, AdError> r) { ad = r.value(); });
        backend->complete(backend->loads().size() - 1, content(identifier));
        EXPECT_EQ(MainQueue::runUntilIdle(10s), MainQueue::RunOutcome::idle);
        return ad;
    }

    std::shared_ptr<ScriptedAdBackend> backend = std::make_shared<ScriptedAdBackend>();
};

TEST_F(AppOpenAdTest, aLoadAsksTheBackEndForTheUnitAndHearsOnceWithTheAdOrTheError) {
    struct Case {
        const char* name;
        bool succeeds;
    };
    for (const Case& c : {Case{"ad", true}, Case{"error", false}}) {
        int calls = 0;
        std::optional<Result<std::shared_ptr<AppOpenAd>, AdError>> outcome;
        AppOpenAd::load("ca-app-pub-1/open", AdRequest{},
                        [&](Result<std::shared_ptr<AppOpenAd>, AdError> result) {
                            ++calls;
                            outcome.emplace(std::move(result));
                        });
        const std::size_t index = backend->loads().size() - 1;
        EXPECT_EQ(backend->loads()[index].adUnitID, "ca-app-pub-1/open") << c.name;
        EXPECT_EQ(backend->loads()[index].format, AdBackend::Format::appOpen) << c.name;
        if (c.succeeds) {
            backend->complete(index, content("house-1"));
        } else {
            backend->fail(index, {AdError::Code::noFill, "nothing today"});
        }
        EXPECT_EQ(calls, 0) << c.name << ": answered before the main queue ran";
        ASSERT_EQ(MainQueue::runUntilIdle(10s), MainQueue::RunOutcome::idle);
        ASSERT_EQ(calls, 1) << c.name;
        ASSERT_EQ(outcome->ok(), c.succeeds) << c.name;
        if (c.succeeds) {
            EXPECT_EQ(outcome->value()->content().identifier, "house-1");
            EXPECT_EQ(outcome->value()->adUnitID(), "ca-app-pub-1/open");
        } else {
            EXPECT_EQ(outcome->error(), (AdError{AdError::Code::noFill, "nothing today"}));
        }
    }
}

TEST_F(AppOpenAdTest, aPresentationEndsInOneDelegateCallAfterPresentReturns) {
    enum class Root { recording, none, cannotPresent };
    struct Case {
        const char* name;
        Root root;
        std::optional<AdError> refusal;
        // Presentations asked for one after the other.
        int presents;
        std::vector<std::string> labels;
        std::vector<std::string> heardAtOnce;
        std::optional<AdError::Code> failure;
    };
    const Case cases[] = {
        {"shown", Root::recording, std::nullopt, 1, {"ad"}, {}, std::nullopt},
        {"shown twice",
         Root::recording,
         std::nullopt,
         2,
         {"ad"},
         {"failed"},
         AdError::Code::adAlreadyUsed},
        {"no controller",
         Root::none,
         std::nullopt,
         1,
         {},
         {"failed"},
         AdError::Code::presentationFailed},
        {"controller cannot present",
         Root::cannotPresent,
         std::nullopt,
         1,
         {},
         {"failed"},
         AdError::Code::presentationFailed},
        {"back-end refuses",
         Root::recording,
         AdError{AdError::Code::presentationFailed, "refused by the test"},
         1,
         {},
         {"failed"},
         AdError::Code::presentationFailed},
    };
    for (const Case& c : cases) {
        backend->failPresentationsWith(c.refusal);
        const auto ad = loaded(c.name);
        auto delegate = std::make_shared<HeardDelegate>();
        ad->setFullScreenContentDelegate(delegate);
        auto recording = std::make_shared<RecordingController>();
        std::shared_ptr<ViewController> root;
        if (c.root == Root::recording) {
            root = recording;
        } else if (c.root == Root::cannotPresent) {
            root = std::make_shared<PlainController>();
        }
        for (int i = 0; i < c.presents; ++i) {
            ad->present(root);
        }
        EXPECT_TRUE(delegate->heard.empty()) << c.name << ": told before present returned";
        ASSERT_EQ(MainQueue::runUntilIdle(10s), MainQueue::RunOutcome::idle);
        EXPECT_EQ(recording->labels, c.labels) << c.name;
        EXPECT_EQ(delegate->heard, c.heardAtOnce) << c.name;
        if (c.failure) {
            ASSERT_EQ(delegate->errors.size(), 1u) << c.name;
            EXPECT_EQ(delegate->errors[0].code, *c.failure) << c.name;
            EXPECT_FALSE(delegate->errors[0].localizedDescription.empty()) << c.name;
            if (c.refusal) {
                EXPECT_EQ(delegate->errors[0], *c.refusal) << c.name;
            }
        }
        if (!c.labels.empty()) {
            recording->onDismiss();
            EXPECT_EQ(delegate->heard.back(), "dismissed") << c.name;
        }
        // Every attempt reached the back-end, the refused ones too.
        EXPECT_EQ(backend->presentations().back(), c.name);
    }
    backend->failPresentationsWith(std::nullopt);
}

TEST_F(AppOpenAdTest, onAHostTheAdIsACoverNamedAdThatItsCloseButtonEnds) {
    ui::ManualFrameClock clock;
    ui::ViewHost host(ui::text("The app"), {}, clock);
    std::vector<std::string> events;
    host.onPresentationChange = [&](const ui::ViewHost::PresentationEvent& event) {
        events.push_back((event.presented ? "present " : "dismiss ") + event.label);
    };
    auto root = std::make_shared<HostingController>(host);
    auto delegate = std::make_shared<HeardDelegate>();
    {
        // The presentation alone keeps the ad alive.
        const auto ad = loaded("house-cover");
        ad->setFullScreenContentDelegate(delegate);
        ad->present(root);
    }
    host.update();
    clock.advance(1);
    host.update();
    EXPECT_NE(host.frontLayer().findText("Tallyra Pro"), nullptr);
    const auto close = ui::centreOfText(host.frontLayer(), "Close", {0, 0, 390, 844});
    ASSERT_TRUE(close);
    host.press(*close);
    host.release(*close);
    host.update();
    ASSERT_EQ(MainQueue::runUntilIdle(10s), MainQueue::RunOutcome::idle);
    EXPECT_EQ(events, (std::vector<std::string>{"present ad", "dismiss ad"}));
    EXPECT_EQ(delegate->heard, std::vector<std::string>{"dismissed"});
    EXPECT_TRUE(host.presentations().empty());
}

}  // namespace
}  // namespace platform::system
