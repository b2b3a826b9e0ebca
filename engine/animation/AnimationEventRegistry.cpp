#include "engine/animation/AnimationEventRegistry.h"

#include <exception>
#include <map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/GuardedCall.h"
#include "platform/Log.h"

namespace engine {
namespace {

struct Entry {
    std::type_index type;
    std::function<bool(Behaviour*)> invoke;
};

// Function-local so static registrars in other translation units may run first.
std::map<std::string, std::vector<Entry>>& Table() {
    static std::map<std::string, std::vector<Entry>> table;
    return table;
}

}  // namespace

bool AnimationEventRegistry::RegisterErased(const std::string& name, std::type_index type, Invoker invoker) {
    auto& entries = Table()[name];
    for (const Entry& e : entries)
        if (e.type == type) return true;
    entries.push_back(Entry{type, std::move(invoker)});
    return true;
}

bool AnimationEventRegistry::IsRegistered(const std::string& name) { return Table().count(name) > 0; }

int AnimationEventRegistry::Send(GameObject& object, const std::string& name) {
    auto found = Table().find(name);
    if (found == Table().end()) return 0;
    const std::vector<Entry> entries = found->second;  // a receiver may register more methods
    // Receivers may add or remove components; call over a snapshot of live references.
    std::vector<Ref<Behaviour>> receivers;
    for (auto& c : object.components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) receivers.emplace_back(b);
    int called = 0;
    for (auto& ref : receivers) {
        Behaviour* target = ref.get();
        if (!target) continue;
        // First matching registration only, so a base and a derived registration never call twice.
        for (const Entry& e : entries) {
            bool matched = false;
            // A registration that threw did match: it counts as called.
            if (!GuardedCall([&] { return "Animation event " + name + " on '" + object.name() + "'"; },
                             [&] { matched = e.invoke(target); }))
                matched = true;
            if (matched) {
                ++called;
                break;
            }
        }
    }
    return called;
}

}  // namespace engine
