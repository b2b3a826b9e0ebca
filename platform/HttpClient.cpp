/*
 * Runs HTTP requests over one curl multi handle that moves forward only while Poll is called. Send
 * places a request in the active map; when it ends, is aborted or cannot start, it goes to the
 * finished list, and a later step of Poll runs its callback from there. SendAndForget takes
 * another path: a background thread with its own multi handle, which discards the reply. The
 * active map and finished list have no lock, so Send, Poll and Abort must share one thread, while
 * the reachability value is atomic and the background sender has a mutex.
 */
#include "platform/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <strings.h>
#include <thread>
#include <unordered_map>

#include "platform/Log.h"

namespace platform {
namespace {

constexpr long kFireAndForgetTimeoutMs = 30000;

// Points into the HttpRequest that owns the transfer, so the request must outlive its curl handle.
struct LimitedBody {
    std::string* body;
    std::size_t limit;
    bool* tooLarge;
};

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

/// Receives into the request's body up to its limit; past it the transfer is stopped (a short
/// count makes curl end it) and the request remembers why.
size_t AppendBody(char* data, size_t size, size_t count, void* target) {
    auto* limited = static_cast<LimitedBody*>(target);
    const size_t bytes = size * count;
    // The subtraction yields the room left, and std::min keeps it from wrapping below zero. With a
    // limit of 100 and 90 bytes held, the room is 10: a chunk of 10 is taken, one of 11 stops the
    // transfer.
    if (bytes > limited->limit - std::min(limited->limit, limited->body->size())) {
        *limited->tooLarge = true;
        return 0;
    }
    limited->body->append(data, bytes);
    return bytes;
}

// Claims every byte as handled so the transfer goes on. Without a write function curl would print
// the reply to standard output.
size_t DiscardBody(char*, size_t size, size_t count, void*) { return size * count; }

/// Keeps the last status line ("HTTP/1.1 404 Not Found"); redirects bring several.
size_t CaptureStatusLine(char* data, size_t size, size_t count, void* statusLine) {
    // curl passes one header line per call, without a terminating zero, so the length has to come
    // from the arguments.
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
        *static_cast<std::string*>(statusLine) = line;
    }
    return size * count;
}

// Protocol covers a bad URL or a reply that breaks the rules. Whatever is not listed, such as a
// timeout or a failed name lookup, counts as Connection.
HttpErrorKind KindOf(CURLcode code) {
    switch (code) {
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_PARTIAL_FILE:
        case CURLE_BAD_CONTENT_ENCODING:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
        case CURLE_HTTP3:
        case CURLE_TOO_MANY_REDIRECTS:
        case CURLE_RANGE_ERROR:
            return HttpErrorKind::Protocol;
        default:
            return HttpErrorKind::Connection;
    }
}

/// Why the URL cannot be requested, or nothing when it can.
std::optional<std::string> UrlProblem(const std::string& url) {
    CURLU* handle = curl_url();
    std::optional<std::string> problem;
    // With no flags set curl does not guess a scheme, so a URL without one already fails here.
    CURLUcode code = curl_url_set(handle, CURLUPART_URL, url.c_str(), 0);
    if (code != CURLUE_OK) {
        problem = "Malformed URL '" + url + "': " + curl_url_strerror(code);
    } else {
        char* scheme = nullptr;
        curl_url_get(handle, CURLUPART_SCHEME, &scheme, 0);
        std::string_view name = scheme ? scheme : "";
        if (name != "http" && name != "https") problem = "Unsupported URL scheme in '" + url + "'";
        // The string belongs to the caller and `name` views it, so it is freed only after the
        // comparison.
        curl_free(scheme);
    }
    curl_url_cleanup(handle);
    return problem;
}

/// Header text that could end the header early or smuggle another one in.
bool IsUnsafeHeaderText(std::string_view text, bool isName) {
    for (char c : text)
        if (c == '\r' || c == '\n' || c == '\0' || (isName && (c == ':' || c == ' '))) return true;
    // An empty value is allowed, and Send has a special form for it, but a header needs a name.
    return isName && text.empty();
}

// Sets what Send and SendAndForget have in common. curl copies these strings, so the URL need not
// outlive the call. A timeout of 0 or less leaves the transfer without an overall time limit.
void ConfigureCommon(CURL* easy, const std::string& url, long timeoutMs) {
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    // Keeps curl from using signals for timeouts, which would be unsafe in a program with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // UrlProblem sees only the first URL, so redirect targets need their own limit to these
    // schemes.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    // An eleventh redirect ends the transfer with CURLE_TOO_MANY_REDIRECTS, which KindOf reports
    // as Protocol.
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Fluffins");
    if (timeoutMs > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
}

/// Sends fire-and-forget requests on its own thread, so they go out even from worker threads
/// and while the main loop is busy.
class BackgroundSender {
public:
    BackgroundSender() : multi_(curl_multi_init()), thread_([this] { Loop(); }) {}
    ~BackgroundSender() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        // Cuts short the wait in Loop, which could otherwise hold up the join for as long as a
        // second.
        curl_multi_wakeup(multi_);
        thread_.join();
        // Loop frees the handles it took over before it returns, so only those it never picked up
        // are left. No lock is needed once the thread has been joined.
        for (CURL* easy : incoming_) curl_easy_cleanup(easy);
        curl_multi_cleanup(multi_);
    }

    // Takes ownership of the handle. It goes through a queue because a multi handle must not be
    // used by two threads at once; curl_multi_wakeup is the exception made for this.
    void Add(CURL* easy) {
        {
            std::lock_guard lock(mutex_);
            incoming_.push_back(easy);
        }
        curl_multi_wakeup(multi_);
    }

private:
    void Loop() {
        std::vector<CURL*> running;
        while (true) {
            {
                std::lock_guard lock(mutex_);
                if (stopping_) break;
                for (CURL* easy : incoming_) {
                    curl_multi_add_handle(multi_, easy);
                    running.push_back(easy);
                }
                incoming_.clear();
            }
            int stillRunning = 0;
            curl_multi_perform(multi_, &stillRunning);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                // Copied out first, because the message is no longer valid once its handle leaves
                // the multi handle.
                CURL* easy = message->easy_handle;
                curl_multi_remove_handle(multi_, easy);
                curl_easy_cleanup(easy);
                std::erase(running, easy);
            }
            // Sleeps until a socket is ready, a wake-up arrives or a second passes. A wake-up sent
            // before the wait begins still ends it at once, so a handle queued just after the lock
            // was released is not delayed.
            curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
        // Stopping drops transfers that are still under way. They must leave the multi handle
        // before the destructor cleans it up.
        for (CURL* easy : running) {
            curl_multi_remove_handle(multi_, easy);
            curl_easy_cleanup(easy);
        }
    }

    CURLM* multi_;
    std::mutex mutex_;
    std::vector<CURL*> incoming_;
    bool stopping_ = false;
    std::thread thread_;  // last: starts once everything above exists
};

}  // namespace

