/*
 * Fixes the rules for JSON text: what the parsers accept, which members a typed read converts, how
 * bad bytes are written and how errors are worded. Parsing returns either a value or an error, and
 * ReadOr then turns missing or unsuitable members into the caller's default. Most tests work on
 * text in memory; the file test also listens to the log, because a failed load reports there as
 * well as in its result.
 */
#include "platform/codec/Json.h"

#include <gtest/gtest.h>

#include "tests/platform/TempFolder.h"
#include "platform/DataFolder.h"
#include "platform/Log.h"

using platform::Json;

namespace {

TEST(Json, StrictParseRejectsWhatTheSavedDataValidationMustCatch) {
    struct Case {
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {R"({"pairs":[{"k":"a","v":"1"}]})", true},
        {"{\"v\":\"escaped \\u0001 and \\t tab\"}", true},
        {"{\"v\":\"\xC3\xA9\"}  \n\t ", true},  // trailing white space (the file's padding)
        {std::string("{\"v\":\"raw \x01 control\"}"), false},
        {"{\"v\":\"raw \t tab\"}", false},
        {"{\"v\":\"raw \n line feed\"}", false},
        {"{\"v\":\"bad \\q escape\"}", false},
        {"{\"v\":\"\xC3\"}", false},  // ill-formed UTF-8
        {"{\"a\":1} trailing", false},
        {"{\"a\":1 /* comment */}", false},
        {"{\"a\":1,}", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = Json::Parse(c.text);
        EXPECT_EQ(parsed.ok(), c.valid);
        if (!parsed) {
            EXPECT_NE(parsed.error().message.find("parse error"), std::string::npos) << parsed.error().message;
        }
        // The ordered parser must give the same verdict, so that choosing it changes the member
        // order and not what is accepted.
        EXPECT_EQ(Json::ParseOrdered(c.text).ok(), c.valid);
    }
}

TEST(Json, OrderedParseKeepsMembersInFileOrder) {
    auto parsed = Json::ParseOrdered(R"({"zebra":1,"apple":2,"mango":3})");
    ASSERT_TRUE(parsed);
    std::string keys;
    // A plain nlohmann::json sorts its keys and would give "apple mango zebra " here.
    for (const auto& [key, value] : parsed.value().items()) keys += key + " ";
    EXPECT_EQ(keys, "zebra apple mango ");
}

TEST(Json, ReadOrKeepsTheDefaultForMissingKeysAndWrongTypes) {
    auto record = Json::Parse(R"({"count": 10, "negative": -5, "big": 5000000000, "ratio": 0.5,
                                  "name": "Fluffy", "flag": true, "nothing": null, "list": [1]})")
                      .value();
    EXPECT_EQ(Json::ReadOr(record, "count", 1), 10);
    EXPECT_EQ(Json::ReadOr(record, "missing", 1), 1);
    EXPECT_EQ(Json::ReadOr(record, "name", 1), 1);
    EXPECT_EQ(Json::ReadOr(record, "ratio", 1), 1);  // no silent truncation
    EXPECT_EQ(Json::ReadOr(record, "big", -1), -1);  // does not fit an int
    // The type is spelled out because -1 alone would deduce int, whose largest value, 2147483647,
    // is below 5000000000.
    EXPECT_EQ(Json::ReadOr<std::int64_t>(record, "big", -1), 5000000000);
    // A plain conversion would wrap -5 to a huge unsigned number; the default is returned instead.
    EXPECT_EQ(Json::ReadOr<unsigned>(record, "negative", 9u), 9u);
    EXPECT_EQ(Json::ReadOr(record, "negative", 0), -5);
    EXPECT_EQ(Json::ReadOr(record, "ratio", 1.0), 0.5);
    // Whole numbers may widen to floating point, though 0.5 above may not narrow to an int.
    EXPECT_EQ(Json::ReadOr(record, "count", 1.0f), 10.0f);
    EXPECT_EQ(Json::ReadOr(record, "name", "none"), "Fluffy");
    EXPECT_EQ(Json::ReadOr(record, "count", "none"), "none");
    // A member that is present but null counts as a mismatch, just like a wrong type.
    EXPECT_EQ(Json::ReadOr(record, "nothing", "none"), "none");
    EXPECT_EQ(Json::ReadOr(record, "flag", false), true);
    // Numbers are not read as truth values; 10 would otherwise turn into true.
    EXPECT_EQ(Json::ReadOr(record, "count", false), false);
    EXPECT_EQ(Json::ReadOr(record, "list", std::vector<int>{}), std::vector<int>{1});
    EXPECT_EQ(Json::ReadOr(record, "name", std::vector<int>{7}), std::vector<int>{7});
    // An array has no named members, so the read gives the default rather than throwing.
    EXPECT_EQ(Json::ReadOr(nlohmann::json::array(), "count", 1), 1);

    nlohmann::ordered_json ordered = {{"count", 3}};
    EXPECT_EQ(Json::ReadOr(ordered, "count", 1), 3);
}

TEST(Json, DumpReplacesIllFormedUtf8InsteadOfThrowing) {
    // \xC3 opens a two-byte UTF-8 sequence, but a space follows it. The library's own dump throws
    // on that; Json::Dump puts U+FFFD (EF BF BD) in place of the bad byte and keeps the rest.
    nlohmann::json value = {{"name", std::string("bad \xC3 byte")}};
    EXPECT_THROW((void)value.dump(), nlohmann::json::type_error);
    std::string text;
    EXPECT_NO_THROW(text = Json::Dump(value));
    EXPECT_EQ(text, "{\"name\":\"bad \xEF\xBF\xBD byte\"}");
    EXPECT_EQ(Json::Dump(nlohmann::json{{"a", 1}}, 1, '\t'), "{\n\t\"a\": 1\n}");
}

TEST(Json, LoadFileLogsAnErrorNamingTheFile) {
    platform::Log::SetMainThread();
    std::vector<std::string> errors;
    // The listener holds errors by reference, so it is removed by its token before the vector goes
    // away.
    int token = platform::Log::AddListener([&](const platform::LogEntry& entry) {
        if (entry.type == platform::LogType::Error) errors.push_back(entry.message);
    });
    TempFolder folder;
    auto good = folder / "good.json";
    auto damaged = folder / "damaged.json";
    ASSERT_TRUE(platform::DataFolder::WriteAllText(good, R"({"b":1,"a":2})"));
    ASSERT_TRUE(platform::DataFolder::WriteAllText(damaged, R"({"b":)"));

    auto loaded = Json::LoadFileOrdered(good);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded.value().begin().key(), "b");
    EXPECT_TRUE(errors.empty());

