#include "screenkit/text/number_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace screenkit {

namespace {

__extension__ typedef unsigned __int128 Uint128;  // a GCC and clang type, which -Wpedantic would flag

template <typename Word, std::size_t Count>
constexpr std::array<Word, Count> powersOf(unsigned base) {
    std::array<Word, Count> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < Count; ++i) powers[i] = powers[i - 1] * base;
    return powers;
}

constexpr auto tens = powersOf<std::uint64_t, 20>(10);
constexpr auto wideTens = powersOf<Uint128, 39>(10);  // up to 10^38, below 2^128
constexpr int MaxWideFivePower = 55;                  // 5^55 is the largest power of five below 2^128
constexpr auto wideFives = powersOf<Uint128, MaxWideFivePower + 1>(5);
constexpr auto smallFives = powersOf<std::uint32_t, 14>(5);  // up to 5^13, below 2^32
constexpr auto smallTens = powersOf<std::uint32_t, 10>(10);  // up to 10^9

constexpr char digitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// floor(m x 2^e x 10^s), exactly, through a number of 32-bit limbs: for the values out of
// reach of 128 bits, below about 1e-39 and from 2^128 up. Floors taken one after another
// (a shift, then divisions) give the floor of the whole quotient.
std::uint64_t scaleWithLimbs(std::uint64_t m, int e, int s) {
    // Room for m x 5^340 (the smallest denormal) and m x 2^971 (the largest double).
    std::array<std::uint32_t, 40> limbs{};  // lowest first
    int size = 0;
    for (; m != 0; m >>= 32) limbs[static_cast<std::size_t>(size++)] = static_cast<std::uint32_t>(m);
    const auto multiply = [&](std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (int i = 0; i < size; ++i) {
            carry += std::uint64_t{limbs[static_cast<std::size_t>(i)]} * factor;
            limbs[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        if (carry != 0) limbs[static_cast<std::size_t>(size++)] = static_cast<std::uint32_t>(carry);
    };
    const auto divide = [&](std::uint32_t divisor) {
        std::uint64_t remainder = 0;
        for (int i = size - 1; i >= 0; --i) {
            const std::uint64_t current = (remainder << 32) | limbs[static_cast<std::size_t>(i)];
            limbs[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(current / divisor);
            remainder = current % divisor;
        }
        while (size > 0 && limbs[static_cast<std::size_t>(size - 1)] == 0) --size;
    };
    int twos = e;
    if (s > 0) {
        // 10^s = 5^s x 2^s
        for (int fives = s; fives > 0; fives -= 13) multiply(smallFives[static_cast<std::size_t>(std::min(fives, 13))]);
        twos += s;
    }
    const int words = std::abs(twos) / 32;
    const int bits = std::abs(twos) % 32;
    if (twos > 0) {
        multiply(std::uint32_t{1} << bits);
        std::copy_backward(limbs.begin(), limbs.begin() + size, limbs.begin() + size + words);
        std::fill(limbs.begin(), limbs.begin() + words, 0);
        size += words;
    } else if (twos < 0) {
        if (words >= size) return 0;
        std::copy(limbs.begin() + words, limbs.begin() + size, limbs.begin());
        size -= words;
        std::fill(limbs.begin() + size, limbs.begin() + size + words, 0);
        divide(std::uint32_t{1} << bits);
    }
    for (int tensLeft = -s; tensLeft > 0; tensLeft -= 9) divide(smallTens[static_cast<std::size_t>(std::min(tensLeft, 9))]);
    return (std::uint64_t{limbs[1]} << 32) | limbs[0];
}

// floor(m x 2^e x 10^s), exactly, for a result below 10^18 and m below 2^53.
std::uint64_t scaleExactly(std::uint64_t m, int e, int s) {
    if (s >= 0 && s <= MaxWideFivePower) {
        // m x 5^s x 2^(e + s), the product held in three 64-bit words.
        const Uint128 five = wideFives[static_cast<std::size_t>(s)];
        const Uint128 low = Uint128{m} * static_cast<std::uint64_t>(five);
        const Uint128 high = Uint128{m} * static_cast<std::uint64_t>(five >> 64);
        const Uint128 middle = (low >> 64) + static_cast<std::uint64_t>(high);
        const std::uint64_t words[4] = {static_cast<std::uint64_t>(low), static_cast<std::uint64_t>(middle),
                                        static_cast<std::uint64_t>(high >> 64) + static_cast<std::uint64_t>(middle >> 64),
                                        0};
        const int shift = e + s;
        // A product smaller than the result fits its lowest word.
        if (shift >= 0) return words[0] << shift;
        const int drop = -shift;
        if (drop >= 192) return 0;
        const int word = drop / 64;
        const int bit = drop % 64;
        if (bit == 0) return words[word];
        return (words[word] >> bit) | (words[word + 1] << (64 - bit));
    }
    // From 10^17 up the value is a whole number; below 2^128 it divides in 128 bits.
    if (s < 0 && -s < static_cast<int>(wideTens.size()) && e >= 0 && e + static_cast<int>(std::bit_width(m)) <= 128)
        return static_cast<std::uint64_t>((Uint128{m} << e) / wideTens[static_cast<std::size_t>(-s)]);
    return scaleWithLimbs(m, e, s);
}

// A positive finite value rounded half up to `significant` digits of its exact binary
// value: digits x 10^(exponent + 1 - significant), with exactly `significant` digits.
struct Significant {
    std::uint64_t digits = 0;
    int exponent = 0;  // the place of the first digit
};

Significant roundSignificant(double magnitude, int significant) {
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const int biased = static_cast<int>(bits >> 52);
    std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
    int e = -1074;
    if (biased != 0) {
        m |= std::uint64_t{1} << 52;
        e = biased - 1075;
    }
    const int zeros = std::countr_zero(m);
    m >>= zeros;
    e += zeros;
    // With 2^E at or below the value, the first digit's place is floor(E x log10 2) or one
    // more; the integer product gives that floor exactly for every E a double has.
    const int binaryExponent = e + static_cast<int>(std::bit_width(m)) - 1;
    int exponent = (binaryExponent * 78913) >> 18;
    // One digit beyond the significant ones decides half up; the floor drops the rest.
    std::uint64_t truncated = scaleExactly(m, e, significant - exponent);
    if (truncated >= tens[static_cast<std::size_t>(significant + 1)]) {
        truncated /= 10;
        ++exponent;
    }
    Significant rounded{truncated / 10 + (truncated % 10 >= 5 ? 1 : 0), exponent};
    if (rounded.digits == tens[static_cast<std::size_t>(significant)]) {
        rounded.digits /= 10;
        ++rounded.exponent;
    }
    return rounded;
}

// Writes the 8 digits of a value below 10^8, with leading zeros, in two independent halves.
void writeEightDigits(char* out, std::uint32_t value) {
    const std::uint32_t high = value / 10000;
    const std::uint32_t low = value % 10000;
    std::memcpy(out, digitPairs + 2 * (high / 100), 2);
    std::memcpy(out + 2, digitPairs + 2 * (high % 100), 2);
    std::memcpy(out + 4, digitPairs + 2 * (low / 100), 2);
    std::memcpy(out + 6, digitPairs + 2 * (low % 100), 2);
}

// |value| as 0.d1 d2 ... dn x 10^pointPos, without trailing zeros; zero has no digits.
struct Decimal {
    char digits[16];
    int count = 0;
    int pointPos = 0;
};

// For 7 or 16 significant digits.
Decimal decimal(double magnitude, int significant) {
    Decimal d;
    if (magnitude == 0) return d;
    const Significant rounded = roundSignificant(magnitude, significant);
    if (significant == 7) {
        // Eight digits with a 0 last, which goes with the trailing zeros.
        writeEightDigits(d.digits, static_cast<std::uint32_t>(rounded.digits * 10));
        d.count = 8;
    } else {
        writeEightDigits(d.digits, static_cast<std::uint32_t>(rounded.digits / 100000000));
        writeEightDigits(d.digits + 8, static_cast<std::uint32_t>(rounded.digits % 100000000));
        d.count = 16;
    }
    while (d.digits[d.count - 1] == '0') --d.count;  // the first digit is never 0
    d.pointPos = rounded.exponent + 1;
    return d;
}

// Keeps the digits down to `decimals` places, rounding half up on the digit after them.
void roundToDecimals(Decimal& d, int decimals) {
    if (d.count == 0) return;
    const int keep = d.pointPos + decimals;
    if (keep < 0) {
        d = {};
        return;
    }
    if (keep >= d.count) return;
    const bool up = d.digits[keep] >= '5';
    d.count = keep;
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9') --i;
        if (i >= 0) {
            ++d.digits[i];
            d.count = i + 1;  // the nines after it became zeros
        } else {
            d.digits[0] = '1';
            d.count = 1;
            ++d.pointPos;
        }
    }
    while (d.count > 0 && d.digits[d.count - 1] == '0') --d.count;
    if (d.count == 0) d.pointPos = 0;
}

// The digit at an index of the digits; places outside them are 0.
char digitAt(const Decimal& d, int index) { return index < 0 || index >= d.count ? '0' : d.digits[index]; }

// Writes d1[.d2...dn] letter sign exponent, the exponent in two digits or three from 100
// on: at most 22 characters. Returns the end.
char* writeExponentForm(char* out, const Decimal& d, char letter) {
    *out++ = d.digits[0];
    if (d.count > 1) {
        *out++ = '.';
        std::memcpy(out, d.digits + 1, static_cast<std::size_t>(d.count - 1));
        out += d.count - 1;
    }
    *out++ = letter;
    const int exponent = d.pointPos - 1;
    *out++ = exponent < 0 ? '-' : '+';
    int magnitude = std::abs(exponent);
    if (magnitude >= 100) {
        *out++ = static_cast<char>('0' + magnitude / 100);
        magnitude %= 100;
    }
    std::memcpy(out, digitPairs + 2 * magnitude, 2);
    return out + 2;
}

// Returns false for a finite value, which is left to the caller.
bool appendNonFinite(std::string& out, double value) {
    if (std::isnan(value)) out += "%NAN";
    else if (std::isinf(value)) out += value < 0 ? "%-INF" : "%INF";
    else return false;
    return true;
}

void appendNumber(std::string& out, double value, int significant, char letter, bool blankBeforePositive) {
    if (appendNonFinite(out, value)) return;
    // A sign, and at most 22 characters of the exponent form or 1 + significant of the plain one.
    char text[32];
    char* p = text;
    if (value < 0) *p++ = '-';
    else if (blankBeforePositive) *p++ = ' ';
    const Decimal d = decimal(std::fabs(value), significant);
    const int n = d.count;
    const int e = d.pointPos - n;  // |value| = d1...dn x 10^e
    if (n == 0) {
        *p++ = '0';
    } else if (std::abs(e) > significant || d.pointPos > significant) {
        p = writeExponentForm(p, d, letter);
    } else if (d.pointPos >= n) {
        std::memcpy(p, d.digits, static_cast<std::size_t>(n));
        std::memset(p + n, '0', static_cast<std::size_t>(e));
        p += d.pointPos;
    } else if (d.pointPos > 0) {
        std::memcpy(p, d.digits, static_cast<std::size_t>(d.pointPos));
        p[d.pointPos] = '.';
        std::memcpy(p + d.pointPos + 1, d.digits + d.pointPos, static_cast<std::size_t>(n - d.pointPos));
        p += n + 1;
    } else {
        *p++ = '.';
        std::memset(p, '0', static_cast<std::size_t>(-d.pointPos));
        p += -d.pointPos;
        std::memcpy(p, d.digits, static_cast<std::size_t>(n));
        p += n;
    }
    out.append(text, static_cast<std::size_t>(p - text));
}

}  // namespace

void appendNumberText(std::string& out, float value) { appendNumber(out, static_cast<double>(value), 7, 'E', true); }

void appendNumberText(std::string& out, double value) { appendNumber(out, value, 16, 'D', true); }

void appendFileNumber(std::string& out, float value) {
    if (value == 0) out += '0';  // also a negative zero
    else appendNumber(out, static_cast<double>(value), 7, 'E', false);
}

void appendPictureNumber(std::string& out, const PictureNumberField& field, double value, bool single) {
    if (appendNonFinite(out, value)) return;
    const bool negative = value < 0;
    const double magnitude = std::fabs(value);
    Decimal d = decimal(magnitude, 16);
    roundToDecimals(d, field.decimals);

    const int integerDigits = std::max(d.pointPos, 0);
    const int separators = field.commas && integerDigits > 3 ? (integerDigits - 1) / 3 : 0;
    int needed = (negative ? 1 : 0) + (field.dollar ? 1 : 0) + integerDigits + separators;
    // A 0 stands for an integer part of 0 when a position is free for it.
    const bool zero = integerDigits == 0 && needed < field.positions;
    if (zero) ++needed;
    if (needed - field.positions > 4) {
        // Far too wide: the exponent form, as numberToText writes it for the value's precision.
        char text[32];
        char* p = text;
        *p++ = '%';
        if (negative) *p++ = '-';
        p = writeExponentForm(p, decimal(magnitude, single ? 7 : 16), single ? 'E' : 'D');
        out.append(text, static_cast<std::size_t>(p - text));
        return;
    }
    const bool fits = needed <= field.positions;
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>((fits ? field.positions : 1 + needed) +
                                                (field.point ? 1 + field.decimals : 0)));
    char* p = out.data() + start;
    if (fits) {
        std::memset(p, ' ', static_cast<std::size_t>(field.positions - needed));
        p += field.positions - needed;
    } else {
        *p++ = '%';
    }
    if (negative) *p++ = '-';
    if (field.dollar) *p++ = '$';
    // The first group is 1 to 3 digits long; a comma comes before each later group.
    const int firstGroup = separators == 0 ? integerDigits : integerDigits - 3 * separators;
    for (int i = 0; i < integerDigits; ++i) {
        if (i >= firstGroup && (i - firstGroup) % 3 == 0) *p++ = ',';
        *p++ = digitAt(d, i);
    }
    if (zero) *p++ = '0';
    if (field.point) {
        *p++ = '.';
        for (int j = 0; j < field.decimals; ++j) *p++ = digitAt(d, d.pointPos + j);
    }
}

