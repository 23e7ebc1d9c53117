/*
 * Runs the record screen as a key loop: editRecords shows a record of editorFund and hands keys on
 * to stepping, fund choice, adding, correcting and deleting. Typed figures gather in recordBuffer,
 * get a book cost and a type check, and reach the stored records once that check passes.
 * currentRecord is where a search starts and shownRecord what was last displayed; comparing them
 * reveals a step that found nothing. showFundName copies editorFund to currentFund, which
 * correcting and deleting compare with the record's own fund.
 */
#include "fundbook/record_editor.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "fundbook/editor_help.h"
#include "fundbook/fund_names.h"
#include "fundbook/holdings.h"
#include "fundbook/record_sort.h"
#include "screenkit/screens/number_field.h"
#include "screenkit/text/pictures.h"
#include "screenkit/screens/prompts.h"

namespace fundbook {
namespace {

constexpr std::string_view TextPicture = "   \\        \\";
constexpr std::string_view NumberPicture = "###,###.####";
constexpr std::string_view RefusedInDates = "\"";  // a double quote cannot be stored in the file
constexpr std::string_view TypeLetters = "BSDF";
// As wide as NumberPicture, so printing it at column 32 wipes a whole number field.
const std::string Blanks12(12, ' ');

constexpr int TypeRow = 5;
constexpr int DateRow = 7;
constexpr int PriceRow = 9;
constexpr int SharesRow = 11;
constexpr int FeesRow = 13;
constexpr int DividendsRow = 15;

std::string textValue(std::string_view text) { return screenkit::formatPicture(TextPicture, {std::string(text)}); }
std::string numberValue(float value) { return screenkit::formatPicture(NumberPicture, {value}); }

// A key as the editor reads it: arrows stand for P and N, letters upper-cased.
std::string editorKey(const std::string& key) {
    if (key == screenkit::keys::Down) return "N";
    if (key == screenkit::keys::Up) return "P";
    if (key.size() == 1) return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(key[0]))));
    return key;
}

char upperKey(const std::string& key) { return static_cast<char>(std::toupper(static_cast<unsigned char>(key[0]))); }

bool isTypeLetter(char letter) { return letter != '\0' && TypeLetters.find(letter) != std::string_view::npos; }

// Record and fund positions are kept as float in the portfolio; this gives the integer needed to
// index with them.
int rounded(float value) { return static_cast<int>(std::lround(value)); }

// Positions above fundCount may hold names left by an earlier load: they are no funds.
bool isFund(const Portfolio& portfolio, float fund) { return fund >= 1 && fund <= portfolio.fundCount; }

// Gives an empty name for a number outside 1 to fundCount, so callers can print the result without
// a check of their own.
std::string fundName(const Portfolio& portfolio, float fund) {
    return isFund(portfolio, fund) ? portfolio.fund(rounded(fund)).name : std::string();
}

// Sets currentRecord and shownRecord together, so they agree after a successful display. The
// position must be that of an existing record, as it is used without a check.
void showRecord(FundbookState& state, int position) {
    auto& console = state.console;
    Portfolio& portfolio = state.portfolio;
    portfolio.currentRecord = static_cast<float>(position);
    portfolio.shownRecord = position;
    const TransactionRecord& record = portfolio.record(position);
    console.locate(TypeRow, 33);
    console.print(textValue(typeDisplayName(record)));
    console.locate(DateRow, 33);
    console.print(textValue(record.dateText));
    console.locate(PriceRow, 32);
    console.print(numberValue(record.pricePerShare));
    // A sale's negative count is shown as the number of shares sold.
    console.locate(SharesRow, 32);
    console.print(numberValue(record.shares < 0.1f ? -record.shares : record.shares));
    console.locate(FeesRow, 32);
    console.print(numberValue(record.fees));
    console.locate(DividendsRow, 32);
    console.print(numberValue(record.cashDividends));
}