/// The curl handles of one request, freed when it ends.
struct HttpRequest::Transfer {
    CURL* easy = nullptr;
    LimitedBody body{};
    curl_slist* headers = nullptr;
    curl_mime* mime = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        // The easy handle goes first because it still refers to the form, the header list and the
        // error buffer. The other two calls accept null, so a partly built transfer can be freed
        // too.
        if (easy) curl_easy_cleanup(easy);
        curl_mime_free(mime);
        curl_slist_free_all(headers);
    }
};

/// The client's state, shared with its requests (weakly) so that Abort can find it.
struct HttpRequest::ClientCore {
    CURLM* multi = nullptr;
    // Holds an owning pointer, so a request keeps running when the caller drops its own. The key
    // is the handle curl names when it reports a finished transfer.
    std::unordered_map<CURL*, HttpRequestPtr> active;
    /// Done, callback not yet run.
    std::vector<HttpRequestPtr> finished;
    std::atomic<Reachability> reachability{Reachability::Any};
    bool polling = false;
    std::mutex backgroundMutex;
    std::unique_ptr<BackgroundSender> background;

    /// Takes a running request out of the multi handle; returns the owning pointer.
    HttpRequestPtr Detach(CURL* easy) {
        auto it = active.find(easy);
        if (it == active.end()) return nullptr;
        HttpRequestPtr request = std::move(it->second);
        active.erase(it);
        curl_multi_remove_handle(multi, easy);
        return request;
    }

