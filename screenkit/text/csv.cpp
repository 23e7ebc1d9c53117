/*
 * Splits CSV bytes into rows of fields in one forward pass. readCsv drives a CsvScanner, whose
 * parsing methods share the unread rest and the current line number and take what they have read
 * off the front. The first malformed row ends the reading, and the rows before it are kept.
 */
#include "screenkit/text/csv.h"

namespace screenkit {

namespace {

// Walks the bytes row by row.
class CsvScanner {
public:
    explicit CsvScanner(std::string_view bytes) : rest_(bytes) {
        if (rest_.starts_with("\xEF\xBB\xBF")) rest_.remove_prefix(3);
    }

    bool atEnd() const { return rest_.empty(); }
    int line() const { return line_; }

    // Passes over empty lines; false at the end.
    bool skipEmptyLines() {
        while (!rest_.empty() && lineEndLength() > 0) takeLineEnd();
        return !rest_.empty();
    }

    // One row; false when it is outside the form.
    bool row(std::vector<std::string>& fields) {
        for (;;) {
            std::string value;
            if (!field(value)) return false;
            fields.push_back(std::move(value));
            if (rest_.empty()) return true;
            // A comma promises another field, so a line "a," gives two fields, the second empty.
            if (rest_.front() == ',') {
                rest_.remove_prefix(1);
                continue;
            }
            // Only a quoted field can end in front of anything else, as in "a"b.
            if (lineEndLength() == 0) return false;
            takeLineEnd();
            return true;
        }
    }

private:
    std::size_t lineEndLength() const {
        if (rest_.starts_with("\r\n")) return 2;
        return rest_.starts_with('\n') ? 1 : 0;
    }
    void takeLineEnd() {
        rest_.remove_prefix(lineEndLength());
        ++line_;
    }

    bool field(std::string& value) {
        if (rest_.starts_with('"')) return quotedField(value);
        while (!rest_.empty() && rest_.front() != ',' && rest_.front() != '\n' && !rest_.starts_with("\r\n")) {
            // A quote opens a field only as its first byte, so even a blank before it makes the
            // row fail here.
            if (rest_.front() == '"') return false;
            value.push_back(rest_.front());
            rest_.remove_prefix(1);
        }
        return true;
    }

    bool quotedField(std::string& value) {
        rest_.remove_prefix(1);
        for (;;) {
            if (rest_.empty()) return false;
            const char ch = rest_.front();
            rest_.remove_prefix(1);
            if (ch == '"') {
                // Of a doubled quote one is kept: "a""b" gives a"b.
                if (!rest_.starts_with('"')) return true;
                rest_.remove_prefix(1);
            } else if (ch == '\n') {
                // CR LF inside quotes also counts as one line, and both bytes stay in the value.
                ++line_;
            }
            value.push_back(ch);
        }
    }

    std::string_view rest_;
    int line_ = 1;
};

}  // namespace

CsvReading readCsv(std::string_view bytes) {
    CsvReading reading;
    CsvScanner scanner(bytes);
    while (scanner.skipEmptyLines()) {
        CsvRow row;
        // Taken before the row is read, because a quoted field can move the scanner on by several
        // lines.
        row.line = scanner.line();
        if (!scanner.row(row.fields)) {
            reading.badLine = row.line;
            return reading;
        }
        reading.rows.push_back(std::move(row));
    }
    return reading;
}

}  // namespace screenkit
