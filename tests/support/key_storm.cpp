/*
 * Types seeded random keys into a program and judges what it draws in return. The program drives
 * the run: each key wait enters readKey, which runs the caller's check, picks a key and notes it,
 * while present validates each frame before keeping it in latest_. That frame then steers later
 * key choices, tells which menu a digit was typed at and goes into failure text. Keys, empty reads
 * and printer failures all draw on one generator, so a seed replays a run only while the program
 * makes the same calls in the same order. A fault leaves as StormFailure, the end of the stream as
 * StormKeysUsedUp.
 */
#include "support/key_storm.h"

#include <cstdlib>
#include <sstream>

#include "screenkit/text/cp437.h"

namespace testing_support {

namespace {

// One byte per cell, in the screen's own code page, so markers are compared with raw CP437 bytes
// and not with the Unicode text of lastFrame.
std::string rowOf(const screenkit::Screen& screen, int row) {
    std::string text;
    for (int c = 1; c <= screenkit::ScreenColumns; ++c) text.push_back(static_cast<char>(screen.at(row, c).ch));
    return text;
}

// Searches row by row, so a marker that runs over the end of a row is not found.
bool shows(const screenkit::Screen& screen, std::string_view marker) {
    for (int r = 1; r <= screenkit::ScreenRows; ++r)
        if (rowOf(screen, r).find(marker) != std::string::npos) return true;
    return false;
}

std::string readable(const std::string& key) {
    if (key.empty()) return "(none)";
    // An extended key is a zero byte and a code: zero and 'H' read as "<72>". This test must
    // precede the ones on key[0], which would see only the zero.
    if (key.size() == 2 && key[0] == '\0') return "<" + std::to_string(static_cast<unsigned char>(key[1])) + ">";
    const auto ch = static_cast<unsigned char>(key[0]);
    if (ch == '\r') return "<Enter>";
    if (ch == '\b') return "<BS>";
    if (ch == 0x1b) return "<Esc>";
    if (ch < 0x20 || ch >= 0x7f) return "<#" + std::to_string(ch) + ">";
    return key;
}

}  // namespace

// markers_ is declared before menuDigits_ and so is filled first; its size can therefore be read
// here, giving one digit set per marker.
StormBackend::StormBackend(std::uint64_t seed, long keyCount, std::vector<std::string> menuMarkers)
    : random_(seed), keysLeft_(keyCount), markers_(std::move(menuMarkers)), menuDigits_(markers_.size()) {}

std::string StormBackend::singleKey() {
    using namespace screenkit;
    static constexpr std::string_view Letters = "YNACDEPSQRTBFXyncdeps";
    static constexpr std::string_view Marks = ".-, $\"+";
    static constexpr std::string_view Fragments = "[O~;1";
    auto pick = [this](int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); };
    auto oneOf = [&pick](std::string_view from) {
        return std::string(1, from[static_cast<std::size_t>(pick(static_cast<int>(from.size())))]);
    };
    // The limits below rise, so the gap between two of them is a share in percent: Enter, from 46
    // to 59, comes 14 times in 100.
    const int roll = pick(100);
    // A digit; 0 seldom, as it ends the program from the main menu.
    if (roll < 30) return std::string(1, static_cast<char>(pick(30) == 0 ? '0' : '1' + pick(9)));
    if (roll < 44) return oneOf(Letters);
    if (roll < 46) return std::string(1, static_cast<char>('A' + pick(26)));
    if (roll < 60) return keys::Enter;
    if (roll < 65) return keys::Backspace;
    if (roll < 73) {
        const std::string* arrows[] = {&keys::Up, &keys::Down, &keys::Left, &keys::Right};
        return *arrows[pick(4)];
    }
    if (roll < 77) {
        const std::string* moves[] = {&keys::Home, &keys::End, &keys::PageUp, &keys::PageDown, &keys::Insert,
                                      &keys::Delete};
        return *moves[pick(6)];
    }
    if (roll < 82) return keys::function(1 + pick(10));
    if (roll < 86) return keys::Escape;
    if (roll < 92) return oneOf(Marks);
    // Stray pieces of escape sequences, keys the programs do not know, control and
    // high characters.
    switch (pick(4)) {
        case 0: return oneOf(Fragments);
        case 1: return keys::extended(pick(2) == 0 ? 0 : pick(256));
        // Codes 1 to 31, so Enter, Backspace and Escape can turn up here too.
        case 2: return std::string(1, static_cast<char>(1 + pick(31)));
        default: return std::string(1, static_cast<char>(128 + pick(128)));
    }
}

