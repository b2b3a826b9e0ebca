/*
 * Drives the HTTP client against servers on the loopback address in the same process, so replies,
 * stalls and dropped connections are real socket traffic. A request started with `Get` or `Send`
 * makes progress while the test thread keeps calling `Poll`, and its callback runs inside a
 * `Poll`, not inside the starting call, even when the request is refused at once. The fixture
 * supplies the polling loop and callbacks that count their calls, because a second call is as
 * wrong as none. `SendAndForget` takes no callback and needs no polling, and destroying the client
 * ends its running requests without calling back.
 */
#include "platform/HttpClient.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <thread>

#include "tests/support/LoopbackServer.h"
#include "platform/Log.h"
#include "platform/Url.h"

using namespace std::chrono_literals;
using platform::HttpErrorKind;
using platform::HttpRequest;
using platform::HttpRequestDef;
using platform::HttpRequestPtr;
using testsupport::LoopbackServer;

namespace {

class HttpClientTest : public ::testing::Test {
protected:
    // The thread that runs the test is declared the main thread before each test, as it is also
    // the one that polls.
    void SetUp() override { platform::Log::SetMainThread(); }

    /// Polls like the frame loop (about every 5 ms) until `done` holds or `limit` passes.
    template <class Predicate>
    bool PollUntil(Predicate done, std::chrono::milliseconds limit = 10s) {
        // The condition is tested before the first poll, so one that already holds returns true
        // without polling. The deadline turns a request that never ends into a failed assertion
        // instead of a hang.
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            client_.Poll();
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }

    /// A callback that counts its calls and checks it runs on the main thread.
    platform::HttpClient::Callback Counting(int& calls) {
        // The expected thread is the one that calls `Counting`, recorded here by value. The
        // counter is held by reference, so it has to outlive the request.
        return [&calls, main = std::this_thread::get_id()](const HttpRequest& request) {
            EXPECT_EQ(std::this_thread::get_id(), main);
            EXPECT_TRUE(request.isDone());
            ++calls;
        };
    }

    /// Polls a little longer and checks the callback did not run again.
    void ExpectNoFurtherCalls(const int& calls) {
        // Five polls over about 10 ms give a wrongly repeated callback a chance to show itself.
        int before = calls;
        for (int i = 0; i < 5; ++i) {
            client_.Poll();
            std::this_thread::sleep_for(2ms);
        }
        EXPECT_EQ(calls, before);
    }

    LoopbackServer server_;
    platform::HttpClient client_;  // after the server: closes its connections first
};

TEST_F(HttpClientTest, GetSendsEncodedQueryAndCompletesInALaterPoll) {
    server_.Answer("/v3/insert/temp_event", 200, R"({"status":"success"})", "application/json");
    // The last value holds the characters that would change the query's meaning if sent raw: '&'
    // would start a new parameter, '#' would end the query and '+' may be read as a space.
    std::string url = platform::AppendQuery(server_.Url("/v3/insert/temp_event"),
                                            {{"title", "test"},
                                             {"param1", "saved_data_error_v2"},
                                             {"event_data", "Failed To read a&b=c #1 + \xC3\xA9"}});
    int calls = 0;
    HttpRequestPtr request = client_.Get(url, Counting(calls));
    // Even a fast reply must not be reported yet: no `Poll` has run since the request was started.
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(request->isDone());

    ASSERT_TRUE(PollUntil([&] { return calls > 0; }));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(request->succeeded()) << request->errorText();
    EXPECT_EQ(request->errorKind(), HttpErrorKind::None);
    EXPECT_EQ(request->statusCode(), 200);
    EXPECT_EQ(request->contentType(), "application/json");
    EXPECT_EQ(request->bodyText(), R"({"status":"success"})");
    EXPECT_EQ(request->bodyBytes().size(), request->bodyText().size());

    auto received = server_.Requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "GET");
    EXPECT_EQ(received[0].path, "/v3/insert/temp_event");
    // The raw text shows the encoding on the wire, with a space as %20 and the two bytes of the
    // accented letter as %C3%A9. The decoded pairs below show that the server gets the original
    // values back.
    EXPECT_EQ(received[0].rawQuery,
              "title=test&param1=saved_data_error_v2&event_data=Failed%20To%20read%20a%26b%3Dc%20%231%20%2B%20%C3%A9");
    using Params = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(received[0].query, (Params{{"title", "test"},
                                         {"param1", "saved_data_error_v2"},
                                         {"event_data", "Failed To read a&b=c #1 + \xC3\xA9"}}));
    ExpectNoFurtherCalls(calls);
}

