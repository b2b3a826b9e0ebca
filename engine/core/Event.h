#pragma once
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GuardedCall.h"
#include "engine/core/Object.h"
#include "platform/Log.h"

namespace engine {

/// Registry of static events, so tests can clear every one between cases.
class EventRegistry {
public:
    static void Track(std::function<void()> clear);
    static void ClearAll();
};

/// A typed multicast event. Handlers run in the order added (one added twice runs twice); a
/// dispatch runs over a snapshot, so adding or removing during a dispatch applies from the next
/// one; a handler whose owner object is gone is skipped and dropped.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    /// Identifies a subscription for Remove.
    using Token = int;

    Event() = default;
    /// A static event registers itself so EventRegistry::ClearAll resets it.
    explicit Event(bool trackAsStatic) {
        if (trackAsStatic) EventRegistry::Track([this] { Clear(); });
    }

    Token Add(Handler handler) { return AddEntry(std::move(handler), {}, false, nullptr, ""); }
    /// A handler that lives only as long as `owner`.
    Token Add(const Object* owner, Handler handler) {
        return AddEntry(std::move(handler), owner ? owner->Life() : std::weak_ptr<LifeToken>{}, owner != nullptr,
                        owner, "");
    }
    /// A member-function handler; Remove(owner, method) removes the last such subscription.
    template <class T>
    Token Add(T* owner, void (T::*method)(Args...)) {
        Handler h = [owner, method](Args... args) { (owner->*method)(args...); };
        return AddEntry(std::move(h), LifeOf(owner), IsObject<T>(), owner, MethodKey(method));
    }
    void Remove(Token token) {
        for (size_t i = 0; i < entries_->size(); ++i)
            if ((*entries_)[i].token == token) {
                auto& entries = Mutate();
                entries.erase(entries.begin() + static_cast<long>(i));
                return;
            }
    }
    template <class T>
    void Remove(T* owner, void (T::*method)(Args...)) {
        std::string key = MethodKey(method);
        for (int i = static_cast<int>(entries_->size()) - 1; i >= 0; --i) {
            const Entry& e = (*entries_)[i];
            if (e.identity == owner && e.methodKey == key) {
                auto& entries = Mutate();
                entries.erase(entries.begin() + i);
                return;
            }
        }
    }
    void Clear() { entries_ = std::make_shared<std::vector<Entry>>(); }
    int Count() const { return static_cast<int>(entries_->size()); }

    /// Calls every handler; the first exception propagates (later handlers do not run).
    void Invoke(Args... args) {
        auto snapshot = entries_;
        for (const Entry& e : *snapshot) {
            if (e.hasOwner && e.owner.expired()) continue;
            e.handler(args...);
        }
        DropDeadOwners();
    }
    /// Calls every handler, logging each exception with `context` and going on.
    void InvokeGuarded(const std::string& context, Args... args) {
        auto snapshot = entries_;
        for (const Entry& e : *snapshot) {
            if (e.hasOwner && e.owner.expired()) continue;
            GuardedCall(context, [&] { e.handler(args...); });
        }
        DropDeadOwners();
    }

private:
    struct Entry {
        Token token;
        Handler handler;
        std::weak_ptr<LifeToken> owner;
        bool hasOwner;
        const void* identity;
        std::string methodKey;
    };
    template <class T> static constexpr bool IsObject() { return std::is_base_of_v<Object, T>; }
    template <class T> static std::weak_ptr<LifeToken> LifeOf(T* owner) {
        if constexpr (std::is_base_of_v<Object, T>) return owner ? owner->Life() : std::weak_ptr<LifeToken>{};
        else return {};
    }
    template <class M> static std::string MethodKey(M method) {
        std::string key(sizeof(M), '\0');
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }
    Token AddEntry(Handler h, std::weak_ptr<LifeToken> owner, bool hasOwner, const void* identity, std::string key) {
        Token token = nextToken_++;
        Mutate().push_back(Entry{token, std::move(h), std::move(owner), hasOwner, identity, std::move(key)});
        return token;
    }
    // Copy-on-write so that a running dispatch keeps its snapshot.
    std::vector<Entry>& Mutate() {
        if (entries_.use_count() > 1) entries_ = std::make_shared<std::vector<Entry>>(*entries_);
        return *entries_;
    }
    void DropDeadOwners() {
        bool any = false;
        for (const Entry& e : *entries_) any |= e.hasOwner && e.owner.expired();
        if (any) std::erase_if(Mutate(), [](const Entry& e) { return e.hasOwner && e.owner.expired(); });
    }

    std::shared_ptr<std::vector<Entry>> entries_ = std::make_shared<std::vector<Entry>>();
    Token nextToken_ = 1;
};

}  // namespace engine
