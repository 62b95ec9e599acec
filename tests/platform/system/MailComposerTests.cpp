/*
 * Tests the mail composers: the scripted one, which records each draft and answers from a queue of
 * outcomes, and the desktop one, which tries the desktop portal on the session bus first and falls
 * back to the installed application for mailto: addresses. Each test waits on the main queue for
 * the single completion, and the error messages are checked for which route failed and why. The
 * fixture's TearDown uninstalls the shared composer and the shared application, so each test
 * starts from the defaults.
 */
#include "platform/system/MailComposer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dispatch/MainQueue.h"
#include "platform/system/Application.h"
#include "platform/system/DesktopApplication.h"
#include "platform/system/DesktopMailComposer.h"
#include "platform/system/ScriptedApplication.h"
#include "platform/system/ScriptedMailComposer.h"
#include "tests/platform/dispatch/MainQueueFixture.h"
#include "tests/platform/system/FakeDesktopPortal.h"
#include "tests/platform/system/PrivateBus.h"

namespace platform::system {
namespace {

using namespace std::chrono_literals;
using Call = ScriptedApplication::Call;

// The mailto: form of the feedback draft: spaces in the subject become %20, and the empty body is
// left out.
const MailDraft feedback{{"support@example.com"}, "App Feedback Tallyra", ""};
const std::string feedbackMailto = "mailto:support@example.com?subject=App%20Feedback%20Tallyra";

// A desktop portal that answers every draft with `response`, or never.
FakeDesktopPortal::Script answeringDrafts(std::optional<guint32> response) {
    FakeDesktopPortal::Script script;
    script.emailResponse = response;
    return script;
}

class MailComposerTest : public MainQueueFixture {
  protected:
    void TearDown() override {
        MailComposer::install(nullptr);
        Application::install(nullptr);
        MainQueueFixture::TearDown();
    }

    // Composes `draft` and runs the main queue until the one completion has come, which it checks.
    static MailComposer::Outcome composeAndWait(MailComposer& composer, const MailDraft& draft) {
        // The completion captures this vector by reference, which holds because runUntilIdle
        // returns before the vector goes; the check after compose proves the completion never runs
        // inside compose itself.
        std::vector<MailComposer::Outcome> outcomes;
        composer.compose(draft, [&](MailComposer::Outcome outcome) {
            EXPECT_TRUE(MainQueue::isMainThread());
            outcomes.push_back(std::move(outcome));
        });
        EXPECT_TRUE(outcomes.empty()) << "the completion ran before compose returned";
        EXPECT_EQ(MainQueue::runUntilIdle(60s), MainQueue::RunOutcome::idle);
        if (outcomes.size() != 1) {
            ADD_FAILURE() << outcomes.size() << " completions";
            // A MailComposeError converts to a failed Outcome, so a missing or doubled completion
            // still gives the caller an error to check.
            return MailComposeError{"no completion"};
        }
        return std::move(outcomes.front());
    }

    // An application that takes the feedback draft's mailto: address.
    static std::shared_ptr<ScriptedApplication> mailtoHandler() {
        auto application = std::make_shared<ScriptedApplication>();
        application->answerCanOpen(feedbackMailto, true);
        application->answerOpen(feedbackMailto, true);
        // Installed as the shared application, so a DesktopMailComposer made after this finds it.
        Application::install(application);
        return application;
    }
};

TEST_F(MailComposerTest, finishResultsKeepThePhoneSystemsRawValues) {
    // Pins the raw integers of the results; the view controller tests' delegate strings, such as
    // "1" for saved and "3" for failed, rest on them.
    EXPECT_EQ(static_cast<int>(MailComposeResult::cancelled), 0);
    EXPECT_EQ(static_cast<int>(MailComposeResult::saved), 1);
    EXPECT_EQ(static_cast<int>(MailComposeResult::sent), 2);
    EXPECT_EQ(static_cast<int>(MailComposeResult::failed), 3);
}

TEST_F(MailComposerTest, theScriptedComposerRecordsDraftsAndFinishesEachAsScripted) {
    auto composer = std::make_shared<ScriptedMailComposer>();
    MailComposer::install(composer);
    ASSERT_EQ(MailComposer::shared(), composer);
    composer->script(MailComposeResult::sent);
    composer->script(MailComposeResult::cancelled);
    // Outcomes are used one per compose, in order: three are scripted for four composes, so the
    // fourth gets the unscripted error, while every draft is recorded, failed or not.
    composer->script(MailComposeError{"no accounts"});

    const MailDraft other{{"a@example.com", "b@example.com"}, "Hi", "Body"};
    const auto sent = composeAndWait(*composer, feedback);
    const auto cancelled = composeAndWait(*composer, other);
    const auto failed = composeAndWait(*composer, feedback);
    const auto unscripted = composeAndWait(*composer, other);

    ASSERT_TRUE(sent.ok());
    EXPECT_EQ(sent.value(), MailComposeResult::sent);
    ASSERT_TRUE(cancelled.ok());
    EXPECT_EQ(cancelled.value(), MailComposeResult::cancelled);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().message, "no accounts");
    ASSERT_FALSE(unscripted.ok());
    EXPECT_EQ(unscripted.error().message, "no outcome scripted for this draft");
    EXPECT_EQ(composer->drafts(), (std::vector<MailDraft>{feedback, other, feedback, other}));