TEST_F(HttpClientTest, PostCarriesBodyAndHeaders) {
    server_.Answer("/saved_data_manager/login", 200, "{}", "application/json");
    HttpRequestDef def;
    def.method = platform::HttpMethod::Post;
    def.url = server_.Url("/saved_data_manager/login");
    def.headers = {{"login-username", platform::UrlEscape("qa tester")}, {"login-password", "p&ss"}};
    def.body = std::string(3000, 'b') + "{\"k\":1}";  // past the size where curl would ask for 100-continue
    def.contentType = "application/json";
    int calls = 0;
    HttpRequestPtr request = client_.Send(def, Counting(calls));
    ASSERT_TRUE(PollUntil([&] { return calls > 0; }));
    EXPECT_TRUE(request->succeeded()) << request->errorText();

    auto received = server_.Requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    // The whole body has to arrive in one request, all 3007 bytes of it, with the content type
    // given in the definition.
    EXPECT_EQ(received[0].body, def.body);
    EXPECT_EQ(received[0].Header("Content-Type"), "application/json");
    // httplib undoes percent-encoding in header values ("qa%20tester" on the wire).
    EXPECT_EQ(received[0].Header("login-username"), "qa tester");
    EXPECT_EQ(received[0].Header("login-password"), "p&ss");
}

TEST_F(HttpClientTest, MultipartFormCarriesOneFilePart) {
    server_.Answer("/saved_data_manager/upload", 200, R"({"status":"success"})", "application/json");
    HttpRequestDef def;
    def.method = platform::HttpMethod::Post;
    // "SID123" is a parameter with no '=' and no value; the client has to send the query as
    // written, not rebuild it from pairs.
    def.url = server_.Url("/saved_data_manager/upload?SID123&bundle_id=com.test");
    std::string archive("PK\x03\x04\x00\xff zip bytes", 14);
    // The part name, file name and content type are given separately, so each has its own check on
    // the receiving side.
    def.filePart = platform::HttpFilePart{"my snapshot", "my \"snapshot\".zip", "application/zip",
                                          std::vector<std::uint8_t>(archive.begin(), archive.end())};
    int calls = 0;
    HttpRequestPtr request = client_.Send(def, Counting(calls));
    ASSERT_TRUE(PollUntil([&] { return calls > 0; }));
    EXPECT_TRUE(request->succeeded()) << request->errorText();

    auto received = server_.Requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].rawQuery, "SID123&bundle_id=com.test");
    // The boundary is chosen per request, so the comparison covers just the beginning: `rfind`
    // with position 0 matches at the start or not at all.
    EXPECT_EQ(received[0].Header("Content-Type").rfind("multipart/form-data; boundary=", 0), 0u);
    ASSERT_EQ(received[0].files.size(), 1u);
    const auto& file = received[0].files[0];
    EXPECT_EQ(file.name, "my snapshot");
    EXPECT_EQ(file.content_type, "application/zip");
    // The content is compared with its length, so a zero byte that ended the data early would be
    // noticed.
    EXPECT_EQ(file.content, archive);
    // A quote in the file name is escaped, so it cannot end the header's value early.
    EXPECT_EQ(file.filename, "my %22snapshot%22.zip");
}

