#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/Result.h"

namespace platform {

/// Why a request failed.
enum class HttpErrorKind {
    /// The transfer succeeded and the status is below 400.
    None,
    /// No exchange with the server: no network, name not found, refused, TLS failure, timed out,
    /// connection dropped, aborted.
    Connection,
    /// The request could not be made or the reply could not be read: malformed URL or header,
    /// garbled or cut-short reply.
    Protocol,
    /// The server answered with a status of 400 or more; its body is kept.
    HttpStatus,
};

enum class HttpMethod { Get, Post };

/// Whether the device has a network, as far as requests are concerned.
enum class Reachability { None, Any };

/// The one file of a multipart form.
struct HttpFilePart {
    std::string fieldName;
    std::string fileName;
    std::string contentType = "application/octet-stream";
    std::vector<std::uint8_t> content;
};

/// One request to send.
struct HttpRequestDef {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    /// Extra request headers, sent in order; names and values must not hold line breaks.
    std::vector<std::pair<std::string, std::string>> headers;
    /// POST body and its Content-Type (unused with a file part).
    std::string body;
    std::string contentType = "application/x-www-form-urlencoded";
    /// Makes the POST a multipart/form-data form holding this file.
    std::optional<HttpFilePart> filePart;
    /// Limit for the whole request in seconds; 0 means none.
    double timeoutSeconds = 0;
    /// Largest reply body accepted; a longer one ends the transfer as a Protocol error and no
    /// body is kept. Each use sets what it can sensibly take.
    std::size_t maxBodyBytes = kDefaultMaxBodyBytes;
    static constexpr std::size_t kDefaultMaxBodyBytes = 16u << 20;
};

/// A request in flight or finished. Read it on the main thread; everything but isDone() is
/// meaningful once isDone() is true.
class HttpRequest {
public:
    bool isDone() const { return done_.load(std::memory_order_acquire); }
    /// Done with errorKind() None.
    bool succeeded() const { return isDone() && errorKind_ == HttpErrorKind::None; }
    HttpErrorKind errorKind() const { return errorKind_; }
    /// HTTP status of the reply; 0 when there was none.
    long statusCode() const { return statusCode_; }
    /// The reply's Content-Type header, empty when absent.
    const std::string& contentType() const { return contentType_; }
    /// The reply body as received (also after an HTTP status error).
    const std::string& bodyText() const { return body_; }
    std::span<const std::uint8_t> bodyBytes() const {
        return {reinterpret_cast<const std::uint8_t*>(body_.data()), body_.size()};
    }
    /// What went wrong, for logs; empty on success.
    const std::string& errorText() const { return errorText_; }
    const std::string& url() const { return url_; }

    /// Stops the request: it is done at once as a Connection error "Request aborted"; its
    /// callback runs in the next Poll. Nothing happens once it is done. Main thread only.
    void Abort();

    ~HttpRequest();

private:
    friend class HttpClient;
    struct Transfer;
    struct ClientCore;
    HttpRequest(std::string url, std::function<void(const HttpRequest&)> callback);
    void Complete(HttpErrorKind kind, std::string errorText);

    std::string url_;
    std::function<void(const HttpRequest&)> callback_;
    std::atomic<bool> done_{false};
    HttpErrorKind errorKind_ = HttpErrorKind::None;
    long statusCode_ = 0;
    std::string contentType_;
    std::string body_;
    std::size_t maxBodyBytes_ = HttpRequestDef::kDefaultMaxBodyBytes;
    bool bodyTooLarge_ = false;
    std::string errorText_;
    std::string statusLine_;
    std::unique_ptr<Transfer> transfer_;
    std::weak_ptr<ClientCore> client_;
};

using HttpRequestPtr = std::shared_ptr<HttpRequest>;

/// HTTP(S) over libcurl's multi interface, driven from the main thread: Poll() (once per frame)
/// moves the transfers on and runs the callbacks of finished requests. Every request's callback
/// runs exactly once, on the main thread, in a Poll after the call that sent it: also when it
/// failed at once, timed out, was refused or was aborted. TLS certificates and host names are
/// verified; only http and https URLs are accepted.
class HttpClient {
public:
    using Callback = std::function<void(const HttpRequest&)>;

    HttpClient();
    /// Requests still running are aborted without their callbacks (the owner is going away).
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// The program's client, polled by the engine each frame.
    static HttpClient& Default();

    /// Sends a request. Main thread only.
    HttpRequestPtr Send(HttpRequestDef def, Callback onDone = {});
    HttpRequestPtr Get(std::string url, Callback onDone = {}, double timeoutSeconds = 0);
    HttpRequestPtr Post(std::string url, std::string body, std::string contentType, Callback onDone = {},
                        double timeoutSeconds = 0);

    /// Advances transfers and runs the callbacks of requests that have finished. Main thread.
    void Poll();
    /// Requests sent whose callbacks have not run yet.
    size_t pendingCount() const;

    /// Sends a GET whose answer nobody reads (tracking, error reports); callable from any
    /// thread, never retried, limited to 30 s. Fails at once for a malformed URL or no network.
    Status SendAndForget(const std::string& url);

    /// Network reachability; None makes every new request fail at once with a Connection error.
    void SetReachability(Reachability reachability);
    Reachability reachability() const;

private:
    using ClientCore = HttpRequest::ClientCore;
    std::shared_ptr<ClientCore> core_;
};

}  // namespace platform
