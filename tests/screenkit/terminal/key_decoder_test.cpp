/*
 * Feeds raw terminal bytes to a KeyDecoder and compares the keys it gives with lists written out
 * by hand. Time passes in the decoder when a test calls elapse, so waits, cuts and late bytes are
 * played through without sleeping. Keys come out through drain as strings of one or two bytes, and
 * failures print them through show as numbers. The tests begin with whole sequences fed at once,
 * then split the same kind of bytes at chosen and random places, and end with what the time-out,
 * mouse reports and pastes change.
 */
#include "screenkit/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <random>

#include <string>
#include <vector>

#include "screenkit/console/console.h"

namespace {

using screenkit::KeyDecoder;
namespace keys = screenkit::keys;

// The one key that stands for whatever the decoder refuses: an unknown sequence, a broken
// character or a key with Alt. Tests expect it exactly once per refused item, so a doubled or
// missing refusal fails as surely as a wrong key.
const std::string Unknown = keys::extended(KeyDecoder::UnknownScanCode);

// Takes the decoder by reference and removes what it returns, so a test can drain, feed more to
// the same decoder and drain again, seeing just the newer keys. Bytes still waiting for the rest
// of a sequence give nothing here until they are completed or timed out.
std::vector<std::string> drain(KeyDecoder& decoder) {
    std::vector<std::string> out;
    while (decoder.hasKey()) out.push_back(decoder.takeKey());
    return out;
}

// Feeds the bytes at once, then lets the Escape timeout pass.
std::vector<std::string> decode(const std::string& bytes) {
    // A new decoder for each call: a carriage return or half a sequence at the end of one case
    // must not change how the next one begins.
    KeyDecoder decoder;
    decoder.feed(bytes);
    // The full time-out settles whatever is still open at the end. Without it a lone "\x1b" would
    // give no key, and neither would the unfinished "\xe2\x82" that closes the broken UTF-8 case.
    decoder.elapse(KeyDecoder::EscapeTimeoutMs);
    return drain(decoder);
}

// Turns keys into decimal byte values, since many hold character 0 or control codes that would not
// print. The up arrow, character 0 and scan code 72, comes out as "[0 72 ]".
std::string show(const std::vector<std::string>& keys) {
    std::string text;
    for (const std::string& key : keys) {
        text += '[';
        // Read as unsigned char so that a byte such as 0xb0 shows as 176, not as a negative number
        // where char is signed.
        for (unsigned char ch : key) text += std::to_string(ch) + ' ';
        text += ']';
    }
    return text;
}

// One row of a decoding table, used by the tests that feed whole streams through decode.
struct Case {
    const char* name;
    // A std::string rather than a pointer, so that it can hold character 0. A plain literal would
    // stop at that byte, which is why the NUL row gives its length.
    std::string bytes;
    std::vector<std::string> keys;
};

// Modifiers are dropped, so Delete with and without one is the same key. A position report such as
// "\x1b[12;5R" gives no key, yet "\x1b[1;2R" has the same shape and must be F3: any change to the
// handling of a final R has to keep both rows passing.
TEST(KeyDecoder, DecodesWhatTerminalsSend) {
    // Some literals are cut after a hex escape because C++ takes every hex digit that follows into
    // it: "\x80" "b" in one piece would be read as \x80b. In the broken UTF-8 row the lead byte
    // \xc3 is refused and the "a" after it still typed, while \xc0 and \xaf are refused one by
    // one, hence two Unknown in a row.
    const std::vector<Case> cases = {
        // Cursor keys: xterm normal and application mode, modifiers, rxvt shifted forms.
        {"CSI arrows", "\x1b[A\x1b[B\x1b[D\x1b[C", {keys::Up, keys::Down, keys::Left, keys::Right}},
        {"SS3 arrows", "\x1bOA\x1bOB\x1bOD\x1bOC", {keys::Up, keys::Down, keys::Left, keys::Right}},
        {"modified arrows", "\x1b[1;5A\x1b[1;2B\x1b[1;3D\x1bO5C", {keys::Up, keys::Down, keys::Left, keys::Right}},
        {"rxvt shifted arrows", "\x1b[a\x1bOb", {keys::Up, keys::Down}},
        // Home and End in every form: CSI H/F, CSI 1~/4~ (Linux console, screen), CSI 7~/8~ (rxvt), SS3 H/F.
        {"home end", "\x1b[H\x1b[F\x1b[1~\x1b[4~\x1b[7~\x1b[8~\x1bOH\x1bOF\x1b[1;5H",
         {keys::Home, keys::End, keys::Home, keys::End, keys::Home, keys::End, keys::Home, keys::End, keys::Home}},
        {"editing keys", "\x1b[5~\x1b[6~\x1b[2~\x1b[3~\x1b[3;5~\x1b[5$\x1b[6^",
         {keys::PageUp, keys::PageDown, keys::Insert, keys::Delete, keys::Delete, keys::PageUp, keys::PageDown}},
        {"F1-F4 SS3 and modified", "\x1bOP\x1bOQ\x1bOR\x1bOS\x1b[1;2P",
         {keys::function(1), keys::function(2), keys::function(3), keys::function(4), keys::function(1)}},
        {"F1-F10 CSI tilde", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
         {keys::function(1), keys::function(2), keys::function(3), keys::function(4), keys::function(5),
          keys::function(6), keys::function(7), keys::function(8), keys::function(9), keys::function(10)}},
        {"Linux console F1-F5", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
         {keys::function(1), keys::function(2), keys::function(3), keys::function(4), keys::function(5)}},
        {"scan codes", "\x1b[A\x1b[B\x1b[D\x1b[C\x1b[H\x1b[F\x1b[5~\x1b[6~\x1b[2~\x1b[3~\x1bOP\x1b[21~",
         {keys::extended(72), keys::extended(80), keys::extended(75), keys::extended(77), keys::extended(71),
          keys::extended(79), keys::extended(73), keys::extended(81), keys::extended(82), keys::extended(83),
          keys::extended(59), keys::extended(68)}},
        {"keypad in application mode", "\x1bOq\x1bOy\x1bOM\x1bOn", {"1", "9", keys::Enter, "."}},
        // Unknown sequences are swallowed whole and refused as one unknown extended key.
        {"unknown sequences", "a\x1b[23~b\x1b[99~c\x1b[Zd\x1b[>0;3;4Me\x1b[[Zf\x1bOzg",
         {"a", Unknown, "b", Unknown, "c", Unknown, "d", Unknown, "e", Unknown, "f", Unknown, "g"}},
        {"Alt with a key", "\x1b" "x1", {Unknown, "1"}},
        {"overlong sequence", "\x1b[" + std::string(40, '1') + "~2", {Unknown, "2"}},
        // A byte that cannot go on a sequence ends it refused, and is a key of its own.
        {"Linux console form cut by a digit", "\x1b[[5\x1b[[\r", {Unknown, "5", Unknown, keys::Enter}},
        {"mouse report cut by a control byte", "\x1b[M !\r\x1b[M\x1b[A", {Unknown, keys::Enter, Unknown, keys::Up}},
        // Plain keys.
        {"lone Escape", "\x1b", {keys::Escape}},
        {"Escape Escape", "\x1b\x1b", {keys::Escape, keys::Escape}},
        {"Alt with Enter", "\x1b\r", {Unknown}},
        {"Alt with Enter as line feed", "\x1b\n", {Unknown}},
        // rxvt's Alt with an arrow or a keypad key: one refused key, never an Escape and a move.
        {"rxvt Alt with arrows", "\x1b\x1b[A\x1b\x1bOD\x1b\x1b[5~", {Unknown, Unknown, Unknown}},
        {"Escape then a letter", "\x1b\x1bx", {keys::Escape, Unknown}},
        {"cursor position reports", "\x1b[12;5R\x1b[25;80Ra", {"a"}},
        {"F3, with and without a modifier", "\x1b[R\x1b[1;2R", {keys::function(3), keys::function(3)}},
        {"bracketed paste", "\x1b[200~3\x1b[201~", {keys::PasteStart, "3", keys::PasteEnd}},
        {"Enter forms", "\r\n\r\n\n", {keys::Enter, keys::Enter, keys::Enter}},
        {"CR LF in a line", "a\r\nb\rc\r\r", {"a", keys::Enter, "b", keys::Enter, "c", keys::Enter, keys::Enter}},
        {"Backspace forms", std::string("\x08\x7f", 2), {keys::Backspace, keys::Backspace}},
        {"control keys are keys", std::string("\x03\x0c\x1a\x09", 4), {"\x03", "\x0c", "\x1a", "\t"}},
        {"NUL", std::string("\0", 1), {Unknown}},
        {"digits and letters", "0 9Yz~", {"0", " ", "9", "Y", "z", "~"}},
        // UTF-8: what code page 437 holds becomes its byte, the rest is refused.
        {"accented letters", "\xc3\xa9\xc3\x87\xc3\xbc\xc2\xa3", {"\x82", "\x80", "\x81", "\x9c"}},
        {"box and shade", "\xe2\x96\x91\xe2\x94\x82", {"\xb0", "\xb3"}},
        {"not in the code page", "\xe2\x82\xac" "a\xf0\x9f\x98\x80" "b\xc5\x93", {Unknown, "a", Unknown, "b", Unknown}},
        {"broken UTF-8", "\xc3" "a\x80" "b\xc0\xaf" "c\xe2\x82", {Unknown, "a", Unknown, "b", Unknown, Unknown, "c", Unknown}},
        {"overlong UTF-8 slash", "\xe0\x80\xaf", {Unknown}},
    };
    for (const Case& c : cases) {
        // Compared with EXPECT, not ASSERT, so one failing row does not hide the rows after it.
        const std::vector<std::string> got = decode(c.bytes);
        EXPECT_EQ(got, c.keys) << c.name << ": got " << show(got) << " expected " << show(c.keys);
    }
}

TEST(KeyDecoder, JoinsSequencesThatArriveInPieces) {
    // Every split point of a sequence, with time passing below the timeout, gives one key.
    const std::vector<std::pair<std::string, std::string>> sequences = {
        {"\x1b[A", keys::Up}, {"\x1b[1;5B", keys::Down}, {"\x1b[21~", keys::function(10)},
        {"\x1b[[E", keys::function(5)}, {"\x1bOP", keys::function(1)}, {"\xe2\x96\x91", "\xb0"}};
    for (const auto& [bytes, key] : sequences) {
        // From 1 to one less than the length, so neither piece is empty: "\x1b[A" is cut after the
        // Escape and again after the bracket.
        for (std::size_t split = 1; split < bytes.size(); ++split) {
            KeyDecoder decoder;
            decoder.feed(bytes.substr(0, split));
            // One millisecond short of the limit, the longest wait that must still leave the
            // sequence open.
            decoder.elapse(KeyDecoder::EscapeTimeoutMs - 1);
            EXPECT_FALSE(decoder.hasKey()) << "nothing leaks from a half sequence";
            decoder.feed(bytes.substr(split));
            // The key is complete by now. This wait is there to bring out leftovers, which would
            // show as an extra key in the comparison.
            decoder.elapse(KeyDecoder::EscapeTimeoutMs);
            EXPECT_EQ(drain(decoder), std::vector<std::string>{key}) << "split " << split << " of " << show({bytes});
        }
    }
    // Byte by byte, each piece well within the timeout of the one before.
    KeyDecoder decoder;
    // By the time the final A arrives, five waits of half a time-out have passed, far more than
    // one whole. The key is joined only if each new byte starts the wait afresh.
    for (char ch : std::string("\x1b[1;5A")) {
        decoder.feed(std::string(1, ch));
        decoder.elapse(KeyDecoder::EscapeTimeoutMs / 2);
    }
    EXPECT_EQ(drain(decoder), std::vector<std::string>{keys::Up});
}

TEST(KeyDecoder, AnyStreamCutAnywhereGivesTheSameKeys) {
    // Each piece is complete in itself and gives exactly one key, and none is a lone Escape or a
    // bare line feed, which could merge with a neighbour. A piece added here must keep to that, or
    // the expected list no longer follows from simply joining pieces.
    const std::vector<std::pair<std::string, std::string>> pieces = {
        {"\x1b[A", keys::Up},        {"\x1b[6~", keys::PageDown}, {"\x1bOH", keys::Home},
        {"\x1b[[B", keys::function(2)}, {"\x1b[1;5C", keys::Right}, {"\x1b[99~", Unknown},
        {"\xc3\xa9", "\x82"},        {"7", "7"},                  {"\r\n", keys::Enter},
        {"\x7f", keys::Backspace},    {"\xe2\x82\xac", Unknown}};
    // A fixed seed, with plain remainders instead of a library distribution, gives the same
    // streams on every run and every standard library, so a failure can be repeated.
    std::mt19937 random(20261220);
    for (int round = 0; round < 500; ++round) {
        std::string stream;
        std::vector<std::string> expected;
        for (int i = 0; i < 12; ++i) {
            const auto& [bytes, key] = pieces[random() % pieces.size()];
            stream += bytes;
            expected.push_back(key);
        }
        KeyDecoder decoder;
        for (std::size_t at = 0; at < stream.size();) {
            // One to four bytes, so a cut can fall inside a sequence or a piece can span two of
            // them. At the end of the stream substr shortens the last piece by itself, and the
            // loop stops once the position has passed the end.
            const std::size_t length = 1 + random() % 4;
            decoder.feed(stream.substr(at, length));
            // The remainder is at most one below the time-out, so no wait here can cut a sequence
            // that is still open.
            decoder.elapse(static_cast<int>(random() % KeyDecoder::EscapeTimeoutMs));
            at += length;
        }
        decoder.elapse(KeyDecoder::EscapeTimeoutMs);
        ASSERT_EQ(drain(decoder), expected) << show({stream});
    }
    // Garbage never gives anything but one character or character 0 and a scan code.
    for (int round = 0; round < 200; ++round) {
        KeyDecoder decoder;
        for (int i = 0; i < 64; ++i) {
            // Built from a count and a character so that a zero byte is really fed.
            decoder.feed(std::string(1, static_cast<char>(random() % 256)));
            // About one byte in eight is followed by a full time-out, so garbage also meets the
            // state left behind by a cut sequence.
            if (random() % 8 == 0) decoder.elapse(KeyDecoder::EscapeTimeoutMs);
        }
        decoder.elapse(KeyDecoder::EscapeTimeoutMs);
        for (const std::string& key : drain(decoder)) {
            // Reads as two cases: a key of one byte must not be character 0, and any other must be
            // two bytes beginning with it. An empty key or one of three bytes fails.
            ASSERT_TRUE(key.size() == 1 ? key[0] != '\0' : key.size() == 2 && key[0] == '\0') << show({key});
        }
        EXPECT_EQ(decoder.msUntilDecided(), -1);
    }
}

// The wait counts down over several calls of elapse and ends when the sum reaches the limit, not
// after it. A result of -1 means that nothing is waiting for time to pass.
TEST(KeyDecoder, DecidesALoneEscapeAfterTheTimeout) {
    KeyDecoder decoder;
    EXPECT_EQ(decoder.msUntilDecided(), -1);
    decoder.feed("\x1b");
    EXPECT_EQ(decoder.msUntilDecided(), KeyDecoder::EscapeTimeoutMs);
    decoder.elapse(10);
    EXPECT_FALSE(decoder.hasKey());
    EXPECT_EQ(decoder.msUntilDecided(), KeyDecoder::EscapeTimeoutMs - 10);
    decoder.elapse(KeyDecoder::EscapeTimeoutMs - 10);
    EXPECT_EQ(drain(decoder), std::vector<std::string>{keys::Escape});
    EXPECT_EQ(decoder.msUntilDecided(), -1);

    // "[A" arriving after the Escape was decided are two ordinary keys.
    decoder.feed("[A");
    // The Escape was taken by the drain before, so these two keys are all that is left.
    EXPECT_EQ(drain(decoder), (std::vector<std::string>{"[", "A"}));

    // A sequence cut short is swallowed, not leaked as "[" and "1".
    decoder.feed("\x1b[1");
    decoder.elapse(KeyDecoder::EscapeTimeoutMs);
    // The late "x" is kept as a key, while "5~" after the same cut "\x1b[1" is swallowed in the
    // test of late rests further down. The two together fix which late bytes count as the rest of
    // a sequence.
    decoder.feed("x");
    EXPECT_EQ(drain(decoder), (std::vector<std::string>{Unknown, "x"}));
}

// The decoder has to remember the carriage return across calls of feed, as the two bytes may come
// in separate reads, but must forget it once the time-out has passed.
TEST(KeyDecoder, LineFeedAfterCarriageReturnJoinsOnlyWhenItFollowsAtOnce) {
    KeyDecoder decoder;
    decoder.feed("\r");
    decoder.feed("\n");
    EXPECT_EQ(drain(decoder), std::vector<std::string>{keys::Enter});
    decoder.feed("\r");
    decoder.elapse(KeyDecoder::EscapeTimeoutMs);
    decoder.feed("\n");
    EXPECT_EQ(drain(decoder), (std::vector<std::string>{keys::Enter, keys::Enter}));
}

// Each of these is one refused key at most: it never types letters or digits.
TEST(KeyDecoder, SequencesCutByTheTimeOutSwallowTheirLateRest) {
    // Each row is a sequence cut in two: by a missing number, a missing final letter, missing
    // mouse bytes, half a UTF-8 character, or a run of digits past the length the decoder accepts.
    const struct {
        std::string before;
        std::string after;  // arriving after the time-out
    } cases[] = {
        {"\x1b[1", "5~"},      {"\x1b[", "1;5A"},    {"\x1b[2", "1~"},  {"\x1bO", "P"},   {"\x1bO", "5A"},
        {"\x1b[[", "A"},       {"\x1b[<0;1", "0;5M"}, {"\x1b[M", " !!"}, {"\x9b" "1", "5~"}, {"\xe2\x96", "\x91"},
        {"\x1b[" + std::string(40, '1'), "11~"},
    };
    for (const auto& c : cases) {
        KeyDecoder decoder;
        decoder.feed(c.before);
        // Must be no shorter than EscapeTimeoutMs. Were that constant raised above 60, the
        // sequences would still be open here and the check below would fail.
        decoder.elapse(60);
        EXPECT_EQ(decoder.msUntilDecided(), -1) << show({c.before}) << ": no time-out runs for the rest";
        decoder.feed(c.after);
        decoder.feed("7\r");  // what the user types next is typed
        // For "\x1b[1" and "5~": the time-out gives Unknown, the late 5 and ~ vanish, and 7 and
        // Enter come through. Swallowing one byte too many would lose the 7, one too few would
        // type a stray character.
        EXPECT_EQ(drain(decoder), (std::vector<std::string>{Unknown, "7", keys::Enter}))
            << show({c.before}) << " then " << show({c.after});
    }
}

TEST(KeyDecoder, EightBitControlsAreTheirSevenBitForms) {
    // Entry i holds the character for byte 0x80 + i. The first 32 entries stay zero, so byte 0x85
    // has no character and is refused, while 0x9b and 0x8f still act as CSI and SS3.
    KeyDecoder::SingleByteCharset latin1{};
    for (std::size_t i = 0x20; i < latin1.size(); ++i) latin1[i] = static_cast<char32_t>(0x80 + i);
    const std::vector<Case> cases = {
        {"raw CSI", "\x9b" "A" "\x9b" "5~" "\x9b" "1;5C", {keys::Up, keys::PageUp, keys::Right}},
        {"raw SS3", "\x8f" "P" "\x8f" "B", {keys::function(1), keys::Down}},
        {"CSI and SS3 as UTF-8", "\xc2\x9b" "6~" "\xc2\x8f" "A" "\xc2\x9b" "[B",
         {keys::PageDown, keys::Up, keys::function(2)}},
        {"other C1 controls", "\xc2\x85" "\x90" "1", {Unknown, Unknown, "1"}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> got = decode(c.bytes);
        EXPECT_EQ(got, c.keys) << c.name << ": got " << show(got);
    }
    KeyDecoder decoder(latin1);
    // Byte 0xe9 finds U+00E9 in the table and leaves as 0x82, its code page 437 byte, the same
    // result as its UTF-8 form gives. No time passes before the drain, so each key must be decided
    // by its last byte alone.
    decoder.feed("\x9b" "A" "\x8f" "S" "\xe9" "\x85" "\xa3");
    EXPECT_EQ(drain(decoder), (std::vector<std::string>{keys::Up, keys::function(4), "\x82", Unknown, "\x9c"}));
}

TEST(KeyDecoder, MouseReportsAreSwallowedWholeAndSgrClicksAndTheWheelPassOn) {
    // SGR reports send the column before the row, but click takes the row first: "0;120;40"
    // becomes click(40, 120). Column 300 is expected as 255.
    const struct {
        std::string report;
        std::vector<std::string> keys;  // what it gives between the keys around it
    } reports[] = {
        // Reports in forms the programs do not ask for are nothing: no key to beep at.
        {"\x1b[M !!", {}},            // X10
        {"\x1b[M#\xc4\x80", {}},      // X10 at column 164, row 96: three bytes, whatever they are
        {"\x1b[M#\xff\xff", {}},      // the last column X10 can report
        {"\x1b[<0;120;40M", {keys::click(40, 120)}},  // SGR, left button pressed: column 120, row 40
        {"\x1b[<0;300;2M", {keys::click(2, 255)}},
        {"\x1b[<0;12;5m", {}},               // SGR, released
        {"\x1b[<35;7;3M", {}},               // SGR, moved
        {"\x1b[<2;7;3M", {}},                // SGR, right button
        {"\x1b[<65;7;3M", {keys::WheelDown}},
        {"\x1b[<64;7;3M", {keys::WheelUp}},
        {"\x1b[32;120;40M", {}},      // urxvt
        {"\x9b" "M ab", {}},          // X10 behind an 8-bit CSI
    };
    for (const auto& c : reports) {
        // The keys 1 and 2 stand on both sides of the report. Too little swallowed would type part
        // of it between them, too much would take the 2.
        std::vector<std::string> wanted = {"1"};
        wanted.insert(wanted.end(), c.keys.begin(), c.keys.end());
        wanted.push_back("2");
        // Also when it arrives in pieces.
        for (std::size_t split = 0; split < c.report.size(); ++split) {
            // A split at 0 sends the whole report together with the 2, and later splits cut it at
            // each inner byte, including among the three bytes that follow "\x1b[M".
            KeyDecoder decoder;
            decoder.feed("1" + c.report.substr(0, split));
            decoder.elapse(KeyDecoder::EscapeTimeoutMs / 2);
            decoder.feed(c.report.substr(split) + "2");
            decoder.elapse(KeyDecoder::EscapeTimeoutMs);
            EXPECT_EQ(drain(decoder), wanted) << show({c.report}) << " split " << split;
        }
    }
}

// Terminals send Backspace as 0x7f or as 0x08, and both must join the Escape before them.
// Otherwise the user would get an Escape and a deletion from one key press.
TEST(KeyDecoder, AltWithBackspaceIsOneKey) {
    EXPECT_EQ(decode("\x1b\x7f" "a"), (std::vector<std::string>{Unknown, "a"}));
    EXPECT_EQ(decode("\x1b\b" "a"), (std::vector<std::string>{Unknown, "a"}));
}

// A paste's end marker is waited for however it is split, and a paste that falls silent ends:
// either way the keys after it are keys again.
TEST(KeyDecoder, APasteEndsAtItsSplitEndMarkerOrAfterASecondOfSilence) {
    // Inside a paste, a cut that could still become the end marker waits for PasteSilenceMs, not
    // the short time-out: "\x1b" is held for 900 ms and still joins "[201~". "\x1b[1" cannot
    // become the marker, so it is refused after 60 ms and its late "5~" swallowed. When silence
    // ends the paste, half a marker disappears without an Unknown.
    const struct {
        const char* name;
        std::string before;
        int gapMs;
        std::string after;
        std::vector<std::string> keys;
    } cases[] = {
        {"end marker split 200 ms apart", "\x1b[200~12\x1b[2", 200, "01~\x1b", {keys::PasteStart, "1", "2", keys::PasteEnd, keys::Escape}},
        {"end marker split after its Escape", "\x1b[200~1\x1b", 900, "[201~0", {keys::PasteStart, "1", keys::PasteEnd, "0"}},
        {"no end marker", "\x1b[200~12", KeyDecoder::PasteSilenceMs, "\r", {keys::PasteStart, "1", "2", keys::PasteEnd, keys::Enter}},
        {"half an end marker, then silence", "\x1b[200~1\x1b[20", KeyDecoder::PasteSilenceMs, "0",
         {keys::PasteStart, "1", keys::PasteEnd, "0"}},
        {"another sequence inside a paste is still cut by the time-out", "\x1b[200~\x1b[1", 60, "5~\x1b[201~\r",
         {keys::PasteStart, Unknown, keys::PasteEnd, keys::Enter}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KeyDecoder decoder;
        decoder.feed(c.before);
        ASSERT_GE(decoder.msUntilDecided(), 0) << "a wait runs, so that the paste cannot last for ever";
        EXPECT_LE(decoder.msUntilDecided(), KeyDecoder::PasteSilenceMs);
        // Small steps add up to the gap or slightly more, never less: 200 ms is ten calls. Silence
        // must therefore be counted across calls and not judged by the length of a single one.
        for (int waited = 0; waited < c.gapMs; waited += 20) decoder.elapse(20);  // as the waits pass the time
        decoder.feed(c.after);
        // Settles the Escape that ends the first case. It comes out after the short time-out,
        // which shows that the paste is over and its longer wait no longer applies.
        decoder.elapse(KeyDecoder::EscapeTimeoutMs);
        const std::vector<std::string> got = drain(decoder);
        EXPECT_EQ(got, c.keys) << show(got);
        EXPECT_EQ(decoder.msUntilDecided(), -1) << "nothing left waiting";
    }
}

}  // namespace