TEST_F(HttpClientTest, FailuresCompleteWithTheirKindAndExactlyOneCallback) {
    server_.Answer("/missing", 404, R"({"status":"failed"})", "application/json");
    server_.CloseConnection("/close");
    server_.TruncateBody("/truncated", "only half", 100);
    struct Case {
        std::string name;
        std::string url;
        HttpErrorKind kind;
    };
    const Case cases[] = {
        {"HTTP status", server_.Url("/missing"), HttpErrorKind::HttpStatus},
        {"refused", "http://127.0.0.1:" + std::to_string(LoopbackServer::UnusedPort()) + "/", HttpErrorKind::Connection},
        {"closed without reply", server_.Url("/close"), HttpErrorKind::Connection},
        {"body cut short", server_.Url("/truncated"), HttpErrorKind::Protocol},
    };
    // The vector gets its full size before any request starts, because the callbacks keep
    // references to its elements; growing it later would move them.
    std::vector<int> calls(std::size(cases), 0);
    std::vector<HttpRequestPtr> requests;
    for (size_t i = 0; i < std::size(cases); ++i) requests.push_back(client_.Get(cases[i].url, Counting(calls[i])));

    // All four requests run side by side, and the wait ends when the client has none left,
    // whatever order they finish in.
    ASSERT_TRUE(PollUntil([&] { return client_.pendingCount() == 0; }));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(calls[i], 1);
        EXPECT_EQ(requests[i]->errorKind(), cases[i].kind) << requests[i]->errorText();
        EXPECT_FALSE(requests[i]->succeeded());
        EXPECT_FALSE(requests[i]->errorText().empty());
    }
    // A 404 counts as a failure, but the reply did arrive, so its status and body stay readable.
    // The refused connection has no reply, and its status is 0.
    EXPECT_EQ(requests[0]->statusCode(), 404);
    EXPECT_EQ(requests[0]->bodyText(), R"({"status":"failed"})");
    EXPECT_NE(requests[0]->errorText().find("404"), std::string::npos) << requests[0]->errorText();
    EXPECT_EQ(requests[1]->statusCode(), 0);
}

TEST_F(HttpClientTest, AStalledServerTimesOutAndStillStopsPromptly) {
    // This test owns its server, separate from the fixture's, so that it can destroy it midway and
    // time that.
    auto server = std::make_unique<LoopbackServer>();
    server->Stall("/slow", 30s);
    int calls = 0;
    auto started = std::chrono::steady_clock::now();
    // The timeout of 0.3 s is far below the 30 s stall, so the client has to give up by itself.
    HttpRequestPtr request = client_.Get(server->Url("/slow"), Counting(calls), 0.3);
    ASSERT_TRUE(PollUntil([&] { return calls > 0; }));
    auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(request->errorKind(), HttpErrorKind::Connection);
    EXPECT_NE(request->errorText().find("timed out"), std::string::npos) << request->errorText();
    // The lower bound shows that the full timeout was granted, and the upper one that the stall
    // was not waited out.
    EXPECT_GE(took, 300ms);
    EXPECT_LT(took, 5s);

    auto stopping = std::chrono::steady_clock::now();
    // The stalled answer has most of its 30 s left at this point; stopping must cut it short
    // instead of waiting for it.
    server.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, 3s);
    ExpectNoFurtherCalls(calls);
}

TEST_F(HttpClientTest, AbortEndsTheRequestAtOnceAndCallsBackInTheNextPoll) {
    server_.Stall("/slow", 30s);
    int calls = 0;
    HttpRequestPtr request = client_.Get(server_.Url("/slow"), Counting(calls));
    // Waiting until the server has seen the request makes sure the abort hits one that is really
    // under way.
    ASSERT_TRUE(PollUntil([&] { return !server_.Requests().empty(); }));
    request->Abort();
    // The state changes within `Abort` itself, while the callback waits for the next poll, so the
    // caller is not called back in the middle of its own code.
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->errorKind(), HttpErrorKind::Connection);
    EXPECT_EQ(request->errorText(), "Request aborted");
    EXPECT_EQ(calls, 0);
    // A second abort of a finished request changes nothing and must not queue another callback.
    request->Abort();
    client_.Poll();
    EXPECT_EQ(calls, 1);
    ExpectNoFurtherCalls(calls);
}

