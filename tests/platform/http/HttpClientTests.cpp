/*
 * Tests the shared HTTP client against a local HTTPS test server: request contents, status
 * validation, body decoding, redirects, transport failures, body size limits, timeouts, refusal of
 * malformed requests, and shutdown. SetUp makes the test's thread the main queue. Each test starts
 * a transfer, then runs that queue until idle through settle, after which the completion must have
 * run exactly once. Delivery records the outcome, the thread it arrived on and the number of
 * calls, so a completion that ran early, twice or never is caught. Decoding goes through the
 * decodeJson overload for Quote, which records the thread it ran on.
 */
#include "platform/http/HttpClient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "platform/dispatch/MainQueue.h"
#include "tests/support/CaseName.h"
#include "tests/support/TestHttpsServer.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
using testsupport::TestHttpsServer;

// A small answer type: decoding records where it ran.
struct Quote {
    std::string symbol;
    bool decodedOnMainThread = true;
};

// The tag parameter selects this overload. A non-object gives typeMismatch, and a missing or
// non-string "symbol" gives keyNotFound with that key as its path.
Result<Quote, DecodingError> decodeJson(const boost::json::value& json, JsonTag<Quote>) {
    const auto* object = json.if_object();
    if (object == nullptr) {
        return DecodingError{DecodingError::Kind::typeMismatch, {}, "Expected an object."};
    }
    const auto* symbol = object->if_contains("symbol");
    if (symbol == nullptr || !symbol->is_string()) {
        return DecodingError{DecodingError::Kind::keyNotFound,
                             {"symbol"},
                             "No value associated with key \"symbol\"."};
    }
    // Recording the decoding thread lets the decoding test check that decoding ran off the main
    // thread.
    return Quote{std::string(symbol->as_string()), MainQueue::isMainThread()};
}

// Collects what a completion receives and where.
template <class T>
struct Delivery {
    std::optional<T> outcome;
    bool onMainThread = false;
    int calls = 0;

    // The completion captures this, so the Delivery must outlive the transfer. Each test keeps it
    // on the stack until after settle.
    std::function<void(T)> completion() {
        return [this](T received) {
            outcome.emplace(std::move(received));
            onMainThread = MainQueue::isMainThread();
            ++calls;
        };
    }
};

using ResponseDelivery = Delivery<Result<HttpResponse, HttpError>>;

void settle() {
    // Fails the test unless the main queue becomes idle within 30 seconds.
    ASSERT_EQ(MainQueue::runUntilIdle(30s), MainQueue::RunOutcome::idle);
}

HttpRequest get(std::string url) {
    HttpRequest request;
    request.url = std::move(url);
    return request;
}

class HttpClientTest : public testing::Test {
  protected:
    // Completions queued to the main queue then run on this thread inside settle.
    void SetUp() override { MainQueue::adoptCurrentThread(); }

    TestHttpsServer server;
    // Every fixture test uses the one shared client, except the shutdown test, which makes its
    // own.
    HttpClient& client = HttpClient::shared();
};

TEST_F(HttpClientTest, postSendsTheFormBodyWithItsContentType) {
    server.answer("POST", "/v2/rates", 200, "{}");
    ResponseDelivery delivery;
    client.post(server.url("/v2/rates"), {{"currency", "EUR"}, {"apiKey", "k&y"}},
                StatusValidation::successRange, delivery.completion());
    settle();

    ASSERT_EQ(delivery.calls, 1);
    ASSERT_TRUE(delivery.outcome->ok()) << delivery.outcome->error().description();
    const auto seen = server.lastRequest();
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->method, "POST");
    // The fields arrive sorted by name, with the ampersand in the key's value escaped.
    EXPECT_EQ(seen->body, "apiKey=k%26y&currency=EUR");
    EXPECT_EQ(seen->header("Content-Type"), std::string(FormEncoding::contentType));
    EXPECT_EQ(seen->header("User-Agent"), "Tallyra/1.0");
    // The client offers gzip even though the test set no Accept-Encoding.
    EXPECT_NE(seen->header("Accept-Encoding").value_or("").find("gzip"), std::string::npos);
}