// Mostly single keys, but also what a user types in one go: a name or a number and
// Enter, a menu digit, an answer letter. Without these the stream would seldom get past
// the first prompt of a screen.
std::string StormBackend::nextKey() {
    // A phrase under way is typed to its end before anything new is rolled, one key per call, so
    // no other key lands inside a name or number.
    if (!phrase_.empty()) {
        std::string key = std::move(phrase_.front());
        phrase_.pop_front();
        return key;
    }
    auto pick = [this](int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); };
    const int roll = pick(100);
    if (roll < 12) {
        // A letter the screen offers, as in "A)dd" or "Y)es".
        std::string offered;
        for (int r = 1; r <= screenkit::ScreenRows; ++r)
            for (int c = 1; c < screenkit::ScreenColumns; ++c) {
                // The column loop stops one short because the cell to the right is read as well. A
                // letter offered twice is listed twice and so is twice as likely.
                const auto ch = latest_.at(r, c).ch;
                if (latest_.at(r, c + 1).ch == ')' && ch >= 'A' && ch <= 'Z') offered.push_back(static_cast<char>(ch));
            }
        // When the screen offers no letter, the roll is still below 40 and the next line types a
        // single key instead.
        if (!offered.empty()) return std::string(1, offered[static_cast<std::size_t>(pick(static_cast<int>(offered.size())))]);
    }
    if (roll < 40) return singleKey();
    // A menu choice; 0, which ends the program from the main menu, comes as a single key.
    if (roll < 60) return std::string(1, static_cast<char>('1' + pick(9)));
    if (roll < 70) {
        static constexpr std::string_view Answers = "ACDYNSPBFaycn";
        return std::string(1, Answers[static_cast<std::size_t>(pick(static_cast<int>(Answers.size())))]);
    }
    if (roll < 77) return screenkit::keys::Enter;
    if (roll < 88) {
        // A name: letters, digits and blanks, now and then a mistake put right.
        static constexpr std::string_view NameChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefz0123456789  &.-";
        const int length = 1 + pick(14);
        for (int i = 0; i < length; ++i) {
            // One to fourteen characters, each with a chance of one in twelve of a Backspace
            // straight after it.
            phrase_.emplace_back(1, NameChars[static_cast<std::size_t>(pick(static_cast<int>(NameChars.size())))]);
            if (pick(12) == 0) phrase_.push_back(screenkit::keys::Backspace);
        }
    } else {
        // A number: a sign now and then, whole digits, perhaps a fraction.
        if (pick(8) == 0) phrase_.emplace_back("-");
        const int whole = 1 + pick(6);
        // The first digit is never 0. With whole at 3 and a fraction of 1 the queue may hold 4, 0,
        // 7, a point, 5 and then Enter.
        phrase_.emplace_back(1, static_cast<char>('1' + pick(9)));
        for (int i = 1; i < whole; ++i) phrase_.emplace_back(1, static_cast<char>('0' + pick(10)));
        if (pick(3) == 0) {
            phrase_.emplace_back(".");
            const int fraction = 1 + pick(3);
            for (int i = 0; i < fraction; ++i) phrase_.emplace_back(1, static_cast<char>('0' + pick(10)));
        }
    }
    phrase_.push_back(screenkit::keys::Enter);
    // Goes only one call deep: the queue now holds at least Enter, so the call returns its front
    // key.
    return nextKey();
}