    // Status and content type are read before Complete, which frees the handle and with it the
    // memory `type` points to.
    void FinishFromCurl(HttpRequest& request, CURLcode code) {
        CURL* easy = request.transfer_->easy;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        char* type = nullptr;
        curl_easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &type);
        request.statusCode_ = status;
        request.contentType_ = type ? type : "";
        // Tested before the curl code, since a stop by AppendBody arrives as a write error that
        // KindOf would call Connection.
        if (request.bodyTooLarge_ || code == CURLE_FILESIZE_EXCEEDED) {
            request.body_.clear();
            request.body_.shrink_to_fit();
            request.Complete(HttpErrorKind::Protocol, "The reply is larger than the " +
                                                          std::to_string(request.maxBodyBytes_) +
                                                          " bytes this request accepts");
        } else if (code != CURLE_OK) {
            const char* detail = request.transfer_->errorBuffer;
            request.Complete(KindOf(code), *detail ? std::string(detail) : std::string(curl_easy_strerror(code)));
        } else if (status >= 400) {
            // The body is kept for these replies. The error text is the status line as received,
            // or for example "HTTP status 404" when none was captured.
            std::string text = request.statusLine_.empty() ? "HTTP status " + std::to_string(status) : request.statusLine_;
            request.Complete(HttpErrorKind::HttpStatus, std::move(text));
        } else {
            request.Complete(HttpErrorKind::None, {});
        }
    }
};

HttpRequest::HttpRequest(std::string url, std::function<void(const HttpRequest&)> callback)
    : url_(std::move(url)), callback_(std::move(callback)) {}

HttpRequest::~HttpRequest() = default;

// Callers take the handle out of the multi handle first, because resetting the transfer frees it.
// The done flag is stored last with release order, so a thread that sees it through an acquire
// load also sees the error fields. Queuing the callback is left to the caller.
void HttpRequest::Complete(HttpErrorKind kind, std::string errorText) {
    errorKind_ = kind;
    errorText_ = std::move(errorText);
    transfer_.reset();
    done_.store(true, std::memory_order_release);
}

void HttpRequest::Abort() {
    if (isDone()) return;
    auto core = client_.lock();
    // Detach hands over the map's owning pointer, which keeps this object alive through Complete.
    // If the client is gone there is nothing to detach and no callback will run.
    HttpRequestPtr self = core && transfer_ ? core->Detach(transfer_->easy) : nullptr;
    Complete(HttpErrorKind::Connection, "Request aborted");
    if (self) core->finished.push_back(std::move(self));
}

HttpClient::HttpClient() : core_(std::make_shared<ClientCore>()) {
    GlobalInit();
    core_->multi = curl_multi_init();
}

HttpClient::~HttpClient() {
    // Callbacks are dropped, not run, but callers still holding a request see it done with an
    // error. Detach is not used here because it would erase from the map being walked.
    for (auto& [easy, request] : core_->active) {
        curl_multi_remove_handle(core_->multi, easy);
        request->callback_ = nullptr;
        request->Complete(HttpErrorKind::Connection, "Request aborted");
    }
    core_->active.clear();
    for (auto& request : core_->finished) request->callback_ = nullptr;
    core_->finished.clear();
    core_->background.reset();
    curl_multi_cleanup(core_->multi);
}

