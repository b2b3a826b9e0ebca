/*
 * Checks percent-escaping, its reverse and the building of query strings against literal expected
 * texts. Unescaping undoes escaping byte for byte and passes malformed escapes through unchanged.
 */
#include "platform/Url.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(Url, EscapeKeepsOnlyUnreservedCharacters) {
    // Escaping works on bytes, so a two-byte UTF-8 letter gives two escapes. The zero-byte case
    // passes its length, as the string would otherwise end at the zero.
    const std::pair<std::string, std::string> cases[] = {
        {"AZaz09-._~", "AZaz09-._~"},
        {"First Time", "First%20Time"},
        {"a&b=c+d", "a%26b%3Dc%2Bd"},
        {"/?#[]@!$'()*,;:%", "%2F%3F%23%5B%5D%40%21%24%27%28%29%2A%2C%3B%3A%25"},
        {"\xC3\xA9t\xC3\xA9", "%C3%A9t%C3%A9"},
        {std::string("\x00\x7f\xff", 3), "%00%7F%FF"},
        {"", ""},
    };
    for (const auto& [text, escaped] : cases) {
        EXPECT_EQ(UrlEscape(text), escaped);
        EXPECT_EQ(UrlUnescape(escaped), text);
    }
}

TEST(Url, UnescapeLeavesWhatIsNotAnEscapeAlone) {
    EXPECT_EQ(UrlUnescape("%c3%a9"), "\xC3\xA9");
    // A plus stays a plus, matching UrlEscape, which writes a space as %20.
    EXPECT_EQ(UrlUnescape("a+b"), "a+b");
    EXPECT_EQ(UrlUnescape("100%"), "100%");
    EXPECT_EQ(UrlUnescape("%4"), "%4");
    EXPECT_EQ(UrlUnescape("%zz%41"), "%zzA");
}

TEST(Url, QueriesKeepTheGivenKeyOrder) {
    QueryParams params = {{"title", "test"}, {"bundle_id", "com.plumora.fluffins"}, {"event_data", "a & b #1"}};
    EXPECT_EQ(BuildQuery(params), "title=test&bundle_id=com.plumora.fluffins&event_data=a%20%26%20b%20%231");
    EXPECT_EQ(AppendQuery("https://x.test/v3/insert/temp_event", {{"b", "2"}, {"a", "1"}}),
              "https://x.test/v3/insert/temp_event?b=2&a=1");
    // The joiner follows the address: "?" when it has no query, "&" after an existing one, nothing
    // after a bare "?".
    EXPECT_EQ(AppendQuery("https://x.test/get?SID", {{"bundle_id", "id"}}), "https://x.test/get?SID&bundle_id=id");
    EXPECT_EQ(AppendQuery("https://x.test/get?", {{"a", "1"}}), "https://x.test/get?a=1");
    EXPECT_EQ(AppendQuery("https://x.test/page#top", {{"a", "1"}}), "https://x.test/page?a=1#top");
    EXPECT_EQ(AppendQuery("https://x.test/page", {}), "https://x.test/page");
}

}  // namespace
