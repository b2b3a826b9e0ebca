// What the maker's ad SDK hands back: its conversion model (a JSON text), the Java side's answers
// to the getters (of any kind, arrays read element by element) and its callback messages. Any of
// them is taken without a crash; a model that reads, written again, reads as the same model.
// The first byte chooses: the model text, scripted answers, or one callback message.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/plumads/ConversionModel.h"
#include "ads/plumads/PlumAds.h"
#include "ads/plumads/Utils.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "fuzz/FuzzSupport.h"
#include "platform/sdk/recording/RecordingJavaBridge.h"

using Plumora::ConversionLevel;
using Plumora::ConversionModel;
using Plumora::Ads::PlumAds;
using Plumora::Ads::PlumAdsAndroid;
using Plumora::Ads::PlumAdsEvent;
using Plumora::Ads::Utils;
using platform::JavaObject;
using platform::JavaValue;

namespace {

// Plays the Java side of the ad SDK with a recording bridge whose answers come from the input,
// then calls the real front and compares what it returns or raises with the same conversion done
// directly. One engine, bridge and front are built on first use and serve the whole run. What
// changes between inputs is the scripted answers and the last raised event, so these are set or
// cleared before the calls that depend on them.
constexpr const char* kBridge = Utils::JAVA_CLASS_NATIVE_BRIDGE;
/// The handle of the filters array the Java side hands out (never one the bridge made).
constexpr JavaObject kArray{1 << 30};

// The scripted results and event handlers capture this object's address, so it must stay where it
// was built. The engine is declared first and so exists before the constructor body creates a game
// object.
struct World {
    std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>();
    std::shared_ptr<platform::RecordingJavaBridge> java = std::make_shared<platform::RecordingJavaBridge>();
    PlumAds* front = nullptr;
    /// The answers of this input.
    std::vector<JavaValue> filters;
    JavaValue filtersAnswer, modelAnswer, campaignAnswer, cappingAnswer;
    /// The last callback the front raised.
    std::optional<PlumAdsEvent> raised;