void showFundName(FundbookState& state) {
    Portfolio& portfolio = state.portfolio;
    state.console.locate(3, 25);
    state.console.printLine(fundName(portfolio, portfolio.editorFund));
    // Picking a fund leaves its number in currentFund, while the editor follows editorFund.
    // Copying it here keeps onRecordOfFund and the name shown during a correction on the editor's
    // fund.
    portfolio.currentFund = portfolio.editorFund;
}

// Redraws the prompts and both counts, which adding or deleting may have changed. Characters 24
// and 25 are the up and down arrows of code page 437.
void refreshPrompts(FundbookState& state) {
    auto& console = state.console;
    const Portfolio& portfolio = state.portfolio;
    console.locate(18, 17);
    console.print(std::string("Go to another F)und, ") + static_cast<char>(24) + " P)revious or " +
                  static_cast<char>(25) + " N)ext Record.      ");
    console.locate(20, 14);
    console.printLine("H)elp, A)dd Record, C)orrect or D)elete Current Record.");
    console.locate(25, 10);
    console.print(state.promptBlank);
    console.setColors(3, 4);
    console.locate(25, 18);
    console.print(" Select the letter of your choice or <ENTER> ");
    console.locate(1, 1);
    console.printLine(screenkit::formatPicture(" Funds  = ## ", {portfolio.fundCount}));
    console.locate(1, 66);
    console.printLine(screenkit::formatPicture(" Records =#### ", {portfolio.recordCount}));
    state.useTextColors();
}

void showRowMessage(FundbookState& state, std::string_view text, bool endLine) {
    state.console.locate(22, 15);
    if (endLine) state.console.printLine(text);
    else state.console.print(text);
    screenkit::pressEnterToContinue(state);
}

// True when currentRecord stands on a record of currentFund.
bool onRecordOfFund(const Portfolio& portfolio) {
    const float position = portfolio.currentRecord;
    // The range is tested before the record is read. With no records, currentRecord 1 is greater
    // than recordCount 0, so the answer is false without touching the table.
    if (position < 1 || position > portfolio.recordCount) return false;
    return portfolio.record(rounded(position)).fundNumber == portfolio.currentFund;
}

// Repeats until one of the four letters is typed, so the buffer never receives another type here.
// With showName, used for corrections, the fund name is reprinted and the old type wiped at the
// start of each pass; without it the field is wiped after a wrong letter.
void askTypeLetter(FundbookState& state, std::string_view wrongLetterText, bool showName) {
    auto& console = state.console;
    RecordBuffer& buffer = state.portfolio.recordBuffer;
    for (;;) {
        if (showName) {
            console.locate(3, 25);
            console.printLine(fundName(state.portfolio, state.portfolio.currentFund));
            console.locate(TypeRow, 33);
            console.printLine(Blanks12);
        }
        console.locate(TypeRow, 33);
        console.setColors(31);
        console.print("? ");
        console.setColors(state.textColor);
        const char letter = upperKey(console.waitKey());
        if (isTypeLetter(letter)) {
            buffer.typeCode = std::string(1, letter);
            break;
        }
        console.setColors(3, 4);
        console.locate(25, 20);
        console.print(wrongLetterText);
        state.useTextColors();
        if (!showName) {
            console.locate(TypeRow, 33);
            console.print(Blanks12);
        }
        console.beep();
    }
    console.locate(TypeRow, 33);
    console.printLine(textValue(buffer.typeCode));
    // Removes the wrong-letter message, which stays on row 25 while the question is repeated.
    console.locate(25, 10);
    console.print(state.promptBlank);
}

// Stores the date as the text typed; this function does not test it against the form's YY MM DD.
void askDate(FundbookState& state) {
    auto& console = state.console;
    RecordBuffer& buffer = state.portfolio.recordBuffer;
    console.locate(DateRow, 33);
    console.setColors(31);
    console.print("? ");
    console.setColors(state.textColor);
    buffer.dateText = console.inputLine("", RefusedInDates);
    console.locate(DateRow, 33);
    console.printLine(textValue(buffer.dateText));
}

