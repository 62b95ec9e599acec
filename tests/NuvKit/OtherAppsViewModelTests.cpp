// The more-applications list's request and answers against a loopback HTTPS server: one request in
// flight in the process, the list of a "success" kept for good, every other outcome asked again.
#include "NuvKit/OtherAppsViewModel.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/http/FormEncoding.h"
#include "platform/http/WebService.h"
#include "tests/NuvKit/KitFixture.h"

namespace NuvKit {
namespace {

using Apps = std::vector<OtherAppsModel>;

// Fixture for the view model's request. Server answers, the app id, the in-flight flag and the
// kept list all come from KitFixture and are set or checked here.
class OtherAppsViewModelTest : public KitFixture {
  protected:
    // Makes a view model and lets its request, if any, come back; gives what was printed.
    std::string makeAndSettle(std::shared_ptr<OtherAppsViewModel>& viewModel) {
        // Capture starts before the view model is made, so it also picks up anything printed when
        // its request comes back during `settle`.
        testing::internal::CaptureStdout();
        // The caller's pointer keeps the view model alive through `settle`, so the answer has
        // somewhere to land.
        viewModel = OtherAppsViewModel::make();
        settle();
        return testing::internal::GetCapturedStdout();
    }
};

// Only three of these entries survive, as kAppsShown shows. The first is the current app's own and
// is left out. Entries are also dropped for an empty id, a numeric id, a missing name, an empty
// name, or a bare string. An extra field on an entry, or at the top level, is ignored.
const std::string kAnswerWithApps =
    R"({"status":"success","imgBase":"https://cdn.tallyra.app/icons/",
    "apps":[{"id":"6450000001","name":"Tallyra"},
            {"id":"6450000002","name":"Nuv Notes","rating":5},
            {"id":"","name":"No id"},
            {"id":6450000009,"name":"A number for an id"},
            {"id":"6450000003"},
            {"id":"6450000004","name":""},
            "6450000005",
            {"id":"6450000006","name":"Nuv Timer"},
            {"id":"6450000002","name":"Nuv Notes"}],
    "extra":{"ignored":true}})";

// Each icon address is imgBase + id + ".png", e.g. ".../icons/" + "6450000002" + ".png". The
// repeated entry is kept, in its place.
const Apps kAppsShown = {
    {"6450000002", "Nuv Notes", "https://cdn.tallyra.app/icons/6450000002.png"},
    {"6450000006", "Nuv Timer", "https://cdn.tallyra.app/icons/6450000006.png"},
    {"6450000002", "Nuv Notes", "https://cdn.tallyra.app/icons/6450000002.png"},
};

