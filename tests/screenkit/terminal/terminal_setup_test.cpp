// The terminal's character set as the locale in the environment gives it.
#include "screenkit/terminal/terminal_setup.h"

#include <array>
#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

// Sets the locale variables for one case and puts them back afterwards.
class LocaleEnvironment {
public:
    // All three variables are cleared before LC_ALL is set, so the given name alone decides and a
    // LANG from the machine running the test cannot leak into a case.
    explicit LocaleEnvironment(const char* lcAll) {
        for (std::size_t i = 0; i < Names.size(); ++i) {
            const char* value = std::getenv(Names[i]);
            // The value is copied because getenv's pointer may not outlive the unsetenv and setenv
            // calls that follow. An empty optional records "was not set", which differs from set
            // to an empty string.
            saved_[i] = value ? std::optional<std::string>(value) : std::nullopt;
            ::unsetenv(Names[i]);
        }
        ::setenv("LC_ALL", lcAll, 1);
    }
    // A variable that was unset before is removed again; otherwise the LC_ALL of the case would
    // stay behind.
    ~LocaleEnvironment() {
        for (std::size_t i = 0; i < Names.size(); ++i) {
            if (saved_[i]) ::setenv(Names[i], saved_[i]->c_str(), 1);
            else ::unsetenv(Names[i]);
        }
    }
    // A copy would put the variables back a second time, perhaps in the middle of another case.
    LocaleEnvironment(const LocaleEnvironment&) = delete;
    LocaleEnvironment& operator=(const LocaleEnvironment&) = delete;

private:
    static constexpr std::array<const char*, 3> Names = {"LC_ALL", "LC_CTYPE", "LANG"};
    std::array<std::optional<std::string>, 3> saved_;
};

TEST(TerminalSetUp, CharacterSetNames) {
    for (const char* name : {"UTF-8", "utf8", "UTF8", "utf-8"}) EXPECT_TRUE(screenkit::namesUtf8(name)) << name;
    for (const char* name : {"ANSI_X3.4-1968", "ISO-8859-1", "CP437", "", "UTF-16"})
        EXPECT_FALSE(screenkit::namesUtf8(name)) << name;
}

TEST(TerminalSetUp, TheLocaleSaysWhetherTheTerminalSpeaksUtf8) {
    // With a null name setlocale only asks. The answer is kept as a string, since a later
    // setlocale call may overwrite the buffer.
    const std::string processLocale = std::setlocale(LC_ALL, nullptr);
    const struct {
        const char* lcAll;
        bool utf8;
    } cases[] = {
        {"C", false},
        {"POSIX", false},
        {"C.UTF-8", true},
        {"xx_YY.UTF-8", true},        // not installed: its name still says
        {"xx_YY.utf8@euro", true},
        {"xx_YY.ISO-8859-1", false},
        {"xx_YY", false},
    };
    for (const auto& c : cases) {
        // Lives for one pass of the loop, so each case starts from the original environment.
        const LocaleEnvironment environment(c.lcAll);
        const screenkit::TerminalCharset charset = screenkit::localeCharset();
        EXPECT_EQ(charset.utf8, c.utf8) << c.lcAll;
        if (!c.utf8) {
            // ASCII only: no byte above 127 stands for a character, so each is refused.
            for (char32_t ch : charset.highBytes) EXPECT_EQ(ch, 0u) << c.lcAll;
        }
    }
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), processLocale) << "the program's own locale is left alone";
    EXPECT_TRUE(screenkit::TerminalSetUp::forPrograms().mouseReportsOff);
}

}  // namespace