bool isPlainFigureText(std::string_view text, bool takesMinus) {
    if (takesMinus && text.starts_with('-')) text.remove_prefix(1);
    const auto digits = [](std::string_view part) {
        return !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos) return digits(text);
    return digits(text.substr(0, point)) && digits(text.substr(point + 1));
}

std::optional<float> exactFigureFromText(std::string_view text) {
    if (!isPlainFigureText(text, true)) return std::nullopt;
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string shortestFigure(float value) {
    // A fixed-point single has at most 39 integer digits and some 150 places.
    char text[200];
    const auto fixed = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    const std::string_view fewestCharacters(text, static_cast<std::size_t>(fixed.ptr - text));
    // With places, every digit of the fewest characters counts. A whole number holds as
    // many digits as its size needs, and fixed notation gives them exactly; of the texts of
    // that length, the one with the fewest significant digits, the rest zeros, is shortest
    // to read: 340282300000000000000000000000000000000, not 340282306073709652508363335590014353408.
    if (fewestCharacters.find('.') != std::string_view::npos) return std::string(fewestCharacters);
    for (int significant = 1; significant <= std::numeric_limits<float>::max_digits10; ++significant) {
        char scientific[32];
        const auto rounded = std::to_chars(scientific, scientific + sizeof scientific, value,
                                           std::chars_format::scientific, significant - 1);
        const std::string_view form(scientific, static_cast<std::size_t>(rounded.ptr - scientific));
        const std::size_t e = form.find('e');
        int exponent = 0;
        std::from_chars(form.data() + e + (form[e + 1] == '+' ? 2 : 1), form.data() + form.size(), exponent);
        if (exponent < significant - 1) continue;  // it would need places
        std::string candidate;
        for (char ch : form.substr(0, e))
            if (ch != '.') candidate.push_back(ch);
        candidate.append(static_cast<std::size_t>(exponent - (significant - 1)), '0');
        if (candidate.size() != fewestCharacters.size()) continue;  // rounded up into one digit more
        const std::optional<float> back = exactFigureFromText(candidate);
        if (back && std::bit_cast<std::uint32_t>(*back) == std::bit_cast<std::uint32_t>(value)) return candidate;
    }
    return std::string(fewestCharacters);
}

}  // namespace screenkit
