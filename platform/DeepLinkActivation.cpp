/*
 * Keeps a process-wide list of link listeners that AddListener fills and Activate calls in order
 * with the URL. Nothing here locks, so the calls must share one thread.
 */
#include "platform/DeepLinkActivation.h"

#include <utility>
#include <vector>

namespace platform {
namespace {

struct Entry {
    int token;
    DeepLinkActivation::Listener listener;
};

std::vector<Entry>& Listeners() {
    static std::vector<Entry> listeners;
    return listeners;
}
// Reset leaves this counter alone, so a token from before it cannot remove a listener added later.
int nextToken = 1;

}  // namespace

int DeepLinkActivation::AddListener(Listener listener) {
    int token = nextToken++;
    Listeners().push_back({token, std::move(listener)});
    return token;
}

void DeepLinkActivation::RemoveListener(int token) {
    auto& listeners = Listeners();
    std::erase_if(listeners, [token](const Entry& entry) { return entry.token == token; });
}

void DeepLinkActivation::Activate(const std::string& url) {
    // A snapshot, so a listener may add or remove listeners.
    std::vector<Entry> snapshot = Listeners();
    for (const Entry& entry : snapshot) entry.listener(url);
}

void DeepLinkActivation::Reset() { Listeners().clear(); }

}  // namespace platform