float askNumber(FundbookState& state, int row) {
    auto& console = state.console;
    console.locate(row, 32);
    const float value = screenkit::readNumberField(state);
    // Goes back to the start of the field so that the formatted number is printed over what was
    // typed.
    console.locate(row, 32);
    console.printLine(numberValue(value));
    return value;
}

float* numberOfLine(RecordBuffer& buffer, int line) {
    switch (line) {
        case 3: return &buffer.pricePerShare;
        case 4: return &buffer.shares;
        case 5: return &buffer.fees;
        default: return &buffer.cashDividends;
    }
}

// Re-enters the one field the pointer stands on.
void reenterLine(FundbookState& state, int line) {
    auto& console = state.console;
    RecordBuffer& buffer = state.portfolio.recordBuffer;
    const int row = 3 + 2 * line;
    if (line == 1) {
        askTypeLetter(state, " Entry must be B, D, F or S to continue.", true);
    } else if (line == 2) {
        console.locate(DateRow, 33);
        console.printLine(Blanks12);
        askDate(state);
    } else {
        console.locate(row, 32);
        console.printLine(Blanks12);
        *numberOfLine(buffer, line) = askNumber(state, row);
    }
}

}  // namespace

// The labels get their rows from the order of printing, starting at the top of the cleared screen:
// each text line and its blank line move the next label down two rows. Adding or removing a line
// here would part the labels from the row constants.
void drawRecordForm(FundbookState& state) {
    auto& console = state.console;
    console.clearScreen();
    console.printLine("                         Add, Correct and Delete Records.");
    console.printLine();
    console.printLine(" NAME OF FUND..........");
    console.printLine();
    console.printLine(" TYPE OF TRANSACTION...........");
    console.printLine();
    console.printLine(" DATE (YY MM DD)...............");
    console.printLine();
    console.printLine(" PRICE OF EACH SHARE...........");
    console.printLine();
    console.printLine(" NUMBER OF SHARES .............");
    console.printLine();
    console.printLine(" COMM OR FEES..................");
    console.printLine();
    console.printLine(" TOTAL OF CASH DIVIDENDS.......");
}

void showFundRecordForward(FundbookState& state) {
    showFundName(state);
    const Portfolio& portfolio = state.portfolio;
    const int last = portfolio.recordsHeld();
    // Starts at currentRecord itself, so a caller that wants the next record must add 1 first. A
    // start below 1 is raised to 1. If no later record belongs to the fund, currentRecord,
    // shownRecord and the figures on screen stay as they were.
    for (int d = std::max(1, rounded(portfolio.currentRecord)); d <= last; ++d) {
        if (portfolio.record(d).fundNumber == portfolio.editorFund) {
            showRecord(state, d);
            return;
        }
    }
}

void showFundRecordBackward(FundbookState& state) {
    showFundName(state);
    const Portfolio& portfolio = state.portfolio;
    // The mirror of the forward search: a start beyond the last record is lowered to it, and a
    // start of 0 examines nothing.
    for (int d = std::min(portfolio.recordsHeld(), rounded(portfolio.currentRecord)); d >= 1; --d) {
        if (portfolio.record(d).fundNumber == portfolio.editorFund) {
            showRecord(state, d);
            return;
        }
    }
}

// Fills the buffer in the order of the form. The share count is still as typed afterwards;
// computeRecordBookCost gives a sale its sign and sets bookCost.
void enterNewRecord(FundbookState& state) {
    RecordBuffer& buffer = state.portfolio.recordBuffer;
    askTypeLetter(state, " Entry must be B, D, F, or S to continue. ", false);
    askDate(state);
    buffer.pricePerShare = askNumber(state, PriceRow);
    buffer.shares = askNumber(state, SharesRow);
    buffer.fees = askNumber(state, FeesRow);
    buffer.cashDividends = askNumber(state, DividendsRow);
}

