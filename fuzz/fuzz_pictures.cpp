// Pictures and the number conversions on arbitrary input. The first byte picks what
// the rest is: a text for textToNumber, or a picture and the values given to it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "screenkit/text/pictures.h"

namespace {

// Takes sizeof(T) bytes from the front of the input as a T; zero once the input runs out.
template <typename T>
T take(std::string_view& rest) {
    T value{};
    const std::size_t n = std::min(sizeof(T), rest.size());
    std::memcpy(&value, rest.data(), n);
    rest.remove_prefix(n);
    return value;
}

void checkNumberText(const std::string& text, std::size_t digits) {
    // Sign or blank, the digits, a point, an exponent letter, its sign and up to three digits.
    FUZZ_CHECK(!text.empty() && text.size() <= digits + 8);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const unsigned mode = data[0] % 3;
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);

    if (mode == 0) {
        const double value = screenkit::textToNumber(rest);
        (void)value;
        return 0;
    }
    if (mode == 1) {
        // Number to text and back: the text holds the value to its own precision.
        const auto f = take<float>(rest);
        const auto d = take<double>(rest);
        const auto i = take<std::int16_t>(rest);
        if (std::isfinite(f)) {
            const std::string text = screenkit::numberToText(f);
            checkNumberText(text, 7);
            const double back = screenkit::textToNumber(text);
            FUZZ_CHECK(std::fabs(back - static_cast<double>(f)) <= 1e-6 * std::fabs(static_cast<double>(f)) ||
                       std::fabs(f) < 1e-37f);
        }
        if (std::isfinite(d)) {
            const std::string text = screenkit::numberToText(d);
            checkNumberText(text, 16);
            const double back = screenkit::textToNumber(text);
            FUZZ_CHECK(std::fabs(back - d) <= 1e-15 * std::fabs(d) || std::fabs(d) < 1e-300 ||
                       !std::isfinite(back));
        }
        FUZZ_CHECK(screenkit::textToNumber(screenkit::numberToText(i)) == static_cast<double>(i));
        return 0;
    }

    // A picture up to the first zero byte, then values: a kind byte each, and its bytes.
    const std::size_t end = rest.find('\0');
    const std::string_view picture = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    std::vector<screenkit::PictureValue> values;
    while (!rest.empty() && values.size() < 16) {
        const auto kind = take<std::uint8_t>(rest);
        if (kind % 3 == 0) {
            values.emplace_back(take<float>(rest));
        } else if (kind % 3 == 1) {
            values.emplace_back(take<double>(rest));
        } else {
            const std::size_t n = std::min<std::size_t>(take<std::uint8_t>(rest) % 24, rest.size());
            values.emplace_back(std::string(rest.substr(0, n)));
            rest.remove_prefix(n);
        }
    }
    const std::string out = screenkit::formatPicture(picture, values);
    // Each value fills one field; a field is never wider than the picture, plus room for
    // the overflow mark and the exponent form of a value that does not fit.
    FUZZ_CHECK(out.size() <= (picture.size() + 32) * (values.size() + 1));
    return 0;
}