TEST_F(HttpClientTest, anAnswerArrivesWithStatusBodyAndHeadersOnTheMainThread) {
    // Long enough for the server to compress it.
    std::string body = "{\"data\":[";
    // 500 repeated records make the body long enough to compress. It must still come back
    // decompressed and equal.
    for (int i = 0; i < 500; ++i) {
        body += (i == 0 ? "" : ",") + std::string("{\"symbol\":\"EUR\",\"rateUsd\":\"1.08\"}");
    }
    body += "]}";
    server.handle("GET", "/list", [&](const httplib::Request&, httplib::Response& response) {
        response.set_header("X-Answer", "42");
        response.set_content(body, "application/json");
    });
    auto request = get(server.url("/list"));
    request.setHeader("X-Client", "tallyra");

    ResponseDelivery delivery;
    client.send(request, StatusValidation::successRange, delivery.completion());
    // Send only queues the completion and does not call it before returning.
    EXPECT_EQ(delivery.calls, 0) << "the completion must not run before send returns";
    settle();

    ASSERT_EQ(delivery.calls, 1);
    EXPECT_TRUE(delivery.onMainThread);
    ASSERT_TRUE(delivery.outcome->ok()) << delivery.outcome->error().description();
    const auto& response = delivery.outcome->value();
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, body);
    // Response headers are looked up without regard to case.
    EXPECT_EQ(response.header("x-answer"), "42");
    EXPECT_EQ(server.lastRequest()->header("X-Client"), "tallyra");
}

struct StatusCase {
    const char* name;
    int status;
    StatusValidation validation;
    bool accepted;
};

class StatusValidationTest : public HttpClientTest,
                             public testing::WithParamInterface<StatusCase> {};