TEST_F(OtherAppsViewModelTest, theAnswersOfTheServiceInOneTable) {
    enum class Reply { answer, reset };
    struct Case {
        const char* name;
        Reply reply;
        int status;
        std::string body;
        // The list kept for the process and shown, when one is.
        std::optional<Apps> kept;
        std::string printed;
    };
    // The status field, not the HTTP status, decides: a "success" body sent with 503 is kept.
    // Without imgBase the icon is just id + ".png". Bodies that parse but are not a success are
    // dropped silently; only unparseable JSON and transport failures print.
    const Case cases[] = {
        {"success with apps", Reply::answer, 200, kAnswerWithApps, kAppsShown, ""},
        {"success with no apps", Reply::answer, 200, R"({"status":"success","apps":[]})", Apps{},
         ""},
        {"success without imgBase", Reply::answer, 200,
         R"({"status":"success","apps":[{"id":"42","name":"Nuv Notes"}]})",
         Apps{{"42", "Nuv Notes", "42.png"}}, ""},
        {"success sent with a server error's status", Reply::answer, 503,
         R"({"status":"success","imgBase":"x/","apps":[{"id":"42","name":"Nuv Notes"}]})",
         Apps{{"42", "Nuv Notes", "x/42.png"}}, ""},
        {"status error", Reply::answer, 200,
         R"({"status":"error","apps":[{"id":"42","name":"A"}]})", std::nullopt, ""},
        {"status as a number", Reply::answer, 200, R"({"status":1})", std::nullopt, ""},
        {"no status", Reply::answer, 200, R"({"apps":[]})", std::nullopt, ""},
        {"an array", Reply::answer, 200, R"([{"status":"success"}])", std::nullopt, ""},
        {"no body", Reply::answer, 200, "", std::nullopt, ""},
        {"bad JSON", Reply::answer, 500, "<html>Internal Server Error</html>", std::nullopt,
         "Error deserializing JSON: dataCorrupted: The given data was not valid JSON: syntax "
         "error.\n"},
        {"a lone text", Reply::answer, 200, R"("success")", std::nullopt,
         "Error deserializing JSON: dataCorrupted: The given data was not valid JSON: the "
         "top-level value is neither an object nor an array.\n"},
        {"a transport error", Reply::reset, 0, "", std::nullopt,
         "transport error (curl 56): Recv failure: Connection reset by peer\n"},
    };
    for (const Case& c : cases) {
        // The fixture's SetUp runs again for each case, so every case starts afresh.
        SetUp();
        // This leaves the first app of kAnswerWithApps out as the app's own.
        currentAppId = "6450000001";
        if (c.reply == Reply::reset) {
            // A reset connection gives the transport error case, with no HTTP status at all.
            server.resetConnection("POST", kMoreAppsPath);
        } else {
            server.answer("POST", kMoreAppsPath, c.status, c.body);
        }
        // The server's count is read here, so each case checks its own requests against a
        // baseline.
        const std::size_t before = server.requestCount();

        std::shared_ptr<OtherAppsViewModel> viewModel;
        EXPECT_EQ(makeAndSettle(viewModel), c.printed) << c.name;
        EXPECT_EQ(server.requestCount() - before, 1u) << c.name;
        // The in-flight flag is cleared whatever the outcome.
        EXPECT_FALSE(isFetchingOtherApps) << c.name;
        // Only a success is kept for the process; every other outcome leaves nothing kept.
        EXPECT_EQ(cachedOtherApps, c.kept) << c.name;
        // Without a kept list, the view model shows an empty list.
        EXPECT_EQ(viewModel->otherAppsDataset.get(), c.kept.value_or(Apps{})) << c.name;

        // The next list takes what was kept, or asks again.
        std::shared_ptr<OtherAppsViewModel> next;
        makeAndSettle(next);
        // With a list kept, the second view model sends nothing and the total stays at 1.
        // Otherwise it asks again and the total becomes 2.
        EXPECT_EQ(server.requestCount() - before, c.kept ? 1u : 2u) << c.name;
        if (c.kept) {
            EXPECT_EQ(next->otherAppsDataset.get(), *c.kept) << c.name;
        }
    }
}

TEST_F(OtherAppsViewModelTest, theRequestIsAFormPostOfTheApiKeyToTheWebService) {
    server.answer("POST", kMoreAppsPath, 200, R"({"status":"success","apps":[]})");
    std::shared_ptr<OtherAppsViewModel> viewModel;
    makeAndSettle(viewModel);
    const auto request = server.lastRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->path, "/api/v1/more-app.php");
    EXPECT_EQ(request->header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
    // The body is the single apiKey field, form-encoded, compared as an exact string.
    EXPECT_EQ(request->body,
              "apiKey=Vq7%5ETn2%2ALr8%26Kd4%21Wm9%5EZx3%2AHb6%26Fs1%21Pc5Yg0Rj7Nu2Ea8Qk4");
}

