/*
 * Runs a small HTTP server for tests, whose single catch-all handler records each request and then
 * answers it by path. Tests register behaviours from their own thread while the server's threads
 * look them up, so the handler table, the request list and the stop flag share one mutex. One
 * condition variable wakes both tests waiting for requests and stalled answers waiting for the
 * stop. Faulty connections are imitated from inside a handler, by shutting its socket down or by
 * cancelling a body part-way.
 */
#include "tests/support/LoopbackServer.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace testsupport {
namespace {

// Turns %XX into its byte and copies everything else, so a plus sign stays a plus and a percent
// sign without two characters after it stays as written.
std::string Decode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::strtol(std::string(text.substr(i + 1, 2)).c_str(), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Splits first and decodes afterwards, so an encoded & or = stays inside its name or value.
// "a=1%202&b=x" gives (a, "1 2") and (b, "x"); an item without = gets an empty value, and repeated
// names are all kept.
std::vector<std::pair<std::string, std::string>> SplitQuery(std::string_view raw) {
    std::vector<std::pair<std::string, std::string>> params;
    while (!raw.empty()) {
        size_t amp = raw.find('&');
        std::string_view item = raw.substr(0, amp);
        size_t eq = item.find('=');
        if (eq == std::string_view::npos)
            params.emplace_back(Decode(item), "");
        else
            params.emplace_back(Decode(item.substr(0, eq)), Decode(item.substr(eq + 1)));
        if (amp == std::string_view::npos) break;
        raw.remove_prefix(amp + 1);
    }
    return params;
}

// The -1 for anything but IPv4 can't equal a real port, so other kinds of socket never match.
int PortOf(const sockaddr_storage& address) {
    if (address.ss_family != AF_INET) return -1;
    return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
}

/// httplib gives handlers no socket, so find the connection among our descriptors by its two
/// ports and shut it down; the response httplib then writes goes nowhere.
void ShutDownConnection(const httplib::Request& request) {
    DIR* folder = opendir("/proc/self/fd");
    if (!folder) return;
    while (dirent* entry = readdir(folder)) {
        int fd = std::atoi(entry->d_name);
        // Standard input, output and error are never candidates.
        if (fd <= 2) continue;
        sockaddr_storage local{}, peer{};
        socklen_t localSize = sizeof local, peerSize = sizeof peer;
        // Descriptors that aren't sockets fail here, and sockets with no peer, such as the
        // listening one, fail at the next call.
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0) continue;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0) continue;
        // The order of the ports matters: a client in this same process holds the mirrored pair,
        // and its end must not be the one chosen.
        if (PortOf(local) == request.local_port && PortOf(peer) == request.remote_port) {
            // Shut down rather than closed, because httplib still owns the descriptor and closes
            // it itself.
            shutdown(fd, SHUT_RDWR);
            break;
        }
    }
    closedir(folder);
}

}  // namespace

std::string RecordedRequest::Header(const std::string& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
}

LoopbackServer::LoopbackServer() {
    // One request per connection: no idle keep-alive connection can delay Stop.
    server_.set_keep_alive_max_count(1);
    server_.set_keep_alive_timeout(1);
    auto serve = [this](const httplib::Request& request, httplib::Response& response) { Serve(request, response); };
    server_.Get(".*", serve);
    server_.Post(".*", serve);
    // Binding happens before the thread starts, so the port is known, and a failure can be thrown
    // to the test, by the time the constructor returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("LoopbackServer: could not bind a port on 127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() does nothing before the accept loop runs, so a quick Stop could otherwise hang.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server_.is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer() { Stop(); }

std::string LoopbackServer::Url(std::string_view pathAndQuery) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(pathAndQuery);
}

// A second registration for the same path replaces the first; a request already being answered
// keeps its own copy of the old handler.
void LoopbackServer::On(const std::string& path, Handler handler) {
    std::lock_guard lock(mutex_);
    handlers_[path] = std::move(handler);
}

void LoopbackServer::Answer(const std::string& path, int status, std::string body, std::string contentType) {
    On(path, [status, body = std::move(body), contentType = std::move(contentType)](const httplib::Request&,
                                                                                     httplib::Response& response) {
        response.status = status;
        response.set_content(body, contentType);
    });
}

void LoopbackServer::Stall(const std::string& path, std::chrono::milliseconds delay) {
    On(path, [this, delay](const httplib::Request&, httplib::Response& response) {
        std::unique_lock lock(mutex_);
        // The wait releases the mutex, so other requests are still recorded meanwhile, and Stop
        // ends it early through the flag.
        changed_.wait_for(lock, delay, [this] { return stopping_; });
        response.set_content("late", "text/plain");
    });
}

void LoopbackServer::CloseConnection(const std::string& path) {
    On(path, [](const httplib::Request& request, httplib::Response& response) {
        ShutDownConnection(request);
        response.set_content("never seen", "text/plain");
    });
}

void LoopbackServer::TruncateBody(const std::string& path, std::string body, size_t declaredLength) {
    On(path, [body = std::move(body), declaredLength](const httplib::Request&, httplib::Response& response) {
        // httplib calls the provider after this handler has returned, so the provider carries its
        // own copy of the body. With "abc" and a declared length of 100, the client gets 3 bytes
        // and then the end of the connection.
        response.set_content_provider(declaredLength, "text/plain",
                                      [body](size_t, size_t, httplib::DataSink& sink) {
                                          sink.write(body.data(), body.size());
                                          return false;  // cancel: httplib closes the connection
                                      });
    });
}

std::vector<RecordedRequest> LoopbackServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

// Counts from the server's start, not from this call, so requests that came earlier satisfy it at
// once.
bool LoopbackServer::WaitForRequests(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

// The flag is set and announced before the join, since a stalled handler would otherwise hold the
// server thread for its full delay. The joinable check lets the destructor call this again after a
// test has.
void LoopbackServer::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    server_.stop();
    if (thread_.joinable()) thread_.join();
}

int LoopbackServer::UnusedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname then reads back.
    address.sin_port = 0;
    socklen_t size = sizeof address;
    int port = -1;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    if (port <= 0) throw std::runtime_error("LoopbackServer: could not find an unused port");
    return port;
}

void LoopbackServer::Serve(const httplib::Request& request, httplib::Response& response) {
    RecordedRequest record;
    record.method = request.method;
    record.path = request.path;
    size_t question = request.target.find('?');
    // The target still holds the query as sent, while the parameters are decoded from it
    // separately.
    if (question != std::string::npos) record.rawQuery = request.target.substr(question + 1);
    record.query = SplitQuery(record.rawQuery);
    record.headers = request.headers;
    record.body = request.body;
    for (const auto& [name, file] : request.files) record.files.push_back(file);
    Handler handler;
    {
        // Recording comes before answering, so a test can see a request that is still stalled. The
        // handler is copied out and run after the lock is released, because Stall takes the same
        // mutex and a slow answer must not block other requests.
        std::lock_guard lock(mutex_);
        requests_.push_back(std::move(record));
        auto it = handlers_.find(request.path);
        if (it != handlers_.end()) handler = it->second;
    }
    changed_.notify_all();
    if (handler) {
        handler(request, response);
    } else {
        response.status = 404;
        response.set_content("No handler for " + request.path, "text/plain");
    }
}

}  // namespace testsupport