HttpClient& HttpClient::Default() {
    static HttpClient client;
    return client;
}

HttpRequestPtr HttpClient::Send(HttpRequestDef def, Callback onDone) {
    HttpRequestPtr request(new HttpRequest(def.url, std::move(onDone)));
    request->client_ = core_;
    // Early failures also go through the finished list, so the callback runs from Poll and never
    // inside Send.
    auto failNow = [&](HttpErrorKind kind, std::string text) {
        request->Complete(kind, std::move(text));
        core_->finished.push_back(request);
        return request;
    };
    if (core_->reachability.load() == Reachability::None) return failNow(HttpErrorKind::Connection, "No network connection");
    if (auto problem = UrlProblem(def.url)) return failNow(HttpErrorKind::Protocol, *problem);
    bool userContentType = false;
    for (const auto& [name, value] : def.headers) {
        if (IsUnsafeHeaderText(name, true) || IsUnsafeHeaderText(value, false))
            return failNow(HttpErrorKind::Protocol, "The request header '" + name + "' holds a forbidden character");
        if (strcasecmp(name.c_str(), "Content-Type") == 0) userContentType = true;
    }

    auto transfer = std::make_unique<HttpRequest::Transfer>();
    CURL* easy = transfer->easy = curl_easy_init();
    if (!easy) return failNow(HttpErrorKind::Connection, "Could not create the request");
    // Rounding up keeps a tiny timeout from becoming none: 0.0004 seconds is 0.4 ms and gives 1,
    // where truncation would give 0, meaning no limit.
    long timeoutMs = def.timeoutSeconds > 0 ? static_cast<long>(std::ceil(def.timeoutSeconds * 1000.0)) : 0;
    ConfigureCommon(easy, def.url, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    request->maxBodyBytes_ = def.maxBodyBytes;
    transfer->body = {&request->body_, def.maxBodyBytes, &request->bodyTooLarge_};
    // A reply that announces its length is refused before any of it is read.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(def.maxBodyBytes));
    // The count in AppendBody is still needed for replies that announce no length, and for
    // compressed ones that grow when decoded.
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->body);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, CaptureStatusLine);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &request->statusLine_);

    // curl sends "Name;" as an empty header; "Name:" would remove it instead.
    for (const auto& [name, value] : def.headers)
        transfer->headers = curl_slist_append(transfer->headers, (name + (value.empty() ? ";" : ": " + value)).c_str());
    // No "Expect: 100-continue" round trip for larger bodies.
    transfer->headers = curl_slist_append(transfer->headers, "Expect:");

    // A file part takes precedence: the definition's `body` and `contentType` are not sent with
    // it.
    if (def.method == HttpMethod::Post && def.filePart) {
        const HttpFilePart& file = *def.filePart;
        transfer->mime = curl_mime_init(easy);
        curl_mimepart* part = curl_mime_addpart(transfer->mime);
        curl_mime_name(part, file.fieldName.c_str());
        curl_mime_filename(part, file.fileName.c_str());
        curl_mime_type(part, file.contentType.c_str());
        curl_mime_data(part, reinterpret_cast<const char*>(file.content.data()), file.content.size());
        curl_easy_setopt(easy, CURLOPT_MIMEPOST, transfer->mime);
    } else if (def.method == HttpMethod::Post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // Must come before COPYPOSTFIELDS, which copies this many bytes. Without it curl would
        // stop at the first zero byte in the body.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(def.body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, def.body.c_str());
        // A Content-Type among the caller's headers wins over `contentType`. With neither, the
        // bare "Content-Type:" removes the form type curl would add by itself.
        if (!userContentType)
            transfer->headers = curl_slist_append(
                transfer->headers, def.contentType.empty() ? "Content-Type:" : ("Content-Type: " + def.contentType).c_str());
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);

    // Moving the pointer does not move the Transfer, so the addresses given to curl stay valid. If
    // adding the handle fails, Complete frees it from here.
    request->transfer_ = std::move(transfer);
    CURLMcode added = curl_multi_add_handle(core_->multi, easy);
    if (added != CURLM_OK) return failNow(HttpErrorKind::Connection, curl_multi_strerror(added));
    core_->active.emplace(easy, request);
    return request;
}

