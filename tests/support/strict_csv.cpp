/*
 * Checks the input as UTF-8, then walks it once through a state machine that gathers bytes into a
 * field, fields into a record and records into the result. endsField closes fields for both plain
 * and quoted text. The first fault ends the walk with its reason and byte offset, and the records
 * closed before it stay in the result.
 */
#include "support/strict_csv.h"

namespace testing_support {

bool validUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 1;
        // Tested from the highest lead down, as F0 would also pass the test for three bytes. Bytes
        // 80 to C1 cannot start a character.
        if (lead >= 0xF0 && lead <= 0xF4) length = 4;
        else if (lead >= 0xE0) length = 3;
        else if (lead >= 0xC2 && lead < 0xE0) length = 2;
        else if (lead >= 0x80) return false;
        // The length test also keeps the loop below inside the input when a character is cut
        // short.
        if (lead >= 0xF5 || i + length > bytes.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

StrictCsv parseStrictCsv(std::string_view bytes) {
    StrictCsv csv;
    if (!validUtf8(bytes)) {
        csv.error = "not UTF-8";
        return csv;
    }
    enum class State { FieldStart, Plain, Quoted, QuoteInQuoted, RecordEnd };
    State state = State::FieldStart;
    std::vector<std::string> record;
    std::string field;
    auto fail = [&csv](std::size_t at, const char* why) {
        csv.error = std::string(why) + " at byte " + std::to_string(at);
        return csv;
    };
    // A comma ends the field, CR the record; false for any other byte.
    auto endsField = [&](char ch) {
        if (ch != ',' && ch != '\r') return false;
        record.push_back(field);
        field.clear();
        state = State::FieldStart;
        // The record is stored at the CR, before its LF is seen; RecordEnd then insists on the LF.
        if (ch == '\r') {
            csv.records.push_back(record);
            record.clear();
            state = State::RecordEnd;
        }
        return true;
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char ch = bytes[i];
        switch (state) {
            case State::RecordEnd:
                if (ch != '\n') return fail(i, "CR without LF");
                // The record just closed is already the last in the list, so with only one there
                // the header would be compared with itself.
                if (csv.records.size() > 1 && csv.records.back().size() != csv.records.front().size())
                    return fail(i, "record not as wide as the header");
                state = State::FieldStart;
                break;
            case State::FieldStart:
                if (ch == '"') {
                    state = State::Quoted;
                    break;
                }
                // The first byte is judged as plain text too, so a comma here closes an empty
                // field: a,,b gives "a", "" and "b".
                state = State::Plain;
                [[fallthrough]];
            case State::Plain:
                if (endsField(ch)) break;
                if (ch == '"' || ch == '\n') return fail(i, "quote or bare LF in a plain field");
                field.push_back(ch);
                break;
            case State::Quoted:
                // This quote either closes the field or is the first of a doubled pair; the next
                // byte decides. "a""b" reads as a"b.
                if (ch == '"') state = State::QuoteInQuoted;
                else field.push_back(ch);
                break;
            case State::QuoteInQuoted:
                if (ch == '"') {
                    field.push_back('"');
                    state = State::Quoted;
                } else if (!endsField(ch)) {
                    return fail(i, "text after a closing quote");
                }
                break;
        }
    }
    // The state alone is not enough: input ending in "a," is back at FieldStart, but "a" still
    // waits in the record.
    if (state != State::FieldStart || !record.empty() || !field.empty())
        return fail(bytes.size(), "last record not ended by CR LF");
    if (csv.records.empty()) return fail(0, "no header");
    return csv;
}

}  // namespace testing_support
