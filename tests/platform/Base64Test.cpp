/*
 * Checks the codec in both directions on a small table with two, one and no padding signs, and
 * that malformed text is refused outright.
 */
#include <gtest/gtest.h>

#include "platform/codec/Base64.h"

TEST(Base64, EncodesAndDecodesWithPadding) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    // The explicit length 3 keeps the zero byte, which would otherwise end the string.
    const Case cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
                          {std::string("\xff\xfe\0", 3), "//4A"}};
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes(c.bytes.begin(), c.bytes.end());
        EXPECT_EQ(platform::Base64::Encode(bytes), c.text);
        auto decoded = platform::Base64::Decode(c.text);
        ASSERT_TRUE(decoded) << c.text;
        EXPECT_EQ(decoded.value(), bytes);
    }
    // The line break is skipped: "foob" comes back as 4 bytes.
    auto spaced = platform::Base64::Decode("Zm9v\r\nYg==");
    ASSERT_TRUE(spaced);
    EXPECT_EQ(spaced.value().size(), 4u);
}

TEST(Base64, RejectsMalformedTexts) {
    for (const char* text : {"Zg", "Zg=", "Z===", "Zg==Zg==", "Zm9v!A==", "Zg=a", "=Zg="})
        EXPECT_FALSE(platform::Base64::Decode(text)) << text;
}
