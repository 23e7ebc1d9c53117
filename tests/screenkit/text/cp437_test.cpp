// Code page 437 text as a file holds it, in UTF-8 and back, and its letter case.
#include "screenkit/text/cp437.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

namespace {

// Every byte is a character of its own in UTF-8, and comes back: a name or date of a file
// survives a CSV whatever it holds.
TEST(Cp437Text, EveryByteGoesToUtf8AndComesBack) {
    std::set<std::string> signs;
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        const std::string byte(1, static_cast<char>(code));
        const std::string utf8 = screenkit::cp437ToUtf8Exactly(byte);
        EXPECT_TRUE(signs.insert(utf8).second);
        EXPECT_EQ(screenkit::utf8ToCp437(utf8), std::optional<std::string>(byte));
    }
    EXPECT_EQ(screenkit::cp437ToUtf8Exactly(std::string("a\0b", 3)), "a\u2400b");
    EXPECT_EQ(screenkit::cp437ToUtf8Exactly("\x01\x09\x1b\x7f"), "\u263a\u25cb\u2190\u2302");
    // The screen's look keeps byte 0 a blank.
    EXPECT_EQ(screenkit::cp437ToUtf8(std::string(1, '\0')), " ");
    // A control character itself is no character of the code page, nor is broken UTF-8.
    for (const std::string& refused : {std::string(1, '\0'), std::string("\t"), std::string("\x7f"),
                                       std::string("\xc3"), std::string("\u20ac")})
        EXPECT_EQ(screenkit::utf8ToCp437(refused), std::nullopt);
}

TEST(Cp437Text, LetterCaseOfEveryLetterTheCodePageHasInBothCases) {
    // Capitals and their small letters: A-Z, Ç Ü É Ä Å Æ Ö Ñ Σ Φ.
    const std::string capitals = "ABCXYZ\x80\x9a\x90\x8e\x8f\x92\x99\xa5\xe4\xe8";
    const std::string smalls = "abcxyz\x87\x81\x82\x84\x86\x91\x94\xa4\xe5\xed";
    EXPECT_EQ(screenkit::cp437LowerCase(capitals), smalls);
    EXPECT_EQ(screenkit::cp437LowerCase(smalls), smalls);
    // Letters without a partner stay as they are: ß, Γ, π, Ω, the digits and signs.
    const std::string alone = "\xe1\xe2\xe3\xea" "09 ,.";
    EXPECT_EQ(screenkit::cp437LowerCase(alone), alone);
}

}  // namespace
