/*
 * Builds a table in one string, as CSV or JSON, while the calls come in. Texts, figures and blanks
 * all go through field(), which counts the row's fields against the header, throws past its width,
 * and writes either a CSV field or a JSON name and value. That count also tells column() and
 * endRow() how many empty fields to add, and endRow() sets it back to 0. Call finish() after the
 * last endRow(): it adds JSON's closing bracket but does not end an open row.
 */
#include "screenkit/text/table_writer.h"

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

TableWriter::TableWriter(TableForm form, const std::vector<std::string_view>& header)
    : form_(form), header_(header.begin(), header.end()) {
    if (form_ == TableForm::Json) {
        bytes_ = "[";
        return;
    }
    for (std::string_view name : header) field(name, Kind::Text);
    endRow();
}

void TableWriter::field(std::string_view utf8, Kind kind) {
    if (fields_ == header_.size()) throw std::logic_error("a row wider than the header");
    if (form_ == TableForm::Json) {
        // The first field of a row opens its object. anyRow_ remembers that a row came before,
        // since bytes_ may have been emptied by take() and cannot tell.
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

TableWriter& TableWriter::text(std::string_view cp437Text) {
    field(cp437ToUtf8Exactly(cp437Text), Kind::Text);
    return *this;
}

std::string tableFigureText(double value, int decimals) {
    std::string decimal = plainDecimal(value, decimals);
    // A value that rounds to zero from below has no sign: -0.004 is "0.00".
    if (decimal.starts_with('-') && decimal.find_first_not_of("0.", 1) == std::string::npos) decimal.erase(0, 1);
    return decimal;
}

TableWriter& TableWriter::figure(double value, int decimals) {
    field(tableFigureText(value, decimals), Kind::Figure);
    return *this;
}

TableWriter& TableWriter::exactFigure(float value) {
    field(shortestFigure(value), Kind::Figure);
    return *this;
}

TableWriter& TableWriter::blank() {
    field({}, Kind::Empty);
    return *this;
}

TableWriter& TableWriter::column(std::string_view name) {
    // Takes the first column of that name. The column the row stands at is allowed and adds no
    // blanks; one already written throws.
    const auto found = std::find(header_.begin(), header_.end(), name);
    const auto index = static_cast<std::size_t>(found - header_.begin());
    if (found == header_.end() || index < fields_) throw std::logic_error("no column " + std::string(name) + " ahead");
    while (fields_ < index) blank();
    return *this;
}

void TableWriter::endRow() {
    while (fields_ < header_.size()) blank();
    bytes_ += form_ == TableForm::Json ? "}" : "\r\n";
    fields_ = 0;
}

// A JSON table without rows comes out as "[", a line break and "]", still a valid empty array.
std::string TableWriter::finish() {
    if (form_ == TableForm::Json) bytes_ += "\n]\n";
    return take();
}

}  // namespace screenkit