// Each definition is refused before any connection is made. The request is already done when
// `Send` returns, yet the callback still waits for `Poll`, so callers need not handle a callback
// inside `Send`.
TEST_F(HttpClientTest, RequestsThatCannotStartFailAtOnceButCallBackLater) {
    struct Case {
        std::string name;
        HttpRequestDef def;
        HttpErrorKind kind;
    };
    HttpRequestDef malformed{.url = "not a url"};
    HttpRequestDef fileScheme{.url = "file:///etc/passwd"};
    // Sent as it is, the line break would end the header and make "X-Injected: 1" a header of its
    // own.
    HttpRequestDef injected{.url = server_.Url("/"), .headers = {{"login-username", "a\r\nX-Injected: 1"}}};
    // A header name may contain neither a space nor a colon; the colon would end the name early.
    HttpRequestDef badName{.url = server_.Url("/"), .headers = {{"bad name:", "x"}}};
    const Case cases[] = {{"malformed URL", malformed, HttpErrorKind::Protocol},
                          {"file scheme", fileScheme, HttpErrorKind::Protocol},
                          {"line break in a header", injected, HttpErrorKind::Protocol},
                          {"bad header name", badName, HttpErrorKind::Protocol}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        HttpRequestPtr request = client_.Send(c.def, Counting(calls));
        EXPECT_TRUE(request->isDone());
        EXPECT_EQ(request->errorKind(), c.kind);
        EXPECT_FALSE(request->errorText().empty());
        EXPECT_EQ(calls, 0);
        client_.Poll();
        EXPECT_EQ(calls, 1);
    }
    // Two of the definitions point at this running server, so an empty list shows that they were
    // stopped on the client's side.
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(HttpClientTest, NoReachabilityFailsEveryRequestAtOnce) {
    server_.Answer("/", 200, "ok");
    client_.SetReachability(platform::Reachability::None);
    int calls = 0;
    HttpRequestPtr request = client_.Get(server_.Url("/"), Counting(calls));
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->errorKind(), HttpErrorKind::Connection);
    // The fire-and-forget call obeys the same setting and reports the refusal through its return
    // value, having no callback to do so.
    EXPECT_FALSE(client_.SendAndForget(server_.Url("/")));
    client_.Poll();
    EXPECT_EQ(calls, 1);

    client_.SetReachability(platform::Reachability::Any);
    request = client_.Get(server_.Url("/"), Counting(calls));
    // The counter goes on from the refused request: 1 from before and 1 from this one.
    ASSERT_TRUE(PollUntil([&] { return calls == 2; }));
    EXPECT_TRUE(request->succeeded());
    // One request in total: the two made without reachability never got to the server.
    EXPECT_EQ(server_.Requests().size(), 1u);
}

TEST_F(HttpClientTest, FireAndForgetWorksFromAWorkerThreadWithoutPolling) {
    server_.Answer("/v3/insert/temp_event", 200, "ignored");
    // Written by the worker and read after `join`, which makes the values visible to this thread.
    platform::Status started, malformed;
    std::thread worker([&] {
        started = client_.SendAndForget(server_.Url("/v3/insert/temp_event?event_data=from%20worker"));
        // A malformed URL is reported straight away through the returned status, even though the
        // outcome of a request that did start is not.
        malformed = client_.SendAndForget("::not a url::");
    });
    worker.join();
    EXPECT_TRUE(started) << started.errorText();
    EXPECT_FALSE(malformed);
    // Nothing here calls `Poll`, so the request must have been carried out without it.
    ASSERT_TRUE(server_.WaitForRequests(1, 10s));
    EXPECT_EQ(server_.Requests()[0].query[0].second, "from worker");
    EXPECT_EQ(client_.pendingCount(), 0u);
}

TEST_F(HttpClientTest, CallbacksMayStartNewRequestsAndThrowingOnesAreLogged) {
    server_.Answer("/first", 200, "1");
    server_.Answer("/second", 200, "2");
    std::vector<std::string> exceptions;
    int token = platform::Log::AddListener([&](const platform::LogEntry& entry) {
        if (entry.type == platform::LogType::Exception) exceptions.push_back(entry.message);
    });
    HttpRequestPtr second;
    int secondCalls = 0;
    client_.Get(server_.Url("/first"), [&](const HttpRequest&) {
        // The callback starts another request while `Poll` is still running callbacks, so the
        // client's list of requests changes under it; the new one has to complete all the same.
        second = client_.Get(server_.Url("/second"), Counting(secondCalls));
        // Thrown after the second request is started. It must end up in the log as an exception
        // entry; if it left `Poll`, it would end this test before the second reply.
        throw std::runtime_error("game handler broke");
    });
    ASSERT_TRUE(PollUntil([&] { return secondCalls == 1; }));
    EXPECT_EQ(second->bodyText(), "2");
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_NE(exceptions[0].find("game handler broke"), std::string::npos);
    platform::Log::RemoveListener(token);
}

