#pragma once
#include <string>
#include <utility>
#include <vector>
#include "story/StoryTimeManagerData.h"

#include "tests/support/SavedDataFixture.h"
#include "engine/core/GameObject.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/currency/CurrencyManagerData.h"
#include "kit/analytics/GoogleAnalytics.h"
#include "story/StoryTimeManager.h"

/// A currency manager over a small catalogue of the test's own ("reward", "star", "bolt"), with
/// every announcement recorded and analytics hits queued where a test can count them.
class CurrencyFixture : public SavedDataFixture {
protected:
    CurrencyFixture() {
        SavedData::Init();
        Plumora::GoogleAnalytics::state = Plumora::GoogleAnalytics::STATE_INITIALIZING;
        catalogue = CurrencyManagerData::Create({{"reward", {}}, {"star", {}}, {"bolt", {}}});
        CurrencyManager::OnCurrencyUpdated.Add([this](std::string key, int amount) {
            announced.emplace_back(key, amount);
        });
    }

    /// A new manager, as at a start of the program (the saved data stays).
    CurrencyManager* StartManager() {
        if (CurrencyManager* old = CurrencyManager::Instance.get()) engine->DestroyImmediate(old->gameObject());
        manager = engine::GameObject::Create("CurrencyManager")->AddComponent<CurrencyManager>();
        return manager;
    }

    /// Analytics hits of an event action so far.
    static int Hits(const std::string& encodedAction) {
        int hits = 0;
        if (Plumora::GoogleAnalytics::url_stack)
            for (const auto& item : *Plumora::GoogleAnalytics::url_stack)
                hits += item.url.find("ea=" + encodedAction + "&") != std::string::npos;
        return hits;
    }
    static std::string Saved(const std::string& key) { return SavedData::GetString(key, "<absent>"); }

    std::shared_ptr<CurrencyManagerData> catalogue;
    CurrencyManager* manager = nullptr;
    std::vector<std::pair<std::string, int>> announced;
};