std::string StormBackend::readKey(int) {
    // Reset even when no key is handed out, since a program that polls for keys is not hung.
    framesSinceKey_ = 0;
    // Runs before the test for the end of the stream, so the state left by the last key is checked
    // too.
    if (check) {
        const std::string wrong = check();
        if (!wrong.empty()) fail(wrong);
    }
    // Now and then no key has come yet, as at a real keyboard.
    if (emptyReadsInRow_ < 3 && random_() % 20 == 0) {
        ++emptyReadsInRow_;
        return {};
    }
    emptyReadsInRow_ = 0;
    // Passes up through the program under test to whoever started it. It is not a std::exception,
    // so handlers for those do not stop it.
    if (keysLeft_ <= 0) throw StormKeysUsedUp{};
    --keysLeft_;
    ++keysTyped_;
    std::string key = nextKey();
    // Judged by the last frame presented before this key, the one a user would be answering. A
    // digit counts for every marker on that frame.
    if (key.size() == 1 && key[0] >= '0' && key[0] <= '9')
        for (std::size_t m = 0; m < markers_.size(); ++m)
            if (shows(latest_, markers_[m])) menuDigits_[m].insert(key[0]);
    if (recent_.size() == 40) recent_.erase(recent_.begin());
    recent_.push_back(key);
    return key;
}

void StormBackend::present(const screenkit::Screen& screen, int cursorRow, int cursorColumn, bool) {
    // Frames and pauses share this count, which only readKey resets; call 20001 without a key read
    // fails.
    if (++framesSinceKey_ > MaxFramesPerKey) fail("frames keep coming without a key being read: a hang");
    for (int r = 1; r <= screenkit::ScreenRows; ++r)
        for (int c = 1; c <= screenkit::ScreenColumns; ++c) {
            const screenkit::Cell& cell = screen.at(r, c);
            if (cell.fg > 15 || cell.bg > 7) {
                std::ostringstream out;
                out << "cell " << r << "," << c << " has colours " << int{cell.fg} << " on " << int{cell.bg};
                fail(out.str());
            }
        }
    // One past the last row or column is accepted, so column 81 passes on an 80-column screen and
    // 82 fails.
    if (cursorRow < 1 || cursorRow > screenkit::ScreenRows + 1 || cursorColumn < 1 ||
        cursorColumn > screenkit::ScreenColumns + 1)
        fail("cursor at " + std::to_string(cursorRow) + "," + std::to_string(cursorColumn));
    // Kept only once the checks have passed, so after a bad cell or cursor the failure text shows
    // the frame before the bad one.
    latest_ = screen;
}

void StormBackend::printerWrite(std::string_view) {
    // One write in fifty fails, as a printer running out of paper would.
    if (random_() % 50 == 0) {
        ++printerFailures_;
        throw screenkit::PrinterFailure{};
    }
}

// Returns at once, so a storm loses no time to pauses, yet counts the call so that a loop of
// nothing but pauses is caught.
void StormBackend::pause(int) {
    if (++framesSinceKey_ > MaxFramesPerKey) fail("pauses keep coming without a key being read: a hang");
}

std::string StormBackend::recentKeys() const {
    std::string text;
    for (const std::string& key : recent_) text += readable(key) + " ";
    return text;
}

std::string StormBackend::lastFrame() const {
    std::string screen;
    for (int r = 1; r <= screenkit::ScreenRows; ++r) screen += screenkit::cp437ToUtf8(rowOf(latest_, r)) + "\n";
    return screen;
}

void StormBackend::fail(const std::string& what) const {
    throw StormFailure(what + "\nafter key " + std::to_string(keysTyped_) + "; the last keys: " + recentKeys() +
                       "\nthe last frame:\n" + lastFrame());
}

StormPlan stormPlan(std::vector<std::uint64_t> defaultSeeds, long totalKeys) {
    long keys = totalKeys;
    if (const char* text = std::getenv("NESTEGG_STORM_KEYS")) keys = std::atol(text);
    // A replayed seed gets the full key count, not a share of it.
    if (const char* text = std::getenv("NESTEGG_STORM_SEED")) return {{std::strtoull(text, nullptr, 10)}, keys};
    const auto count = static_cast<long>(defaultSeeds.size());
    // Rounded up so that the seeds together type at least the total: 1000 keys over 3 seeds give
    // 1002 / 3 = 334 each. There must be at least one default seed, as their count divides.
    return {std::move(defaultSeeds), (keys + count - 1) / count};
}

}  // namespace testing_support
