/*
 * Reads a JSON array of flat objects into a table, with one Reader method per piece of the
 * grammar. All of them advance the shared offset at_: table calls row, which reads names through
 * string and values through scalar. take tries for a character and expect insists on it; a refusal
 * at any depth is thrown as Refused, which parseJsonTable turns into the table's error.
 */
#include "support/strict_json.h"

#include <stdexcept>

#include "support/strict_csv.h"

namespace testing_support {

namespace {

struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One cell on its way into the table. 'b' marks true or false, whose text is the word itself; null
// ('0') has empty text.
struct Scalar {
    char kind;  // 's', 'n', '0', 'b'
    std::string text;
};

class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    JsonTable table() {
        JsonTable table;
        space();
        expect('[');
        space();
        // Trying ']' first admits an empty array. After a comma only another row will do, so a
        // trailing comma is refused.
        if (!take(']')) {
            do {
                space();
                row(table);
                space();
            } while (take(','));
            expect(']');
        }
        space();
        if (at_ < bytes_.size()) refuse("something after the value");
        return table;
    }

private:
    [[noreturn]] void refuse(const std::string& what) const {
        throw Refused(what + " at offset " + std::to_string(at_));
    }
    bool take(char ch) {
        if (at_ < bytes_.size() && bytes_[at_] == ch) {
            ++at_;
            return true;
        }
        return false;
    }
    void expect(char ch) {
        if (!take(ch)) refuse(std::string("'") + ch + "' wanted");
    }
    void space() {
        while (at_ < bytes_.size() && (bytes_[at_] == ' ' || bytes_[at_] == '\t' || bytes_[at_] == '\n' ||
                                       bytes_[at_] == '\r'))
            ++at_;
    }

    void row(JsonTable& table) {
        expect('{');
        std::vector<std::string> names;
        std::vector<std::string> cells;
        std::string kinds;
        space();
        if (!take('}')) {
            do {
                space();
                names.push_back(string());
                space();
                expect(':');
                space();
                const Scalar value = scalar();
                cells.push_back(value.text);
                kinds.push_back(value.kind);
                space();
            } while (take(','));
            expect('}');
        }
        // Asks whether there are rows, not columns, so that a first object without members still
        // sets the pattern. Order counts: members a, b and then b, a are refused.
        if (table.rows.empty()) table.columns = names;
        else if (names != table.columns) refuse("an object whose members differ from the first one's");
        table.rows.push_back(cells);
        table.kinds.push_back(kinds);
    }

    Scalar scalar() {
        if (at_ >= bytes_.size()) refuse("a value wanted");
        const char ch = bytes_[at_];
        if (ch == '"') return {'s', string()};
        for (const char* word : {"null", "true", "false"}) {
            // Only the start is compared, but "nullx" still fails: the x is left over where row
            // wants a comma or '}'.
            if (bytes_.substr(at_).starts_with(word)) {
                at_ += std::string_view(word).size();
                return {word[0] == 'n' ? '0' : 'b', word[0] == 'n' ? "" : word};
            }
        }
        // Whatever is left must be a number, so a nested array or object is refused here with "a
        // value wanted".
        return {'n', number()};
    }

    std::string number() {
        const std::size_t start = at_;
        take('-');
        // A leading zero ends the whole part, so in 012 the 1 is left over and row refuses it.
        if (take('0')) {
        } else if (!digits()) {
            refuse("a value wanted");
        }
        if (take('.') && !digits()) refuse("digits after the point wanted");
        if (take('e') || take('E')) {
            if (!take('+')) take('-');
            if (!digits()) refuse("exponent digits wanted");
        }
        // The number stays as written, never converted, so 1.50 remains "1.50" and no digits are
        // lost.
        return std::string(bytes_.substr(start, at_ - start));
    }
    bool digits() {
        const std::size_t start = at_;
        while (at_ < bytes_.size() && bytes_[at_] >= '0' && bytes_[at_] <= '9') ++at_;
        return at_ > start;
    }

    std::string string() {
        expect('"');
        std::string text;
        for (;;) {
            if (at_ >= bytes_.size()) refuse("a string left open");
            const char ch = bytes_[at_++];
            if (ch == '"') break;
            // Without the cast, bytes from 0x80 up would be negative where char is signed, and
            // accented text would pass for control characters.
            if (static_cast<unsigned char>(ch) < 0x20) refuse("a control character in a string");
            if (ch != '\\') {
                text.push_back(ch);
                continue;
            }
            if (at_ >= bytes_.size()) refuse("an escape left open");
            const char escape = bytes_[at_++];
            const std::string_view simple = "\"\\/bfnrt";
            // Matches simple place by place: 'n' is at index 5 there, and index 5 here is the line
            // feed. Both strings must change together.
            const std::string_view meant = "\"\\/\b\f\n\r\t";
            if (const auto k = simple.find(escape); k != std::string_view::npos) {
                text.push_back(meant[k]);
            } else if (escape == 'u') {
                if (at_ + 4 > bytes_.size()) refuse("a \\u escape cut short");
                unsigned code = 0;
                for (int i = 0; i < 4; ++i) {
                    const char hex = bytes_[at_++];
                    const std::string_view digits = "0123456789abcdef";
                    // Setting bit 0x20 turns 'A' to 'F' into lower case and leaves '0' to '9'
                    // unchanged.
                    const auto d = digits.find(static_cast<char>(hex | 0x20));
                    if (d == std::string_view::npos) refuse("a \\u escape that is not hexadecimal");
                    // Builds the code from the left: 001f ends as 1 * 16 + 15 = 31.
                    code = code * 16 + static_cast<unsigned>(d);
                }
                // Below 0x80 a code is a single UTF-8 byte, so the push_back that follows is
                // enough.
                if (code >= 0x80) refuse("a \\u escape past ASCII, which these programs never write");
                text.push_back(static_cast<char>(code));
            } else {
                refuse("an unknown escape");
            }
        }
        return text;
    }

    std::string_view bytes_;
    std::size_t at_ = 0;
};

}  // namespace

JsonTable parseJsonTable(std::string_view bytes) {
    if (!validUtf8(bytes)) return {{}, {}, {}, "not UTF-8"};
    try {
        return Reader(bytes).table();
    } catch (const Refused& refused) {
        // Starts from a new table, so rows read before the refusal are not returned.
        JsonTable table;
        table.error = refused.what();
        return table;
    }
}

}  // namespace testing_support