    MailComposer::install(nullptr);
    // With nothing installed, shared() gives a DesktopMailComposer.
    EXPECT_NE(dynamic_cast<DesktopMailComposer*>(MailComposer::shared().get()), nullptr);
}

// As on a machine without a desktop session: no session bus, and no application for mailto:
// addresses on the test desktop.
TEST_F(MailComposerTest, withoutABusAPortalOrAMailtoHandlerTheDesktopComposerSaysSo) {
    Application::install(std::make_shared<DesktopApplication>());
    DesktopMailComposer composer;
    const auto outcome = composeAndWait(composer, feedback);
    ASSERT_FALSE(outcome.ok());
    const std::string& message = outcome.error().message;
    // rfind from position 0 can match only at the start, so this checks that the message begins
    // with the bus failure; the mailto: failure follows it after a semicolon.
    EXPECT_EQ(message.rfind("no session bus (", 0), 0u) << message;
    EXPECT_NE(message.find("; no application opens mailto: addresses"), std::string::npos)
        << message;
}

TEST_F(MailComposerTest, withoutABusTheDraftGoesToTheMailtoHandlerAndCountsAsSaved) {
    const auto application = mailtoHandler();
    DesktopMailComposer composer;
    const auto outcome = composeAndWait(composer, feedback);
    ASSERT_TRUE(outcome.ok()) << outcome.error().message;
    EXPECT_EQ(outcome.value(), MailComposeResult::saved);
    // The handler is asked whether it can open the URL before it is told to open it.
    EXPECT_EQ(application->calls(), (std::vector<Call>{{Call::Kind::canOpenURL, feedbackMailto},
                                                       {Call::Kind::open, feedbackMailto}}));
}

TEST_F(MailComposerTest, aMailtoHandlerThatDoesNotStartIsAnError) {
    auto application = std::make_shared<ScriptedApplication>();
    // canOpen is answered but open is not, so a handler is found yet never starts.
    application->answerCanOpen(feedbackMailto, true);
    Application::install(application);
    DesktopMailComposer composer;
    const auto outcome = composeAndWait(composer, feedback);
    ASSERT_FALSE(outcome.ok());
    EXPECT_NE(outcome.error().message.find("the application for mailto: addresses did not start"),
              std::string::npos)
        << outcome.error().message;
}

TEST_F(MailComposerTest, aBusWithoutAPortalFallsBackToTheMailtoHandler) {
    PrivateBus bus(PrivateBus::Kind::session);
    const auto application = mailtoHandler();
    DesktopMailComposer composer;
    const auto outcome = composeAndWait(composer, feedback);
    ASSERT_TRUE(outcome.ok()) << outcome.error().message;
    EXPECT_EQ(outcome.value(), MailComposeResult::saved);
    EXPECT_EQ(application->calls().size(), 2u);

    // An application with nothing scripted: the fallback finds no handler, and the error begins
    // with why the portal route failed.
    Application::install(std::make_shared<ScriptedApplication>());
    const auto unhandled = composeAndWait(composer, feedback);
    ASSERT_FALSE(unhandled.ok());
    EXPECT_EQ(unhandled.error().message.rfind("no desktop portal for e-mail (", 0), 0u)
        << unhandled.error().message;
}

// The portal says only whether the mail client took the draft; nothing is ever reported as sent.
TEST_F(MailComposerTest, thePortalsAnswerBecomesWhatWasSeen) {
    // Portal responses: 0 gives saved, 1 gives cancelled, and any other value, such as 2 or 7, is
    // an error that quotes the number.
    const struct {
        std::uint32_t response;
        std::optional<MailComposeResult> result;
        const char* error;
    } cases[] = {
        {0, MailComposeResult::saved, ""},
        {1, MailComposeResult::cancelled, ""},
        {2, std::nullopt, "the mail client did not take the draft (portal response 2)"},
        {7, std::nullopt, "the mail client did not take the draft (portal response 7)"},
    };
    PrivateBus bus(PrivateBus::Kind::session);
    const auto application = std::make_shared<ScriptedApplication>();
    Application::install(application);
    for (const auto& c : cases) {
        // A fresh portal for each case, so its record of calls holds only this case's draft.
        FakeDesktopPortal portal(bus.address(), answeringDrafts(c.response));
        DesktopMailComposer composer;
        // The empty address in the middle is dropped: the portal receives only the two non-empty
        // ones, in their order.
        const MailDraft draft{{"support@example.com", "", "second@example.com"},
                              "App Feedback Tallyra",
                              "Hello\nthere"};
        const auto outcome = composeAndWait(composer, draft);
        if (c.result) {
            ASSERT_TRUE(outcome.ok()) << c.response << ": " << outcome.error().message;
            EXPECT_EQ(outcome.value(), *c.result) << c.response;
        } else {
            ASSERT_FALSE(outcome.ok()) << c.response;
            EXPECT_EQ(outcome.error().message, c.error);
        }

        const auto calls = portal.seen().emails;
        ASSERT_EQ(calls.size(), 1u);
        // No parent window is given, so the portal gets an empty identifier.
        EXPECT_EQ(calls[0].parentWindow, "");
        EXPECT_EQ(calls[0].addresses,
                  (std::vector<std::string>{"support@example.com", "second@example.com"}));
        EXPECT_EQ(calls[0].subject, "App Feedback Tallyra");
        EXPECT_EQ(calls[0].body, "Hello\nthere");
        // Each request carries a non-empty handle token.
        EXPECT_FALSE(calls[0].handleToken.empty());
    }
    // The portal took every draft: none went to a mailto: handler.
    EXPECT_TRUE(application->calls().empty());
}

// The portal's dialogue is open when the whole bus goes, or when the portal quits and the bus
// stays: either way the compose ends, and is no longer work in flight.
TEST_F(MailComposerTest, aPortalThatGoesAwayBeforeItAnswersIsAnError) {
    const struct {
        const char* name;
        bool busCloses;  // else the portal leaves the bus, which stays
    } cases[] = {{"the bus closes", true}, {"the portal quits", false}};
    for (const auto& c : cases) {
        auto bus = std::make_unique<PrivateBus>(PrivateBus::Kind::session);
        FakeDesktopPortal portal(bus->address(), answeringDrafts(std::nullopt));
        DesktopMailComposer composer;
        // Outlives the case: a compose that the safety net gave up on may still finish later.
        auto outcome = std::make_shared<std::optional<MailComposer::Outcome>>();
        composer.compose(feedback,
                         [outcome](MailComposer::Outcome finished) { *outcome = finished; });
        // Waits until the portal has the request, so the portal goes away while its dialogue is
        // open, not before the compose reaches it.
        ASSERT_TRUE(portal.waitForEmails(1)) << c.name;
        if (c.busCloses) {
            bus.reset();
        } else {
            portal.stop();
        }
        // A safety net: a compose that never ends is work in flight for ever.
        EXPECT_EQ(MainQueue::runUntilIdle(60s), MainQueue::RunOutcome::idle) << c.name;
        // The compose must have ended with an error before the queue went idle, not merely stopped
        // counting as work in flight.
        ASSERT_TRUE(*outcome) << c.name;
        ASSERT_FALSE((*outcome)->ok()) << c.name;
        EXPECT_EQ((*outcome)->error().message, "the desktop portal went away before it answered")
            << c.name;
    }
}

TEST_F(MailComposerTest, thePortalIsNotToldOfEmptyFields) {
    PrivateBus bus(PrivateBus::Kind::session);
    FakeDesktopPortal portal(bus.address(), answeringDrafts(0));
    DesktopMailComposer composer;
    ASSERT_TRUE(composeAndWait(composer, MailDraft{{"a@example.com"}, "", ""}).ok());
    const auto calls = portal.seen().emails;
    ASSERT_EQ(calls.size(), 1u);
    // An empty subject or body is left out of the call altogether rather than sent as an empty
    // string.
    EXPECT_FALSE(calls[0].hasSubject);
    EXPECT_FALSE(calls[0].hasBody);
}

}  // namespace
}  // namespace platform::system
