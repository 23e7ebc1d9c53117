// A text from the command line or a file of prices gives the figure the entry field
// would give for the same keys, or none where the field would refuse a key.
#include "screenkit/text/entry_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

TEST(EntryText, FigureFromTextIsWhatTheFieldReturnsForTheSameKeys) {
    struct Case {
        std::string text;
        bool takesMinus;
        std::optional<float> figure;
    };
    const Case cases[] = {
        {"12.5", false, 12.5f},
        {"1.2.3", false, 1.2f},  // read as far as the text forms a number
        {"0.1", false, 0.1f},    // single precision, not the double 0.1
        {"..", false, 0.0f},
        {"-4", true, -4.0f},
        {"-", true, 0.0f},
        {"-4", false, std::nullopt},  // the field would refuse the minus
        {"4-", true, std::nullopt},   // a minus only first
        {" 4", false, std::nullopt},
        {"4e2", false, std::nullopt},
        {"", false, std::nullopt},
        {std::string(39, '9'), false, std::nullopt},  // beyond single precision
        {"-" + std::string(39, '9'), true, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(screenkit::figureFromText(c.text, c.takesMinus), c.figure) << "\"" << c.text << "\"";
}

TEST(EntryText, BeyondSinglePrecisionTheLargestSingleOfItsSignStands) {
    const screenkit::EntryReading positive = screenkit::readEntryText(std::string(39, '9'));
    EXPECT_TRUE(positive.overflow);
    EXPECT_EQ(positive.value, std::numeric_limits<float>::max());
    const screenkit::EntryReading negative = screenkit::readEntryText("-" + std::string(39, '9'));
    EXPECT_TRUE(negative.overflow);
    EXPECT_EQ(negative.value, std::numeric_limits<float>::lowest());
    EXPECT_FALSE(screenkit::readEntryText("340282300000000000000000000000000000000").overflow);
}