TEST_P(StatusValidationTest, acceptsOnlyWhatTheValidationAllows) {
    const auto [name, status, validation, accepted] = GetParam();
    server.answer("GET", "/status", status, "{\"symbol\":\"EUR\"}");
    ResponseDelivery delivery;
    client.send(get(server.url("/status")), validation, delivery.completion());
    settle();

    ASSERT_EQ(delivery.calls, 1);
    const auto& outcome = *delivery.outcome;
    ASSERT_EQ(outcome.ok(), accepted);
    if (accepted) {
        EXPECT_EQ(outcome.value().status, status);
        EXPECT_EQ(outcome.value().body, "{\"symbol\":\"EUR\"}");
    } else {
        EXPECT_EQ(outcome.error().kind, HttpError::Kind::unacceptableStatus);
        EXPECT_EQ(outcome.error().status, status);
        // The error's description includes the status number, for example "404".
        EXPECT_NE(outcome.error().description().find(std::to_string(status)), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, StatusValidationTest,
    testing::Values(StatusCase{"ok", 200, StatusValidation::successRange, true},
                    StatusCase{"lastSuccess", 299, StatusValidation::successRange, true},
                    StatusCase{"redirection", 300, StatusValidation::successRange, false},
                    StatusCase{"notFound", 404, StatusValidation::successRange, false},
                    StatusCase{"serverError", 500, StatusValidation::successRange, false},
                    StatusCase{"serverErrorUnvalidated", 500, StatusValidation::none, true}),
    testsupport::caseName);

struct DecodingCase {
    const char* name;
    int status;
    std::string body;
    std::optional<HttpError::Kind> failure;
    std::string messagePart;
};

class DecodingTest : public HttpClientTest, public testing::WithParamInterface<DecodingCase> {};

TEST_P(DecodingTest, decodesTheBodyAwayFromTheMainThread) {
    const auto& expected = GetParam();
    server.answer("GET", "/quote", expected.status, expected.body);
    Delivery<Result<Quote, HttpError>> delivery;
    client.sendDecodable<Quote>(get(server.url("/quote")), StatusValidation::successRange,
                                delivery.completion());
    settle();

    ASSERT_EQ(delivery.calls, 1);
    EXPECT_TRUE(delivery.onMainThread);
    const auto& outcome = *delivery.outcome;
    if (!expected.failure) {
        ASSERT_TRUE(outcome.ok()) << outcome.error().description();
        EXPECT_EQ(outcome.value().symbol, "EUR");
        // Decoding ran off the main thread while the completion still arrived on it.
        EXPECT_FALSE(outcome.value().decodedOnMainThread);
        return;
    }
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.error().kind, *expected.failure);
    EXPECT_EQ(outcome.error().status, expected.status);
    EXPECT_NE(outcome.error().description().find(expected.messagePart), std::string::npos)
        << outcome.error().description();
}

INSTANTIATE_TEST_SUITE_P(
    Table, DecodingTest,
    testing::Values(DecodingCase{"good", 200, "{\"symbol\":\"EUR\"}", std::nullopt, ""},
                    DecodingCase{"emptyBody", 200, "", HttpError::Kind::emptyBody, "empty"},
                    DecodingCase{"notJson", 200, "<html>busy</html>",
                                 HttpError::Kind::decodingFailed, "dataCorrupted"},
                    DecodingCase{"missingMember", 200, "{\"rate\":1}",
                                 HttpError::Kind::decodingFailed, "symbol"},
                    DecodingCase{"badStatus", 500, "{\"symbol\":\"EUR\"}",
                                 HttpError::Kind::unacceptableStatus, "500"}),
    testsupport::caseName);

// A plain HTTP server on loopback that only counts what reaches it: the place a redirect points to.
class CountingServer {
  public:
    CountingServer() {
        const auto count = [this](const httplib::Request&, httplib::Response& response) {
            ++requests_;
            response.set_content("{}", "application/json");
        };
        // One request per connection: no idle connection holds the server up when it stops.
        server_.set_keep_alive_max_count(1);
        server_.Get(".*", count);
        server_.Post(".*", count);
        // Binding to any free port on loopback keeps parallel runs from clashing.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A stop that comes before the loop runs would be lost.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        // Polls every millisecond and gives up after 10 seconds.
        while (!server_.is_running() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(1ms);
        }
    }
    ~CountingServer() {
        // stop ends the listen loop, letting join return.
        server_.stop();
        thread_.join();
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int requests() const { return requests_.load(); }

  private:
    httplib::Server server_;
    int port_ = 0;
    // Atomic because handlers run on the server's threads while the test reads the count on its
    // own.
    std::atomic<int> requests_{0};
    std::thread thread_;
};

struct RedirectCase {
    const char* name;
    int status;
    friend void PrintTo(const RedirectCase& c, std::ostream* out) { *out << c.name; }
};

class RedirectTest : public HttpClientTest, public testing::WithParamInterface<RedirectCase> {};

// Following a redirect would send the form body, the API key in it, wherever the answer points.
TEST_P(RedirectTest, isHandedBackAndNeverFollowed) {
    const CountingServer elsewhere;
    const std::string location = elsewhere.url("/collect");
    const int status = GetParam().status;
    server.handle("POST", "/v2/rates",
                  [location, status](const httplib::Request&, httplib::Response& response) {
                      response.status = status;
                      response.set_header("Location", location);
                      response.set_content("moved", "text/plain");
                  });
    ResponseDelivery delivery;
    // With none, the 3xx answer is delivered as a success instead of failing on its status, so its
    // headers and body can be checked.
    client.post(server.url("/v2/rates"), {{"apiKey", "secret"}}, StatusValidation::none,
                delivery.completion());
    settle();

    ASSERT_EQ(delivery.calls, 1);
    ASSERT_TRUE(delivery.outcome->ok()) << delivery.outcome->error().description();
    const HttpResponse& response = delivery.outcome->value();
    EXPECT_EQ(response.status, status);
    EXPECT_EQ(response.header("Location"), location);
    EXPECT_EQ(response.body, "moved");
    // The client's own server saw one request and the redirect target none, for each of 301, 302,
    // 303, 307 and 308.
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(elsewhere.requests(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, RedirectTest,
                         testing::Values(RedirectCase{"movedPermanently301", 301},
                                         RedirectCase{"found302", 302},
                                         RedirectCase{"seeOther303", 303},
                                         RedirectCase{"temporaryRedirect307", 307},
                                         RedirectCase{"permanentRedirect308", 308}),
                         testsupport::caseName);

TEST_F(HttpClientTest, aResetConnectionIsATransportError) {
    server.resetConnection("GET", "/reset");
    ResponseDelivery delivery;
    client.send(get(server.url("/reset")), StatusValidation::successRange, delivery.completion());
    settle();

    ASSERT_EQ(delivery.calls, 1);
    ASSERT_FALSE(delivery.outcome->ok());
    const auto& error = delivery.outcome->error();
    EXPECT_EQ(error.kind, HttpError::Kind::transport);
    // A transport error carries a non-zero libcurl code and a message.
    EXPECT_NE(error.curlCode, 0);
    EXPECT_FALSE(error.message.empty());
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(HttpClientTest, anAnswerPastTheLargestBodyIsATransportErrorNotAllMemory) {
    // Declared and streamed, and gzip-compressed to a few kilobytes: both stop at the limit.
    server.answer("GET", "/huge", 200, std::string(9 * 1024 * 1024, 'x'), "text/plain");
    for (const char* encoding : {"identity", "gzip"}) {
        SCOPED_TRACE(encoding);
        HttpRequest request = get(server.url("/huge"));
        request.setHeader("Accept-Encoding", encoding);
        ResponseDelivery delivery;
        client.send(std::move(request), StatusValidation::none, delivery.completion());
        settle();

        ASSERT_EQ(delivery.calls, 1);
        ASSERT_FALSE(delivery.outcome->ok());
        EXPECT_EQ(delivery.outcome->error().kind, HttpError::Kind::transport);
    }
}

TEST_F(HttpClientTest, aServerThatNeverAnswersEndsInTheRequestsTimeOut) {
    server.stall("GET", "/stall");
    auto request = get(server.url("/stall"));
    // A 300 ms timeout on this request alone ends the stalled transfer as timedOut.
    request.timeout = 300ms;
    ResponseDelivery delivery;
    client.send(request, StatusValidation::successRange, delivery.completion());
    settle();

    ASSERT_EQ(delivery.calls, 1);
    ASSERT_FALSE(delivery.outcome->ok());
    EXPECT_EQ(delivery.outcome->error().kind, HttpError::Kind::timedOut);
    EXPECT_EQ(delivery.outcome->error().curlCode, 28);  // CURLE_OPERATION_TIMEDOUT
    // The request did reach the server; only the answer never came.
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(HttpClientTest, transfersInFlightCountsUntilEveryCompletionIsQueued) {
    server.stall("GET", "/stall");
    ResponseDelivery delivery;
    for (int i = 0; i < 3; ++i) {
        client.send(get(server.url("/stall")), StatusValidation::none, delivery.completion());
    }
    // Right after the three sends, all three count as in flight because none can have finished.
    EXPECT_EQ(client.transfersInFlight(), 3u);

    server.stop();  // releases the stalled answers
    settle();
    EXPECT_EQ(delivery.calls, 3);
    // The count is back to zero once all three completions have been queued and run.
    EXPECT_EQ(client.transfersInFlight(), 0u);
}

struct RefusalCase {
    const char* name;
    // Each case receives the client, the server's origin and a completion, and makes its own
    // malformed call.
    std::function<void(HttpClient&, const std::string& origin, HttpClient::Completion)> call;
    HttpError::Kind kind;
};

class RefusedRequestTest : public HttpClientTest,
                           public testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedRequestTest, neverReachesTheServerAndFailsOnTheMainQueue) {
    ResponseDelivery delivery;
    GetParam().call(client, server.origin(), delivery.completion());
    EXPECT_EQ(delivery.calls, 0) << "the completion must not run before the call returns";
    settle();

    ASSERT_EQ(delivery.calls, 1);
    EXPECT_TRUE(delivery.onMainThread);
    ASSERT_FALSE(delivery.outcome->ok());
    EXPECT_EQ(delivery.outcome->error().kind, GetParam().kind)
        << delivery.outcome->error().description();
    // A refused request never reaches the server and never counts as in flight.
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_EQ(client.transfersInFlight(), 0u);
}

void sendTo(HttpClient& client, std::string url, HttpClient::Completion completion) {
    client.send(get(std::move(url)), StatusValidation::none, std::move(completion));
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedRequestTest,
    testing::Values(
        RefusalCase{"notAnAddress",
                    [](auto& client, auto&, auto done) { sendTo(client, "not a url", done); },
                    HttpError::Kind::invalidURL},
        RefusalCase{
            "otherScheme",
            [](auto& client, auto&, auto done) { sendTo(client, "file:///etc/passwd", done); },
            HttpError::Kind::invalidURL},
        RefusalCase{"noHost",
                    [](auto& client, auto&, auto done) { sendTo(client, "https://", done); },
                    HttpError::Kind::invalidURL},
        RefusalCase{"lineBreakInAHeader",
                    [](auto& client, auto& origin, auto done) {
                        auto request = get(origin + "/x");
                        // A CR LF inside a header value would start a new header line, so the
                        // request must be refused as requestBuildFailed.
                        request.setHeader("X-Note", "a\r\nX-Injected: 1");
                        client.send(request, StatusValidation::none, done);
                    },
                    HttpError::Kind::requestBuildFailed},
        RefusalCase{"methodThatIsNoToken",
                    [](auto& client, auto& origin, auto done) {
                        auto request = get(origin + "/x");
                        // A method holding spaces and a line break is not a single token.
                        request.method = "GET /y HTTP/1.1\r\n";
                        client.send(request, StatusValidation::none, done);
                    },
                    HttpError::Kind::requestBuildFailed},
        RefusalCase{"formPostToARelativeAddress",
                    [](auto& client, auto&, auto done) {
                        // A form post needs an absolute address, matching FormEncoding's refusal.
                        client.post("/v2/rates", {{"a", "1"}}, StatusValidation::none, done);
                    },
                    HttpError::Kind::requestBuildFailed}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST_F(HttpClientTest, shutdownCancelsTransfersUnderWayAndLaterOnes) {
    server.stall("GET", "/stall");
    // A client of its own, so shutting it down leaves the shared client working for the other
    // tests.
    HttpClient own;
    ResponseDelivery underWay;
    own.send(get(server.url("/stall")), StatusValidation::none, underWay.completion());
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // Polls until the server has the first request, so shutdown meets a transfer really under way.
    // Gives up after 10 seconds.
    while (server.requestCount() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(server.requestCount(), 1u);

    own.shutdown();
    ResponseDelivery later;
    // A send after shutdown is also cancelled, and its completion still comes through the main
    // queue.
    own.send(get(server.url("/stall")), StatusValidation::none, later.completion());
    settle();

    for (auto* delivery : {&underWay, &later}) {
        ASSERT_EQ(delivery->calls, 1);
        ASSERT_FALSE(delivery->outcome->ok());
        EXPECT_EQ(delivery->outcome->error().kind, HttpError::Kind::cancelled);
    }
    EXPECT_EQ(own.transfersInFlight(), 0u);
}

TEST(HttpClientTrust, aCertificateOutsideTheCaFileIsRefused) {
    MainQueue::adoptCurrentThread();
    // This server's certificate is outside the CA file the client checks against, so the TLS
    // handshake fails.
    TestHttpsServer untrusted(TestHttpsServer::Trust::untrusted);
    untrusted.answer("GET", "/list", 200, "{}");
    ResponseDelivery delivery;
    HttpClient::shared().send(get(untrusted.url("/list")), StatusValidation::none,
                              delivery.completion());
    settle();

    ASSERT_EQ(delivery.calls, 1);
    ASSERT_FALSE(delivery.outcome->ok());
    EXPECT_EQ(delivery.outcome->error().kind, HttpError::Kind::transport);
    EXPECT_NE(delivery.outcome->error().curlCode, 0);
    // The failed handshake means no HTTP request ever reaches the server.
    EXPECT_EQ(untrusted.requestCount(), 0u);
}

}  // namespace
}  // namespace platform