    // Both kinds of failure log exactly one error that names the path and equals the returned
    // message, so a caller that logged the result would repeat it. Clearing first makes the count
    // belong to one path.
    for (const auto& path : {damaged, folder / "missing.json"}) {
        errors.clear();
        auto failed = Json::LoadFile(path);
        ASSERT_FALSE(failed);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(path.string()), std::string::npos) << errors[0];
        EXPECT_EQ(failed.error().message, errors[0]);
    }
    platform::Log::RemoveListener(token);
}

}  // namespace

TEST(Json, ParseErrorsQuoteTheBytesTheyReadEscaped) {
    auto parsed = Json::Parse(std::string("{\"a\":\xc3\x28\x01"));
    ASSERT_FALSE(parsed);
    const std::string& message = parsed.error().message;
    // Whatever bytes the input held, the message stays within printable ASCII, 0x20 to 0x7e, and
    // so fits on one log line.
    for (char c : message) EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7f) << message;
    EXPECT_NE(message.find("\\xc3"), std::string::npos) << message;

    struct Case {
        std::string text, printable;
    };
    // A backslash is doubled so that real text such as \x0a cannot be confused with an escaped
    // byte. The explicit length 2 keeps the leading NUL, where a plain literal would end.
    for (const Case& c : {Case{"plain text", "plain text"}, Case{"a\\b", "a\\\\b"}, Case{"\n\t", "\\x0a\\x09"},
                          Case{"caf\xc3\xa9", "caf\\xc3\\xa9"}, Case{std::string("\0z", 2), "\\x00z"}})
        EXPECT_EQ(platform::PrintableText(c.text), c.printable) << c.printable;
}