// Calls the overload that takes a Portfolio, not itself.
void appendRecord(FundbookState& state) { appendRecord(state.portfolio); }

void addRecord(FundbookState& state) {
    Portfolio& portfolio = state.portfolio;
    if (!isFund(portfolio, portfolio.editorFund) || fundName(portfolio, portfolio.editorFund).empty()) {
        showRowMessage(state, "        No Fund in File to add a record.       ", true);
        return;
    }
    // With the limit of 1,000 named in the message, a count of 999 still lets the last record in
    // and a count of 1,000 is refused.
    if (portfolio.recordCount > MaxRecords - 1) {
        showRowMessage(state, "    Cannot add more records, limit is 1,000.   ", true);
        return;
    }
    drawRecordForm(state);
    showEntrySamples(state);
    enterNewRecord(state);
    // The cost must come first, because the check expects the buffer with its book cost and a
    // sale's negative count. A failed check discards the new entry by skipping the append.
    computeRecordBookCost(state);
    if (checkRecordEntries(state)) appendRecord(state);
}

void correctRecord(FundbookState& state) {
    auto& console = state.console;
    Portfolio& portfolio = state.portfolio;
    if (portfolio.recordCount == 0) {
        showRowMessage(state, "              No Records in File              ", false);
        return;
    }
    if (!onRecordOfFund(portfolio)) {
        showRowMessage(state, "         No Records in Fund to Correct         ", false);
        return;
    }
    TransactionRecord& record = portfolio.record(rounded(portfolio.currentRecord));
    RecordBuffer& buffer = portfolio.recordBuffer;
    // Corrections are made on a copy, so a record whose new figures fail the check keeps its old
    // ones.
    buffer = bufferOf(record);

    console.locate(18, 10);
    console.print(state.promptBlank);
    console.locate(20, 10);
    console.print(state.promptBlank);
    showEntrySamples(state);

    int line = 1;
    console.setColors(3, 4);
    console.locate(25, 22);
    console.print(std::string(" ") + static_cast<char>(24) + " P)revious, " + static_cast<char>(25) +
                  " N)ext, C)hange or <ENTER> ");
    state.useTextColors();
    for (;;) {
        const int pointerRow = 3 + 2 * line;
        console.locate(pointerRow, 45);
        console.setColors(31);
        console.printLine("<-");
        std::string key;
        for (;;) {
            // inkey does not wait: an empty string means no key yet, and the loop asks again.
            // Other keys than C, P, N, the arrows and Enter beep and leave the pointer where it
            // is.
            const std::string raw = console.inkey();
            if (raw.empty()) continue;
            key = editorKey(raw);
            if (key == "C" || key == "P" || key == "N" || key == "\r") break;
            console.beep();
        }
        if (key == "C") {
            console.setColors(state.textColor);
            console.locate(25, 10);
            console.print(state.promptBlank);
            console.setColors(3, 4);
            console.locate(25, 24);
            console.print(" Enter the correct data at the ? ");
            state.useTextColors();
            reenterLine(state, line);
            // A sale keeps its count negative; the count is typed positive again.
            if (buffer.shares < 0) buffer.shares = -buffer.shares;
            // A stored sale of -50 arrives here as 50. If the type is still S it becomes -50
            // again; if it was just changed to B it stays 50.
            computeRecordBookCost(state);
            if (!checkRecordEntries(state)) return;
            // One field is corrected per call: after storing, control returns to editRecords,
            // which redraws the form.
            storeBuffer(buffer, record);
            return;
        }
        console.locate(pointerRow, 45);
        console.setColors(state.textColor);
        console.print("   ");
        if (key == "\r") return;
        if (key == "N") {
            if (line < 6) ++line;
            else console.beep();
        } else {
            if (line > 1) --line;
            else console.beep();
        }
    }
}

