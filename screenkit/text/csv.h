// CSV as RFC 4180 writes it, or the same table as JSON, for the command line, and a
// reader for CSV files the user hands in (a file of prices, a portfolio to import).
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

class CsvWriter {
public:
    // Writes the header row (CSV) or opens the array (JSON).
    CsvWriter(std::initializer_list<std::string_view> header) : CsvWriter(TableForm::Csv, header) {}
    CsvWriter(TableForm form, std::initializer_list<std::string_view> header)
        : CsvWriter(form, std::vector<std::string_view>(header)) {}
    CsvWriter(TableForm form, const std::vector<std::string_view>& header);

    CsvWriter& text(std::string_view cp437Text);
    CsvWriter& figure(double value, int decimals);
    // The shortest figure that reads back to the same single (shortestFigure).
    CsvWriter& exactFigure(float value);
    CsvWriter& blank();
    // Empty fields up to the header's column of that name, which the row has not reached.
    CsvWriter& column(std::string_view name);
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

struct CsvRow {
    int line = 0;  // where the row begins, counted from 1
    std::vector<std::string> fields;
};

struct CsvReading {
    std::vector<CsvRow> rows;
    int badLine = 0;  // when not 0: the line of the first row outside the form; `rows` holds those before it
};

// Reads RFC 4180 CSV, with CR LF or LF line ends. A UTF-8 byte order mark at the start
// and empty lines are passed over. Outside the form: a double quote inside an unquoted
// field, anything but a comma or a line end after a closing quote, a quote left open.
CsvReading readCsv(std::string_view bytes);

}  // namespace screenkit