TEST(HttpClient, AnUntrustedCertificateIsRefused) {
    // A self-signed certificate for 127.0.0.1: a client that skipped verification would accept it.
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), 0);
    // Valid from now for 3600 s, so an expired date is not what makes the client refuse it.
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Issuer and subject are the same and the certificate is signed with its own key, so no known
    // authority vouches for it. The fields have to be set before signing, as the signature covers
    // them.
    X509_set_issuer_name(cert, name);
    ASSERT_GT(X509_sign(cert, key, EVP_sha256()), 0);
    httplib::SSLServer server(cert, key);
    // The server holds its own references to both by now, so these can be released.
    X509_free(cert);
    EVP_PKEY_free(key);
    ASSERT_TRUE(server.is_valid());
    bool served = false;
    server.Get("/", [&](const httplib::Request&, httplib::Response& response) {
        served = true;
        response.set_content("secret", "text/plain");
    });
    // Binding comes before the thread starts, because the URL needs the port that was picked.
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });

    platform::HttpClient client;
    int calls = 0;
    HttpRequestPtr request = client.Get("https://127.0.0.1:" + std::to_string(port) + "/",
                                        [&](const HttpRequest&) { ++calls; }, 5);
    auto deadline = std::chrono::steady_clock::now() + 10s;
    // The same loop as the fixture's `PollUntil`, which this test does not have as it stands
    // outside the fixture.
    while (calls == 0 && std::chrono::steady_clock::now() < deadline) {
        client.Poll();
        std::this_thread::sleep_for(5ms);
    }
    while (!server.is_running()) std::this_thread::sleep_for(1ms);
    // Stopping makes `listen_after_bind` return; without it the join would wait forever.
    server.stop();
    thread.join();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(request->errorKind(), HttpErrorKind::Connection) << request->errorText();
    EXPECT_TRUE(request->bodyText().empty());
    // The handshake fails before the client sends its request, so the handler never runs and no
    // reply text exists.
    EXPECT_FALSE(served);
}

TEST(HttpClient, DestroyingTheClientDropsRunningRequestsSafely) {
    LoopbackServer server;
    server.Stall("/slow", 30s);
    HttpRequestPtr request;
    int calls = 0;
    {
        // The inner scope ends the client while its request is still stalled. The request object
        // lives on through the shared pointer outside.
        platform::HttpClient client;
        request = client.Get(server.Url("/slow"), [&](const HttpRequest&) { ++calls; });
        client.Poll();
    }
    // The destructor has to finish the request, so that a holder does not wait for an end that can
    // no longer come. The callback is dropped instead of being run during destruction.
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->errorKind(), HttpErrorKind::Connection);
    request->Abort();  // the client is gone: nothing happens
    EXPECT_EQ(calls, 0);
}

}  // namespace

TEST_F(HttpClientTest, AReplyPastTheRequestsLimitEndsAsAProtocolErrorWithNoBody) {
    // With 65536 bytes of reply, the limits below are 65535 and 65536: one byte too few, and an
    // exact fit that must pass.
    const std::string big(64 * 1024, 'x');
    server_.Answer("/sized", 200, big);
    // Sent in pieces with no length announced: the limit is found while receiving.
    server_.On("/streamed", [big](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider("text/plain", [big](size_t, httplib::DataSink& sink) {
            // Four pieces of 16384 bytes: the running total passes 65535 with the last one, when
            // most of the body has already been received.
            for (int i = 0; i < 4; ++i) sink.write(big.data(), big.size() / 4);
            sink.done();
            return true;
        });
    });
    for (const char* path : {"/sized", "/streamed"}) {
        SCOPED_TRACE(path);
        for (std::size_t limit : {big.size() - 1, big.size()}) {
            platform::HttpRequestDef def;
            def.url = server_.Url(path);
            def.maxBodyBytes = limit;
            // No callback is given, so the end of the request is seen by asking `isDone` while
            // polling.
            HttpRequestPtr request = client_.Send(def);
            ASSERT_TRUE(PollUntil([&] { return request->isDone(); }));
            if (limit < big.size()) {
                EXPECT_EQ(request->errorKind(), HttpErrorKind::Protocol);
                EXPECT_NE(request->errorText().find("larger than"), std::string::npos) << request->errorText();
                // The part received before the limit was hit is thrown away, so a cut text cannot
                // be taken for a whole reply.
                EXPECT_TRUE(request->bodyText().empty());
            } else {
                EXPECT_TRUE(request->succeeded()) << request->errorText();
                EXPECT_EQ(request->bodyText(), big);
            }
        }
    }
}
