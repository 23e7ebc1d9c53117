// A table for the command line: CSV as RFC 4180 writes it, or the same table as JSON.
//
// Written form: a header row, then rows with as many fields as the header (a field past
// the header's width is a programming error and throws); every row, the last one too,
// ends with CR LF (RFC 4180's line break, which spreadsheets and CSV libraries expect).
// A field holding a comma, a double quote, CR or LF is put in double quotes, and a
// double quote inside is doubled; other fields are written as they are. Texts are the
// programs' code page 437 and are written as UTF-8. Figures are plain decimals rounded
// exactly as a picture field of the same places rounds them (plainDecimal): "-" for a
// negative value, none for one that rounds to zero, no "$", no thousands separators.
//
// The JSON form (RFC 8259) is one array holding an object per row, one line each, whose
// members are the header's columns in order: a text is a string, a figure a number
// written as in the CSV, an empty field null.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace screenkit {

enum class TableForm { Csv, Json };

// A figure's text in a table: plainDecimal of `decimals` places, without the sign of a
// value that rounds to zero.
std::string tableFigureText(double value, int decimals);

class TableWriter {
public:
    // Writes the header row (CSV) or opens the array (JSON).
    TableWriter(std::initializer_list<std::string_view> header) : TableWriter(TableForm::Csv, header) {}
    TableWriter(TableForm form, std::initializer_list<std::string_view> header)
        : TableWriter(form, std::vector<std::string_view>(header)) {}
    TableWriter(TableForm form, const std::vector<std::string_view>& header);

    TableWriter& text(std::string_view cp437Text);
    TableWriter& figure(double value, int decimals);
    // The shortest figure that reads back to the same single (shortestFigure).
    TableWriter& exactFigure(float value);
    TableWriter& blank();
    // Empty fields up to the header's column of that name, which the row has not reached.
    TableWriter& column(std::string_view name);
    // Ends the row, filling the fields not given with empty ones.
    void endRow();
    // Closes the table (JSON's closing bracket) and gives the bytes not yet taken.
    std::string finish();

    const std::string& bytes() const { return bytes_; }
    // The bytes written since the last take, for output written as it is made.
    std::string take() { return std::exchange(bytes_, {}); }

private:
    enum class Kind { Text, Figure, Empty };
    void field(std::string_view utf8, Kind kind);
    TableForm form_;
    bool anyRow_ = false;
    std::vector<std::string> header_;
    std::size_t fields_ = 0;
    std::string bytes_;
};

}  // namespace screenkit
