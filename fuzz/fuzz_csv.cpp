// The CSV reader on arbitrary bytes (a prices file is whatever the user hands in), and the
// entry field's reading of each field it gives, as the prices are read.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "screenkit/text/csv.h"
#include "screenkit/text/entry_text.h"
#include "screenkit/text/pictures.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const screenkit::CsvReading csv = screenkit::readCsv(bytes);
    int line = 0;
    for (const screenkit::CsvRow& row : csv.rows) {
        // Rows come in order, each with at least one field and none longer than the input.
        FUZZ_CHECK(row.line > line);
        FUZZ_CHECK(!row.fields.empty());
        line = row.line;
        for (const std::string& field : row.fields) {
            FUZZ_CHECK(field.size() <= size);
            if (const auto figure = screenkit::figureFromText(field, false)) {
                FUZZ_CHECK(std::isfinite(*figure) && *figure >= 0);
                FUZZ_CHECK(*figure == static_cast<float>(screenkit::textToNumber(field)));
            }
        }
    }
    FUZZ_CHECK(csv.badLine == 0 || csv.badLine > line);
    return 0;
}
