// Exponents at the very ends of what a long holds, as fuzzing found them: the result is
// infinity or 0, with no overflow on the way (the sanitizer build checks the "no overflow").
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "screenkit/text/pictures.h"

namespace {

TEST(TextToNumberExtremes, ExponentsAtTheLimitsOfALong) {
    const std::string zeros(100, '0');
    EXPECT_TRUE(std::isinf(screenkit::textToNumber("-1.E+" + zeros + "9223372036854775807")));
    EXPECT_LT(screenkit::textToNumber("-1.E+9223372036854775807"), 0);
    EXPECT_EQ(screenkit::textToNumber("12E-9223372036854775808"), 0);
    EXPECT_EQ(screenkit::textToNumber("12E-9223372036854775807"), 0);
    EXPECT_TRUE(std::isinf(screenkit::textToNumber("12D99999999999999999999999")));
}

}  // namespace