    // The order matters: the results are scripted and the bridge made current before the front
    // starts, and the handlers are added once it is initialized. The calls recorded during setup
    // are dropped at the end.
    World() {
        const JavaObject activity = java->NewObject("android.app.Activity", {});
        const JavaObject context = java->NewObject("android.content.Context", {});
        const JavaObject bridge = java->NewObject(kBridge, {});
        java->SetStaticField(Utils::JAVA_CLASS_PLAYER, "currentActivity", activity);
        java->SetResult("android.app.Activity", "getApplicationContext", context);
        java->SetResult(kBridge, "getInstance", bridge);
        // The function reads the member when it is called, so an input changes the answer by
        // assigning the member, without scripting the result again.
        java->SetResult(kBridge, "getFilters", [this](const std::vector<JavaValue>&) { return filtersAnswer; });
        java->SetResult(kBridge, "getConversionModelJson", [this](const std::vector<JavaValue>&) { return modelAnswer; });
        java->SetResult(kBridge, "getTargetAdCampaign", [this](const std::vector<JavaValue>&) { return campaignAnswer; });
        java->SetResult(kBridge, "getIsCappingEnabled", [this](const std::vector<JavaValue>&) { return cappingAnswer; });
        // Java's array reflection over the one array; any other object has no length.
        java->SetResult(PlumAdsAndroid::JAVA_CLASS_ARRAY, "getLength", [this](const std::vector<JavaValue>& args) -> JavaValue {
            // Anything but a single argument equal to the array handle gets an empty value, as a
            // wrong object would have no length to give.
            if (args.size() != 1 || !(args[0] == JavaValue(kArray))) return {};
            return static_cast<std::int32_t>(filters.size());
        });
        java->SetResult(PlumAdsAndroid::JAVA_CLASS_ARRAY, "get", [this](const std::vector<JavaValue>& args) -> JavaValue {
            if (args.size() != 2 || !(args[0] == JavaValue(kArray))) return {};
            // A missing or non-integer index turns into -1 and fails the check below, which holds
            // the front to indices below the length it was told.
            const std::int32_t index = platform::JavaInt(args[1], -1);
            FUZZ_CHECK(index >= 0 && static_cast<std::size_t>(index) < filters.size());
            return filters[static_cast<std::size_t>(index)];
        });
        platform::JavaBridge::SetCurrent(java);
        front = engine::GameObject::Create(Utils::PLUM_ADS_OBJECT_NAME)->AddComponent<PlumAds>();
        front->InitNativeBridge();
        PlumAds::Init();
        FUZZ_CHECK(PlumAds::is_initialized);
// Expands once for each entry of the event list, so a new event gets its handler without a change
// here. A later event overwrites an earlier one.
#define X(id, value, event, method) \
    PlumAds::event.Add([this](const PlumAdsEvent& e) { raised = e; });
#include "ads/plumads/PlumAdsEvents.def"
#undef X
        java->ClearCalls();
    }
};

World& TheWorld() {
    static World world;
    return world;
}

/// Reads values off the front of the input; past its end everything is zero or empty.
class Reader {
public:
    explicit Reader(std::string_view input) : rest_(input) {}
    bool empty() const { return rest_.empty(); }
    std::uint8_t Byte() { return Take<std::uint8_t>(); }
    template <class T>
    T Take() {
        // Starts as zero, so a short tail fills only the first bytes: with 01 02 left, a four-byte
        // integer becomes 513 on a little-endian machine.
        T value{};
        const std::size_t n = std::min(sizeof value, rest_.size());
        std::memcpy(&value, rest_.data(), n);
        rest_.remove_prefix(n);
        return value;
    }
    std::string Text() {
        const std::size_t n = std::min<std::size_t>(Byte(), rest_.size());
        std::string text(rest_.substr(0, n));
        rest_.remove_prefix(n);
        return text;
    }
    /// Any value the bridge can carry; objects are the filters array.
    JavaValue Value() {
        // The first byte picks the kind and the next ones give its content: 9 gives 2, so the
        // following four bytes become an integer. The empty value and the array handle use up no
        // more than the kind byte.
        switch (Byte() % 7) {
            case 0: return {};
            case 1: return (Byte() & 1) != 0;
            case 2: return Take<std::int32_t>();
            case 3: return Take<std::int64_t>();
            case 4: return Take<double>();
            case 5: return Text();
            default: return kArray;
        }
    }
    std::string_view rest() const { return rest_; }

private:
    std::string_view rest_;
};

bool SameModel(const ConversionModel& a, const ConversionModel& b) {
    // The level counts are compared first, because the loop indexes both lists by the length of
    // the first.
    if (a.name != b.name || a.keyword != b.keyword || a.ad_type != b.ad_type || a.levels.size() != b.levels.size())
        return false;
    for (std::size_t i = 0; i < a.levels.size(); ++i)
        if (a.levels[i].keyword != b.levels[i].keyword || a.levels[i].link != b.levels[i].link) return false;
    return true;
}

void ModelText(std::string_view text) {
    const std::optional<ConversionModel> model = ConversionModel::FromJson(text);
    if (!model) return;
    // The written text may differ from the input in spacing or key order, so models are compared
    // and not texts.
    const std::optional<ConversionModel> again = ConversionModel::FromJson(model->ToString());
    FUZZ_CHECK(again && SameModel(*again, *model));
}

// The order of these reads is the input format: changing it gives stored inputs another meaning.
// All answers are set before the first getter is called.
void Answers(World& world, Reader input) {
    world.modelAnswer = input.Value();
    world.campaignAnswer = input.Value();
    world.cappingAnswer = input.Value();
    world.filtersAnswer = input.Value();
    // The world outlives the input, so the elements of an earlier one must go first.
    world.filters.clear();
    // Keeps the array to 0 to 15 elements: a count byte of 18 gives 2.
    for (int count = input.Byte() % 16; count > 0; --count) world.filters.push_back(input.Value());

    const std::optional<ConversionModel> model = PlumAds::GetConversionModel();
    // A text answer must give exactly what the parser makes of it, including a refusal. An answer
    // of another kind, even a number, must give no model.
    if (const auto* text = std::get_if<std::string>(&world.modelAnswer)) {
        const std::optional<ConversionModel> direct = ConversionModel::FromJson(*text);
        FUZZ_CHECK(model.has_value() == direct.has_value());
        if (model) FUZZ_CHECK(SameModel(*model, *direct));
    } else {
        FUZZ_CHECK(!model);
    }

    // The optional tells a callback that never ran from one that handed over an empty text. It is
    // checked right after the call, so the front must answer before it returns.
    std::optional<std::string> campaign;
    PlumAds::GetTargetAdCampaign([&](std::string answer) { campaign = std::move(answer); });
    FUZZ_CHECK(campaign && *campaign == platform::JavaString(world.campaignAnswer));

    const bool capping = PlumAds::Bridge().GetIsCappingEnabled();
    // The fallback of true must match the one the front uses, or answers that are no boolean would
    // fail here.
    FUZZ_CHECK(capping == platform::JavaBool(world.cappingAnswer, true));

    std::optional<std::vector<std::string>> filters;
    PlumAds::GetFilters([&](std::vector<std::string> answer) { filters = std::move(answer); });
    FUZZ_CHECK(filters);
    // Only the array handle leads to elements, which must arrive in order and each converted to
    // text, whatever its kind. Any other answer must still run the callback, with an empty list.
    if (world.filtersAnswer == JavaValue(kArray)) {
        FUZZ_CHECK(filters->size() == world.filters.size());
        for (std::size_t i = 0; i < filters->size(); ++i) FUZZ_CHECK((*filters)[i] == platform::JavaString(world.filters[i]));
    } else {
        FUZZ_CHECK(filters->empty());
    }
}

/// The callback names the SDK was told, in event order.
const std::vector<std::string>& CallbackNames() {
    // Built from the same event list as the handlers, so the names and the events cannot drift
    // apart.
    static const std::vector<std::string> names = {
#define X(id, value, event, method) #method,
#include "ads/plumads/PlumAdsEvents.def"
#undef X
    };
    return names;
}

void Message(World& world, Reader input) {
    // A known callback name, or the text itself as a name.
    const std::uint8_t choice = input.Byte();
    // Each known name is reached by two byte values. With 10 names, 3 and 13 both pick the fourth,
    // and from 20 on the name comes from the input.
    const std::string method = choice < CallbackNames().size() * 2 ? CallbackNames()[choice % CallbackNames().size()]
                                                                   : input.Text();
    const std::string message(input.rest());
    // An event left over from an earlier message would make an ignored one look raised.
    world.raised.reset();
    const bool known = world.front->ReceiveMessage(method, message);
    bool named = false;
    // Searches by name instead of trusting the choice above, since a name taken from the input may
    // happen to equal a known one.
    for (const std::string& name : CallbackNames()) named |= name == method;
    FUZZ_CHECK(known == named);
    FUZZ_CHECK(world.raised.has_value() == known);
    if (world.raised) FUZZ_CHECK(world.raised->data == message);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    World& world = TheWorld();
    if (size == 0) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
        case 0: ModelText(input); break;
        case 1: Answers(world, Reader(input)); break;
        default: Message(world, Reader(input)); break;
    }
    // The bridge records the calls made to it, so they are dropped here to keep the record from
    // growing over the run.
    world.java->ClearCalls();
    return 0;
}
