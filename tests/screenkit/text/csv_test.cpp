/*
 * Checks the CSV reader's rows and error lines, then the strict parser that the tests themselves
 * use.
 */
#include "screenkit/text/csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/strict_csv.h"

using testing_support::parseStrictCsv;

TEST(CsvReader, TakesQuotedFieldsAndEitherLineEndAndNamesTheFirstBadLine) {
    // The literal is split after the byte order mark because the "f" of "fund" would otherwise be
    // read as another hex digit.
    const auto read = screenkit::readCsv("\xEF\xBB\xBF" "fund,price\n\"Smith, Jones\",\"1\"\"2\"\r\n\nlast,3");
    ASSERT_EQ(read.badLine, 0);
    ASSERT_EQ(read.rows.size(), 3u);
    EXPECT_EQ(read.rows[0].fields, (std::vector<std::string>{"fund", "price"}));
    EXPECT_EQ(read.rows[1].fields, (std::vector<std::string>{"Smith, Jones", "1\"2"}));
    EXPECT_EQ(read.rows[2].line, 4);
    EXPECT_EQ(read.rows[2].fields, (std::vector<std::string>{"last", "3"}));

    struct Bad {
        const char* bytes;
        int line;
    };
    for (const Bad bad : {Bad{"a,1\nb\"c,2\n", 2}, Bad{"a,1\n\"b\"x,2\n", 2}, Bad{"a,1\n\"multi\nline,2\n", 2},
                          Bad{"\"a\nb\",1\nc\"\n", 3}}) {
        EXPECT_EQ(screenkit::readCsv(bad.bytes).badLine, bad.line) << bad.bytes;
    }
}

TEST(StrictCsvParser, RefusesWhatRfc4180DoesNotAllow) {
    for (const char* bytes : {"a,b\r\nc\r\n", "a,b\nc,d\n", "a,b\r\nc,d", "a\"b\r\n", "\"a\"b\r\n", "\"a\r\n",
                              "a,\xFF\r\n", ""})
        EXPECT_FALSE(parseStrictCsv(bytes).ok()) << bytes;
    EXPECT_TRUE(parseStrictCsv("a,\"b\"\"\r\n,\"\r\n\"\",\r\n").ok());
}
