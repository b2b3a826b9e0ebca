/*
 * Checks lookups by text name: methods on components, component types, and types made by a
 * factory. The method and component registries are shared and filled by one constant at start-up,
 * while the factory test owns its TypeRegistry. The tests call, send or create by name, then check
 * which class answered and what was logged for unknown names.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/ComponentTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/TypeRegistry.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

// Stand-ins for a creature and the item classes whose entry methods its actions name.
struct Creature {
    std::string name;
};
using EntryCallback = std::function<void(bool)>;
using EntryMethods = MethodRegistry<Creature&, EntryCallback>;

// Enter is virtual so that its registration for Item can reach an override in a derived class. The
// bool passed to done is the method's own answer to the caller.
class Item : public Behaviour {
public:
    virtual void Enter(Creature& creature, EntryCallback done) { calls.push_back("Item.Enter " + creature.name); done(true); }
    std::vector<std::string> calls;
};
class Sink : public Item {
public:
    void Enter(Creature& creature, EntryCallback done) override { calls.push_back("Sink.Enter " + creature.name); done(true); }
    // Answers false where Enter answers true, so the recorded results show which of the two was
    // called.
    void Wash(Creature& creature, EntryCallback done) { calls.push_back("Sink.Wash " + creature.name); done(false); }
};
class Bed : public Item {
public:
    void Sleep(Creature& creature, EntryCallback done) { calls.push_back("Bed.Sleep " + creature.name); }
};

// Argument-free methods, as buttons in scene files name them.
class Buttons : public Behaviour {
public:
    void OnPlay() { log.push_back("play"); }
    void OnThrow() { throw std::runtime_error("broken handler"); }
    std::vector<std::string> log;
};
// Shares a method name with Buttons without being related to it, so that one message has two
// receivers of different classes.
class Other : public Behaviour {
public:
    void OnPlay() { ++plays; }
    int plays = 0;
};

// Enter is registered for Item alone, and Sink relies on that entry. EntryMethods and
// MethodRegistry<> are separate classes, being instantiated with different arguments, so their
// names do not mix. The chain stops at the first Register that returns false.
const bool registered = EntryMethods::Register<Item>("Enter", &Item::Enter) &&
                        EntryMethods::Register<Sink>("Wash", &Sink::Wash) &&
                        EntryMethods::Register<Bed>("Sleep", &Bed::Sleep) &&
                        MethodRegistry<>::Register<Buttons>("OnPlay", &Buttons::OnPlay) &&
                        MethodRegistry<>::Register<Buttons>("OnThrow", &Buttons::OnThrow) &&
                        MethodRegistry<>::Register<Other>("OnPlay", &Other::OnPlay) &&
                        ComponentTypes::Register<Sink>("Sink") && ComponentTypes::Register<Bed>("Bed");

class RegistryTest : public ::testing::Test {
protected:
    testsupport::LogCapture log;
    Engine engine;
    // Declared after the engine because members are built in that order. The name turns up in the
    // log entry for a throwing method.
    GameObject* object = GameObject::Create("house item");
};

TEST_F(RegistryTest, EntryMethodIsFoundByTargetStringOnTheItemsClass) {
    Sink* sink = object->AddComponent<Sink>();
    Creature kitty{"kitty"};
    std::vector<bool> results;
    EntryCallback done = [&](bool ok) { results.push_back(ok); };

    EXPECT_TRUE(EntryMethods::Invoke(*sink, "Wash", kitty, done));
    // The base's registration serves the derived class, and the virtual call reaches its override.
    EXPECT_TRUE(EntryMethods::Invoke(*sink, "Enter", kitty, done));
    // A name another class registered is not this one's.
    EXPECT_FALSE(EntryMethods::Has(*sink, "Sleep"));
    EXPECT_FALSE(EntryMethods::Invoke(*sink, "Sleep", kitty, done));
    EXPECT_EQ(sink->calls, (std::vector<std::string>{"Sink.Wash kitty", "Sink.Enter kitty"}));
    // Wash answered false, yet its Invoke returned true: the return value says that a method was
    // found, and the answer itself comes through done. The refused Sleep adds no result.
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
    // Sleep is a known name, only not for this class, so it does not get the log entry that an
    // unknown name gets.
    EXPECT_EQ(log.CountContaining("is not registered"), 0);
}

TEST_F(RegistryTest, UnknownNamesAreLoggedOncePerName) {
    Sink* sink = object->AddComponent<Sink>();
    Creature kitty{"kitty"};
    // Each name fails three times but is logged once, so a bad name used again and again does not
    // fill the log.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(EntryMethods::Invoke(*sink, "Fly", kitty, [](bool) {}));
        EXPECT_EQ(ComponentTypes::Add(*object, "NoSuchType"), nullptr);
    }
    EXPECT_EQ(log.Count("Method with arguments \"Fly\" is not registered."), 1);
    EXPECT_EQ(log.Count("Component type \"NoSuchType\" is not registered."), 1);
    EXPECT_EQ(object->components().size(), 2u);  // transform and the sink only
}

TEST_F(RegistryTest, SendCallsEveryReceiverAndSurvivesAThrowingOne) {
    Buttons* buttons = object->AddComponent<Buttons>();
    Other* other = object->AddComponent<Other>();
    other->SetEnabled(false);  // messages reach disabled behaviours too
    // Send returns the number of receivers it called. One that throws is counted too, so OnThrow
    // below gives 1.
    EXPECT_EQ(MethodRegistry<>::Send(*object, "OnPlay"), 2);
    EXPECT_EQ(buttons->log, std::vector<std::string>{"play"});
    EXPECT_EQ(other->plays, 1);

    EXPECT_EQ(MethodRegistry<>::Send(*object, "OnThrow"), 1);
    EXPECT_TRUE(log.HasContaining("Method OnThrow on 'house item': broken handler"));
}

TEST_F(RegistryTest, ComponentTypesAddByNameAndWakeTheNewComponent) {
    Component* added = ComponentTypes::Add(*object, "Bed");
    ASSERT_NE(added, nullptr);
    // Add returns a pointer to the Component base, so the cast is needed to prove that the name
    // led to the right class.
    auto* bed = dynamic_cast<Bed*>(added);
    ASSERT_NE(bed, nullptr);
    EXPECT_EQ(object->GetComponent<Bed>(), bed);
    EXPECT_TRUE(bed->isActiveAndEnabled());
    Creature kitty{"kitty"};
    // The object is passed as a Bed, the class that Sleep was registered for; the same name was
    // refused for a Sink.
    EXPECT_TRUE(EntryMethods::Invoke(*bed, "Sleep", kitty, [](bool) {}));
    EXPECT_EQ(bed->calls, std::vector<std::string>{"Bed.Sleep kitty"});
}

// Another base type, as the ads facade makes adapters by class name with constructor arguments.
struct Adapter {
    // The adapters are deleted through a pointer to this base, so the destructor has to be virtual
    // for the derived part to be destroyed as well.
    virtual ~Adapter() = default;
    virtual std::string Describe() const = 0;
};
struct KidozAdapter : Adapter {
    explicit KidozAdapter(int id) : id(id) {}
    std::string Describe() const override { return "kidoz " + std::to_string(id); }
    int id;
};

TEST(TypeRegistry, MakesRegisteredTypesWithArgumentsAndListsNames) {
    testsupport::LogCapture log;
    // The text names the kind of type in log entries, as in the one checked below. The int is the
    // constructor argument that Create passes on, 4 becoming the adapter's id.
    TypeRegistry<Adapter, int> adapters("Ad adapter");
    adapters.Register<KidozAdapter>("Plumora.KidozWrapper");
    // A callable can be registered in place of a type; this one returns an empty pointer.
    adapters.Register("Plumora.NullWrapper", [](int) { return std::unique_ptr<Adapter>(); });

    std::unique_ptr<Adapter> made = adapters.Create("Plumora.KidozWrapper", 4);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Describe(), "kidoz 4");
    EXPECT_EQ(adapters.Create("Plumora.NullWrapper", 1), nullptr);
    // The result is null here as well, so null alone does not tell an unregistered name from a
    // factory that returned nothing. The log entry names the missing one.
    EXPECT_EQ(adapters.Create("Plumora.MissingWrapper", 1), nullptr);
    EXPECT_EQ(log.Count("Ad adapter \"Plumora.MissingWrapper\" is not registered."), 1);
    // These names are in both registration and alphabetical order, so the check does not settle
    // which of the two Names follows.
    EXPECT_EQ(adapters.Names(), (std::vector<std::string>{"Plumora.KidozWrapper", "Plumora.NullWrapper"}));
}

}  // namespace