HttpRequestPtr HttpClient::Get(std::string url, Callback onDone, double timeoutSeconds) {
    HttpRequestDef def;
    def.url = std::move(url);
    def.timeoutSeconds = timeoutSeconds;
    return Send(std::move(def), std::move(onDone));
}

HttpRequestPtr HttpClient::Post(std::string url, std::string body, std::string contentType, Callback onDone,
                                double timeoutSeconds) {
    HttpRequestDef def;
    def.method = HttpMethod::Post;
    def.url = std::move(url);
    def.body = std::move(body);
    def.contentType = std::move(contentType);
    def.timeoutSeconds = timeoutSeconds;
    return Send(std::move(def), std::move(onDone));
}

void HttpClient::Poll() {
    // A callback that polls again must not run other callbacks inside its own.
    if (core_->polling) return;
    core_->polling = true;
    if (!core_->active.empty()) {
        int stillRunning = 0;
        curl_multi_perform(core_->multi, &stillRunning);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(core_->multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            // Read before Detach, which makes the message invalid.
            CURLcode code = message->data.result;
            HttpRequestPtr request = core_->Detach(message->easy_handle);
            if (!request) continue;
            core_->FinishFromCurl(*request, code);
            core_->finished.push_back(std::move(request));
        }
    }
    // Requests that end during these callbacks wait for the next Poll.
    std::vector<HttpRequestPtr> ready;
    // Taking the whole list also lets callbacks call Send or Abort, which append to `finished`,
    // without disturbing the loop.
    ready.swap(core_->finished);
    for (HttpRequestPtr& request : ready) {
        auto callback = std::move(request->callback_);
        // A moved-from std::function has an unspecified state, so it is cleared explicitly. Moving
        // it out also frees its captures after the call, even when they hold the request itself.
        request->callback_ = nullptr;
        if (!callback) continue;
        // An escaping exception would skip the remaining callbacks and leave `polling` set, so
        // that later Polls did nothing.
        try {
            callback(*request);
        } catch (const std::exception& exception) {
            Log::Exception("An HTTP callback for '" + request->url() + "' threw: " + exception.what());
        } catch (...) {
            Log::Exception("An HTTP callback for '" + request->url() + "' threw an unknown exception");
        }
    }
    core_->polling = false;
}

size_t HttpClient::pendingCount() const { return core_->active.size() + core_->finished.size(); }

// Reports only what is known before sending; how the transfer ends is not passed on.
Status HttpClient::SendAndForget(const std::string& url) {
    auto failure = [](std::string text) { return Error{std::make_error_code(std::errc::invalid_argument), std::move(text)}; };
    if (core_->reachability.load() == Reachability::None) return failure("No network connection");
    if (auto problem = UrlProblem(url)) return failure(*problem);
    CURL* easy = curl_easy_init();
    if (!easy) return failure("Could not create the request");
    ConfigureCommon(easy, url, kFireAndForgetTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, DiscardBody);
    // Two threads may get here together, and the lock makes sure that just one sender is created.
    std::lock_guard lock(core_->backgroundMutex);
    if (!core_->background) core_->background = std::make_unique<BackgroundSender>();
    core_->background->Add(easy);
    return {};
}

// Checked when a request is started, so transfers already running go on.
void HttpClient::SetReachability(Reachability reachability) { core_->reachability.store(reachability); }

Reachability HttpClient::reachability() const { return core_->reachability.load(); }

}  // namespace platform
