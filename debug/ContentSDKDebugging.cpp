/*
 * Shows a switch row for each registered service and lets that switch show or hide the service's
 * log rows. Registrations and log records sit in static lists, so they can come before a page
 * exists: Init replays the registrations into rows, and a ContentText page for SDK logs empties
 * logQueue. Switch rows and log rows find each other through their static instances lists by an
 * equal filter, which is the service's number. The switch state is read from saved data when a row
 * is made and written back on every toggle.
 */
#include "debug/ContentSDKDebugging.h"

#include <algorithm>
#include <utility>

#include "debug/ConsoleParts.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Service.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/save/SavedData.h"
#include "foundation/save/SavedDataReader.h"

namespace Plumora::Utils::Debug::Console {

namespace {
constexpr float kRowHeight = 44;
}

void ContentSDKDebugging::Init() {
    if (instance && instance.get() != this) {
        // A second page leaves before it makes rows, so the first one stays the target of
        // InitDebugService.
        engine::Destroy(this);
        return;
    }
    instance = this;
    for (SDKDebug::ServiceName service : activated_debug_services) CreateRow(service);
}

void ContentSDKDebugging::OnDestroy() {
    // A duplicate page being destroyed must not clear the reference to the page in use.
    if (instance.get() == this) instance.reset();
}

void ContentSDKDebugging::InitDebugService(SDKDebug::ServiceName _service_name) {
    if (instance) instance->CreateRow(_service_name);
    // Appended even when a row was just made, so that a page built later gets one as well. Repeats
    // are not filtered: a service registered twice has two rows.
    activated_debug_services.push_back(_service_name);
}

void ContentSDKDebugging::AddLog(SDKLog log) {
    // New records enter at the front, so the back holds the oldest: a 51st waiting record pushes
    // out the first.
    logQueue.push_front(std::move(log));
    // Without a logs page nothing takes the records; a long run must not keep them all.
    while (logQueue.size() > MAX_QUEUED_LOGS) logQueue.pop_back();
}

void ContentSDKDebugging::CreateRow(SDKDebug::ServiceName service) {
    engine::Transform* parent = tList ? tList->transform() : transform();
    // Counted before the row is created, so it is the new row's own position: the first row lies
    // at y = -8, the third at -8 - 88 = -96. Each is 38 high, which leaves a gap of 6.
    const int index = parent->childCount();
    engine::GameObject* row = engine::GameObject::Create("SDKDebuggingEntry", parent);
    consoleparts::TopLeft(row, {8, -8 - kRowHeight * static_cast<float>(index)}, {520, kRowHeight - 6});
    auto* entry = row->AddComponent<SDKDebuggingEntry>();
    engine::GameObject* title = engine::GameObject::Create("Title", row->transform());
    consoleparts::Stretch(title, {0, 0}, {0.6f, 1});
    entry->textTitle = consoleparts::Label("Text", title->transform(), "", 18, false);
    entry->textTitle->SetAlignment(engine::TextAnchor::MiddleLeft);
    engine::Ref<SDKDebuggingEntry> ref(entry);
    engine::Button* button = consoleparts::Button("Button", row->transform(), "", [ref] {
        if (ref) ref->Toggle();
    });
    consoleparts::Stretch(button->gameObject(), {0.62f, 0}, {1, 1});
    entry->textButton = consoleparts::ButtonLabel(button);
    entry->img = button->gameObject()->GetComponent<engine::Image>();
    // Must come last, because Init writes the title, the button text and the colour through the
    // fields set above.
    entry->Init(static_cast<int>(service));
}

void ContentSDKDebugging::ResetForTests() {
    logQueue.clear();
    activated_debug_services.clear();
    instance.reset();
    SDKDebuggingEntry::instances.clear();
    SDKDebuggingLogEntry::instances.clear();
}

// Start values again after every test: the test base resets each tracked class.
static const bool resetTracked = (engine::ServiceRegistry::Track(&ContentSDKDebugging::ResetForTests), true);

void SDKDebuggingEntry::Init(int _filter) {
    const auto service = static_cast<SDKDebug::ServiceName>(_filter);
    instances.emplace_back(this);
    filter = _filter;
    if (textTitle) textTitle->SetText(SDKDebug::NameOf(service));
    // Only a saved 1 means on; a service with no saved value starts disabled.
    isEnabled = SavedDataReader::GetInt(SDKDebug::SwitchKey(service), 0) == 1;
    Paint();
}

void SDKDebuggingEntry::Toggle() {
    isEnabled = !isEnabled;
    SavedData::SetInt(SDKDebug::SwitchKey(static_cast<SDKDebug::ServiceName>(filter)), isEnabled ? 1 : 0);
    Paint();
    // Log rows are hidden, not destroyed, so earlier records come back when the switch is turned
    // on again.
    for (const auto& marker : SDKDebuggingLogEntry::instances)
        if (marker && marker->filter == filter) marker->gameObject()->SetActive(isEnabled);
}

void SDKDebuggingEntry::Paint() {
    if (textButton) textButton->SetText(isEnabled ? "Enabled" : "Disabled");
    if (img) img->SetColor(isEnabled ? engine::Color{0, 1, 0, 1} : engine::Color{1, 0, 0, 1});
}

void SDKDebuggingLogEntry::Init(int _filter) {
    filter = _filter;
    // Without a matching switch row the log row stays hidden. Later changes reach it through
    // Toggle, which is why it joins instances.
    bool shown = false;
    for (const auto& row : SDKDebuggingEntry::instances)
        if (row && row->filter == _filter) shown = row->isEnabled;  // the last matching row decides
    gameObject()->SetActive(shown);
    instances.emplace_back(this);
}

void SDKDebuggingLogEntry::OnDestroy() {
    std::erase_if(instances, [this](const auto& marker) { return !marker || marker.get() == this; });
}

// Makes no switch rows itself; they come from Init, which needs tList set first to put them in the
// list.
ContentSDKDebugging* BuildSDKDebuggingPage(engine::GameObject* page) {
    consoleparts::Panel("Background", page->transform(), consoleparts::kField);
    engine::GameObject* list = engine::GameObject::Create("List", page->transform());
    auto* content = page->AddComponent<ContentSDKDebugging>();
    content->tList = consoleparts::Stretch(list, {0, 0}, {1, 1});
    return content;
}

}  // namespace Plumora::Utils::Debug::Console