TEST_F(OtherAppsViewModelTest, twoListsInARowSendOneRequestAndOnlyTheFirstIsFilled) {
    server.answer("POST", kMoreAppsPath, 200, kAnswerWithApps);
    currentAppId = "6450000001";
    const auto first = OtherAppsViewModel::make();
    // The second view model is made while the first one's request is in flight, so it sends none
    // of its own.
    const auto second = OtherAppsViewModel::make();
    settle();
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(first->otherAppsDataset.get(), kAppsShown);
    // The answer fills only the view model that asked; the second stays empty even after it
    // arrives.
    EXPECT_TRUE(second->otherAppsDataset.get().empty());
    // A third, made afterwards, shows the kept rows at once and sends nothing.
    const auto third = OtherAppsViewModel::make();
    EXPECT_EQ(third->otherAppsDataset.get(), kAppsShown);
    // Settling afterwards proves no request was left pending.
    settle();
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(OtherAppsViewModelTest, aViewModelGoneWhenTheAnswerComesClearsTheFlagAndTheNextAsksAgain) {
    server.answer("POST", kMoreAppsPath, 200, kAnswerWithApps);
    testing::internal::CaptureStdout();
    // The returned pointer is dropped straight away, so no view model is left when the answer
    // comes.
    OtherAppsViewModel::make();
    // The flag is set as soon as the request goes out, before any answer.
    EXPECT_TRUE(isFetchingOtherApps);
    settle();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(isFetchingOtherApps);
    // Even a success is not kept when its view model is gone.
    EXPECT_FALSE(cachedOtherApps);
    EXPECT_EQ(server.requestCount(), 1u);

    std::shared_ptr<OtherAppsViewModel> next;
    makeAndSettle(next);
    EXPECT_EQ(server.requestCount(), 2u);
    // No app id is set in this test, so the first app is not left out: 3 + 1 = 4 rows.
    EXPECT_EQ(next->otherAppsDataset.get().size(), 4u) << "no app id set: none is left out as own";
}

TEST_F(OtherAppsViewModelTest, theAppIdLeftOutIsTheOneWhenTheRequestWasSent) {
    server.answer(
        "POST", kMoreAppsPath, 200,
        R"({"status":"success","apps":[{"id":"1","name":"One"},{"id":"2","name":"Two"}]})");
    // The id in force when the request is sent decides which app is left out. Changing it before
    // the answer arrives has no effect, so "1" is left out and only "Two" remains.
    currentAppId = "1";
    const auto viewModel = OtherAppsViewModel::make();
    currentAppId = "2";
    settle();
    EXPECT_EQ(viewModel->otherAppsDataset.get(), (Apps{{"2", "Two", "2.png"}}));
}

TEST_F(OtherAppsViewModelTest, anOriginThatIsNoAddressFailsAsATransferDoes) {
    ::setenv("TALLYRA_SERVICE_ORIGIN", "tallyra service", 1);
    std::shared_ptr<OtherAppsViewModel> viewModel;
    EXPECT_EQ(makeAndSettle(viewModel),
              "requestBuildFailed: the service origin \"tallyra service\" is not a usable "
              "address\n");
    EXPECT_FALSE(isFetchingOtherApps);
    // The failure happens before sending, so the server sees no request. The flag is still
    // cleared, as it is after a failed transfer.
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST(OtherAppsModel, equalEntriesHashAlikeAndEachFieldInItsPlaceChangesTheHash) {
    const std::hash<OtherAppsModel> hash;
    EXPECT_EQ(hash({"42", "Tallyra", "x/42.png"}), hash({"42", "Tallyra", "x/42.png"}));
    // The next three entries each differ from the first in one field. The last swaps id and name,
    // so a hash that ignores field order would collide with the first.
    const std::vector<OtherAppsModel> apart{
        {"42", "Tallyra", "x/42.png"}, {"43", "Tallyra", "x/42.png"}, {"42", "Tally", "x/42.png"},
        {"42", "Tallyra", "y/42.png"}, {"Tallyra", "42", "x/42.png"},
    };
    std::set<std::size_t> hashes;
    for (const OtherAppsModel& app : apart) {
        hashes.insert(hash(app));
    }
    // Five distinct hashes mean no two of the five entries collide.
    EXPECT_EQ(hashes.size(), 5u);
}

}  // namespace
}  // namespace NuvKit
