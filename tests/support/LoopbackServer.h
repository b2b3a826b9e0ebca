#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <httplib.h>

namespace testsupport {

/// One request as the loopback server received it.
struct RecordedRequest {
    std::string method;
    std::string path;
    /// The query as sent, undecoded ("a=1%202&b=x").
    std::string rawQuery;
    /// The query parameters decoded, in the order sent.
    std::vector<std::pair<std::string, std::string>> query;
    /// Header values as httplib gives them: it undoes percent-encoding and drops empty values.
    httplib::Headers headers;
    std::string body;
    /// Parts of a multipart/form-data body.
    std::vector<httplib::MultipartFormData> files;

    /// The first value of a header (names compare without case), empty when absent.
    std::string Header(const std::string& name) const;
};

/// An HTTP server on 127.0.0.1 at a free port, serving on a background thread for one test.
/// Every GET or POST is recorded, then answered by the behaviour registered for its path
/// (exact match; 404 otherwise). Behaviours may be registered while it runs. Stops in its
/// destructor, promptly even while a request is stalled.
class LoopbackServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    /// "http://127.0.0.1:<port>" followed by `pathAndQuery`.
    std::string Url(std::string_view pathAndQuery = "/") const;

    /// Answers requests for `path` with `handler`.
    void On(const std::string& path, Handler handler);
    /// Answers with a fixed status, body and Content-Type.
    void Answer(const std::string& path, int status, std::string body, std::string contentType = "text/plain");
    /// Holds the request for `delay` (or until the server stops), then answers 200 "late".
    void Stall(const std::string& path, std::chrono::milliseconds delay);
    /// Closes the connection without sending anything.
    void CloseConnection(const std::string& path);
    /// Announces `declaredLength` body bytes, sends only `body`, then closes the connection.
    void TruncateBody(const std::string& path, std::string body, size_t declaredLength);

    /// The requests received so far, in arrival order.
    std::vector<RecordedRequest> Requests() const;
    /// Waits until at least `count` requests have arrived; false on time-out.
    bool WaitForRequests(size_t count, std::chrono::milliseconds timeout) const;

    /// Stops serving and joins the server thread (also done by the destructor).
    void Stop();

    /// A port on 127.0.0.1 with nothing listening (bound and released at once).
    static int UnusedPort();

private:
    void Serve(const httplib::Request& request, httplib::Response& response);

    httplib::Server server_;
    int port_ = -1;
    std::thread thread_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::map<std::string, Handler> handlers_;
    std::vector<RecordedRequest> requests_;
    bool stopping_ = false;
};

}  // namespace testsupport
