/*
 * Writes a table as CSV or JSON one field at a time, and reads CSV back into rows of strings. In
 * the writer the typed calls all end in field(), which places separators and quotes from the count
 * of fields already in the row; endRow() fills the row up and resets that count. The reader is a
 * scanner that eats its view from the front, and readCsv() stops at the first row that does not
 * fit, keeping the rows before it.
 */
#include "screenkit/text/csv.h"

#include <algorithm>
#include <stdexcept>

#include "screenkit/text/cp437.h"
#include "screenkit/text/number_text.h"
#include "screenkit/text/pictures.h"

namespace screenkit {

namespace {

// A JSON string of UTF-8 text: quote, backslash and control characters escaped.
void appendJsonString(std::string& out, std::string_view utf8) {
    out.push_back('"');
    for (char ch : utf8) {
        // Unsigned, because where char is signed the UTF-8 bytes from 128 up would compare below
        // 0x20 and be escaped one by one.
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out.push_back('\\');
            out.push_back(ch);
        } else if (byte < 0x20) {
            constexpr char Hex[] = "0123456789abcdef";
            out += "\\u00";
            out.push_back(Hex[byte >> 4]);
            out.push_back(Hex[byte & 15]);
        } else {
            out.push_back(ch);
        }
    }
    out.push_back('"');
}

}  // namespace

CsvWriter::CsvWriter(TableForm form, const std::vector<std::string_view>& header)
    : form_(form), header_(header.begin(), header.end()) {
    if (form_ == TableForm::Json) {
        bytes_ = "[";
        return;
    }
    // Header names skip the code page conversion that text() does, so they must already be UTF-8.
    for (std::string_view name : header) field(name, Kind::Text);
    endRow();
}

void CsvWriter::field(std::string_view utf8, Kind kind) {
    if (fields_ == header_.size()) throw std::logic_error("a row wider than the header");
    if (form_ == TableForm::Json) {
        // The first field of a row opens its object, and the comma between rows goes in front of
        // the later row, so none trails the last one. The count is raised here, which is why the
        // name is at fields_ - 1.
        bytes_ += fields_++ > 0 ? "," : std::exchange(anyRow_, true) ? ",\n{" : "\n{";
        appendJsonString(bytes_, header_[fields_ - 1]);
        bytes_.push_back(':');
        if (kind == Kind::Text) appendJsonString(bytes_, utf8);
        else bytes_ += kind == Kind::Figure ? utf8 : "null";
        return;
    }
    if (fields_++ > 0) bytes_.push_back(',');
    if (utf8.find_first_of(",\"\r\n") == std::string_view::npos) {
        bytes_ += utf8;
        return;
    }
    bytes_.push_back('"');
    for (char ch : utf8) {
        if (ch == '"') bytes_.push_back('"');
        bytes_.push_back(ch);
    }
    bytes_.push_back('"');
}

CsvWriter& CsvWriter::text(std::string_view cp437Text) {
    field(cp437ToUtf8(cp437Text), Kind::Text);
    return *this;
}

CsvWriter& CsvWriter::figure(double value, int decimals) {
    std::string decimal = plainDecimal(value, decimals);
    // A value that rounds to zero from below has no sign: -0.004 is "0.00".
    if (decimal.starts_with('-') && decimal.find_first_not_of("0.", 1) == std::string::npos) decimal.erase(0, 1);
    field(decimal, Kind::Figure);
    return *this;
}

CsvWriter& CsvWriter::exactFigure(float value) {
    field(shortestFigure(value), Kind::Figure);
    return *this;
}

CsvWriter& CsvWriter::blank() {
    field({}, Kind::Empty);
    return *this;
}

CsvWriter& CsvWriter::column(std::string_view name) {
    const auto found = std::find(header_.begin(), header_.end(), name);
    const auto index = static_cast<std::size_t>(found - header_.begin());
    // Going back to a column already passed throws; the very next one adds no blanks. With 2
    // fields written and the name at index 4, two blanks go in.
    if (found == header_.end() || index < fields_) throw std::logic_error("no column " + std::string(name) + " ahead");
    while (fields_ < index) blank();
    return *this;
}

void CsvWriter::endRow() {
    while (fields_ < header_.size()) blank();
    bytes_ += form_ == TableForm::Json ? "}" : "\r\n";
    fields_ = 0;
}

std::string CsvWriter::finish() {
    if (form_ == TableForm::Json) bytes_ += "\n]\n";
    return take();
}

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
            // A comma promises another field even at the end of the data, so "a," gives two
            // fields, the second empty.
            std::string value;
            if (!field(value)) return false;
            fields.push_back(std::move(value));
            if (rest_.empty()) return true;
            if (rest_.front() == ',') {
                rest_.remove_prefix(1);
                continue;
            }
            if (lineEndLength() == 0) return false;
            takeLineEnd();
            return true;
        }
    }

private:
    // A lone CR gives 0: it ends no line and stays in the field as data.
    std::size_t lineEndLength() const {
        if (rest_.starts_with("\r\n")) return 2;
        return rest_.starts_with('\n') ? 1 : 0;
    }
    void takeLineEnd() {
        // Callers check lineEndLength() first; with no line end here the line would be counted
        // without moving on.
        rest_.remove_prefix(lineEndLength());
        ++line_;
    }

    bool field(std::string& value) {
        if (rest_.starts_with('"')) return quotedField(value);
        while (!rest_.empty() && rest_.front() != ',' && rest_.front() != '\n' && !rest_.starts_with("\r\n")) {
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
                // Two quotes in a row stand for one, so "a""b" reads as a"b. Any other quote
                // closes the field, and row() judges what follows it.
                if (!rest_.starts_with('"')) return true;
                rest_.remove_prefix(1);
            } else if (ch == '\n') {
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
