/*
 * Tests the keyed catalogue base class through two small catalogues, one holding plain records
 * read from JSON and one holding assets found by their resource path. The fixture points the
 * content root at a temporary folder, so each test writes the files it loads. A bad entry becomes
 * a load error and the catalogue still loads, while a missing or unreadable file gives null. Each
 * catalogue class has one live instance and its own ValuesUpdated event, which the tests watch
 * together with the log.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/EngineTest.h"
#include "engine/core/Resources.h"
#include "foundation/catalogue/KeyedCatalogue.h"

namespace {

// The defaults matter: a lookup of an absent key returns a record with exactly these values.
struct Fruit {
    int calories = 0;
    std::string colour;
};
// The JSON library finds this function by argument-dependent lookup, so it must stay in the
// namespace of Fruit. Calories are required, since at() throws without them, while a missing
// colour becomes empty, as for "pear" below.
void from_json(const nlohmann::json& json, Fruit& fruit) {
    json.at("calories").get_to(fruit.calories);
    fruit.colour = json.value("colour", "");
}

/// A catalogue of value records, with an extra picker key like the creature catalogue's.
class FruitCatalogue : public KeyedCatalogue<FruitCatalogue, Fruit> {
protected:
    std::vector<std::string> BuildKeys(const std::vector<Entry>& entries) const override {
        // The base supplies the entries' keys in file order, duplicates included, and the extra
        // key goes after them.
        auto keys = KeyedCatalogue::BuildKeys(entries);
        keys.push_back("any");
        return keys;
    }
};

/// A catalogue of references to assets, with its own duplicate message.
class ClipCatalogue : public KeyedCatalogue<ClipCatalogue, std::shared_ptr<engine::TextAsset>> {
protected:
    std::string DuplicateMessage() const override { return "Can't have multiple clip managers!"; }
};

}  // namespace

class KeyedCatalogueTest : public testsupport::EngineTest {
protected:
    KeyedCatalogueTest() {
        previousContentRoot = engine::Resources::contentRoot();
        contentDir = testsupport::MakeTempFolder("fluffins-content");
        engine::Resources::SetContentRoot(contentDir.string());
    }
    ~KeyedCatalogueTest() override {
        // The root is put back before the folder is deleted, so it does not name a folder that is
        // gone.
        engine::Resources::SetContentRoot(previousContentRoot);
        std::filesystem::remove_all(contentDir);
    }
    void WriteContent(const std::string& name, const std::string& text) {
        // A name may contain folders: "catalogues/fruit" creates catalogues and then writes
        // fruit.json inside it.
        std::filesystem::create_directories((contentDir / name).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // Load reads it.
        std::ofstream(contentDir / (name + ".json")) << text;
    }

    std::string previousContentRoot;
    std::filesystem::path contentDir;
};

TEST_F(KeyedCatalogueTest, LoadsAFileAndFindsTheFirstEntryOfAKey) {
    WriteContent("catalogues/fruit", R"({"entries": [
        {"Key": "apple", "Value": {"calories": 52, "colour": "red"}, "Guid": "g-1"},
        {"Key": "pear", "Value": {"calories": 57}},
        {"Key": "apple", "Value": {"calories": 99, "colour": "green"}}
    ]})");
    int updates = 0;
    // Added before Load, because loading itself raises the event once.
    FruitCatalogue::ValuesUpdated.Add([&] { ++updates; });

    auto fruit = FruitCatalogue::Load("catalogues/fruit");
    ASSERT_TRUE(fruit);
    EXPECT_EQ(FruitCatalogue::Instance(), fruit.get());
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(fruit->GetValue("apple").calories, 52);
    EXPECT_EQ(fruit->GetIndex("apple"), 0);
    EXPECT_EQ(fruit->GetIndex("pear"), 1);
    EXPECT_EQ(fruit->entries()[0].Guid, "g-1");
    EXPECT_EQ(fruit->entries()[1].Guid, "");
    // An absent key gives the empty record and index -1; the picker key is no entry.
    EXPECT_EQ(fruit->GetValue("plum").calories, 0);
    EXPECT_EQ(fruit->GetValue("plum").colour, "");
    EXPECT_EQ(fruit->GetIndex("plum"), -1);
    EXPECT_FALSE(fruit->ValueExists("any"));
    EXPECT_EQ(fruit->Keys(), (std::vector<std::string>{"apple", "pear", "apple", "any"}));
    // The duplicate is reported, naming the file.
    ASSERT_EQ(fruit->loadErrors().size(), 1u);
    EXPECT_EQ(fruit->loadErrors()[0],
              "catalogues/fruit: the key \"apple\" is listed twice (entries 0 and 2); lookups find the first");
    EXPECT_TRUE(log.Has(fruit->loadErrors()[0]));

    fruit->Update();
    EXPECT_EQ(updates, 2);
}

TEST_F(KeyedCatalogueTest, ReportsMissingKeysValuesAndBadReferencesNamingTheFile) {
    auto clip = std::make_shared<engine::TextAsset>();
    clip->text = "purr";
    // Makes the asset available under the path that the entries use as their "Value", with no file
    // behind it.
    engine::Resources::Register("Sounds/purr", clip);
    WriteContent("catalogues/clips", R"({"entries": [
        {"Key": "purr", "Value": "Sounds/purr"},
        {"Value": "Sounds/purr"},
        {"Key": "meow", "Value": "Sounds/meow"},
        {"Key": "silence", "Value": null},
        {"Key": "hiss"},
        7
    ]})");

    auto clips = ClipCatalogue::Load("catalogues/clips");
    ASSERT_TRUE(clips);
    EXPECT_EQ(clips->GetValue("purr"), clip);
    EXPECT_EQ(clips->GetValue("meow"), nullptr);
    EXPECT_EQ(clips->GetIndex("meow"), 2) << "entries keep their places";
    // An explicit null is a valid empty value and reports nothing, unlike the absent "Value" of
    // entry 4. So entry 3 does not appear in the expected errors.
    EXPECT_EQ(clips->GetValue("silence"), nullptr);
    std::vector<std::string> expected{
        "catalogues/clips: entry 1 has no text \"Key\"",
        "catalogues/clips: entry 2 (\"meow\"): it refers to \"Sounds/meow\", which does not exist",
        "catalogues/clips: entry 4 (\"hiss\") has no \"Value\"",
        "catalogues/clips: entry 5 is not an object",
    };
    EXPECT_EQ(clips->loadErrors(), expected);

    EXPECT_EQ(ClipCatalogue::Load("catalogues/none"), nullptr);
    EXPECT_TRUE(log.Has("catalogues/none: the catalogue file does not exist"));
    WriteContent("catalogues/broken", "{\"entries\": [");
    // `clips` still holds the catalogue loaded above. The reset clears the class's instance, so
    // the null check at the end shows that the failed load left none behind.
    ClipCatalogue::ResetForTests();
    EXPECT_EQ(ClipCatalogue::Load("catalogues/broken"), nullptr);
    EXPECT_TRUE(log.HasContaining("catalogues/broken: the catalogue is not a JSON object"));
    EXPECT_EQ(ClipCatalogue::Instance(), nullptr);
}

TEST_F(KeyedCatalogueTest, ASecondCatalogueLogsItsMessageAndGoes) {
    auto first = ClipCatalogue::Create({{"purr", nullptr}});
    ASSERT_TRUE(first);
    int updates = 0;
    // Added after the first Create, so it would count only an event raised by the refused second
    // one.
    ClipCatalogue::ValuesUpdated.Add([&] { ++updates; });

    EXPECT_EQ(ClipCatalogue::Create({{"meow", nullptr}}), nullptr);
    EXPECT_EQ(log.Count("Can't have multiple clip managers!"), 1);
    EXPECT_EQ(ClipCatalogue::Instance(), first.get());
    EXPECT_EQ(updates, 0);
    // The entry's value is null, so this also shows that existence depends on the key and not on
    // the value.
    EXPECT_TRUE(first->ValueExists("purr"));
    EXPECT_FALSE(first->ValueExists("meow"));
    // Initialising the live one again changes nothing; classes do not share an instance.
    EXPECT_TRUE(first->Initialize());
    EXPECT_EQ(log.Count("Can't have multiple clip managers!"), 1);
    EXPECT_EQ(FruitCatalogue::Instance(), nullptr);
}