void deleteRecord(FundbookState& state) {
    auto& console = state.console;
    Portfolio& portfolio = state.portfolio;
    if (portfolio.recordCount == 0) {
        showRowMessage(state, "              No Records in File              ", true);
        return;
    }
    if (!onRecordOfFund(portfolio)) {
        showRowMessage(state, "         No Records in Fund to Delete         ", false);
        return;
    }
    console.setColors(3, 4);
    console.locate(25, 5);
    console.print(" Are you sure you wish to delete current record. Y)es or <ENTER> ?");
    state.useTextColors();
    // Any key other than Y, in either case, leaves the record in place.
    if (upperKey(console.waitKey()) != 'Y') return;

    // The sort carries the marked record to the end by its position, so a date text
    // that ranks above the mark cannot put another record in its place.
    const int marked = rounded(portfolio.currentRecord);
    portfolio.record(marked).dateText = "zzzzzzzzzz";
    sortRecords(state, marked);
    // Relies on the sort having put the marked record last. With 12 records and number 5 marked,
    // it now stands at 12; that slot is emptied and the count drops to 11. Lowering the count
    // first would make recordsHeld unfit for finding the slot.
    if (portfolio.recordsHeld() >= 1) portfolio.record(portfolio.recordsHeld()) = TransactionRecord{};
    portfolio.recordCount = std::max(0.0f, portfolio.recordCount - 1);
    // The sort may have moved the other records too, so the old position means nothing now and the
    // search restarts at the first.
    portfolio.currentRecord = 1;
}

// The outer loop shows a record and the prompts again after an action that redrew the form; the
// inner loop takes keys until such an action or Enter, which leaves the editor.
void editRecords(FundbookState& state) {
    auto& console = state.console;
    Portfolio& portfolio = state.portfolio;
    portfolio.editorFund = 1;
    portfolio.currentRecord = 1;
    console.clearScreen();
    drawRecordForm(state);
    for (;;) {
        showFundRecordForward(state);
        refreshPrompts(state);
        bool redraw = false;
        while (!redraw) {
            const std::string raw = console.inkey();
            if (raw.empty()) continue;
            const std::string key = editorKey(raw);
            if (key == "N" || key == "P") {
                if (key == "N") {
                    portfolio.currentRecord = portfolio.currentRecord + 1;
                    showFundRecordForward(state);
                } else {
                    portfolio.currentRecord = portfolio.currentRecord - 1;
                    showFundRecordBackward(state);
                }
                // A search that finds nothing leaves shownRecord behind. If the fund owns records
                // 2 and 5 and 5 is shown, N makes currentRecord 6; shownRecord is still 5, so the
                // position goes back to 5 with a beep.
                if (static_cast<float>(portfolio.shownRecord) != portfolio.currentRecord) {
                    portfolio.currentRecord = static_cast<float>(portfolio.shownRecord);
                    console.beep();
                }
            } else if (key == "F") {
                if (portfolio.fundCount == 0) {
                    console.locate(22, 31);
                    console.print("No Funds in File");
                    screenkit::pressEnterToContinue(state);
                } else {
                    showFundList(state);
                    pickFund(state, false);
                    // pickFund leaves the choice in currentFund, so its return value is not
                    // needed. NoFundChosen is 0, which isFund rejects, and the editor then falls
                    // back to fund 1.
                    portfolio.editorFund = portfolio.currentFund;
                    portfolio.currentRecord = 1;
                    if (!isFund(portfolio, portfolio.editorFund)) portfolio.editorFund = 1;
                    console.clearScreen();
                }
                drawRecordForm(state);
                redraw = true;
            } else if (key == "A") {
                addRecord(state);
                drawRecordForm(state);
                redraw = true;
            } else if (key == "C") {
                correctRecord(state);
                drawRecordForm(state);
                redraw = true;
            } else if (key == "D") {
                deleteRecord(state);
                drawRecordForm(state);
                showFundRecordForward(state);
                redraw = true;
            } else if (key == "H") {
                showEditorGuide(state);
            } else if (key == "\r") {
                console.clearScreen();
                return;
            } else {
                console.beep();
            }
        }
    }
}

}  // namespace fundbook
