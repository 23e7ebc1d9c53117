// A reader for CSV files the user hands in (a file of prices, a portfolio to import).
// The tables the commands write are table_writer.h's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace screenkit {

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
