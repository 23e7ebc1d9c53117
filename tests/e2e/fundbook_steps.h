// Steps through fundbook's screens on a pseudo-terminal, and the files they leave,
// shared by the end-to-end tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>

#include "fundbook/calc/portfolio_file.h"
#include "program_on_pty.h"

namespace e2e {

// Removes a folder shared by several runs when the test ends.
struct Folder {
    std::filesystem::path path = ProgramOnPty::freshFolder();
    Folder() { std::filesystem::create_directories(path); }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
};

inline std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::set<std::string> namesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

inline bool waitForTextAnywhere(ProgramOnPty& program, const std::string& part) {
    return program.waitUntil([&] {
        for (int r = 1; r <= Rows; ++r)
            if (program.row(r).find(part) != std::string::npos) return true;
        return false;
    });
}

// A portfolio file of `records` purchases in one fund.
inline std::string portfolioFile(int records, const std::string& fundName) {
    auto portfolio = std::make_unique<fundbook::Portfolio>();
    portfolio->fundCount = 1;
    portfolio->fund(1) = {fundName, " 1"};
    portfolio->recordCount = static_cast<float>(records);
    for (int r = 1; r <= records; ++r) portfolio->record(r) = {1, 10, 100, 0, 0, 1000, "B", "92 02 02"};
    return fundbook::savePortfolio(*portfolio);
}

// The names of the funds a portfolio file holds; nothing when it does not load.
inline std::vector<std::string> fundNamesIn(const std::filesystem::path& file) {
    auto portfolio = std::make_unique<fundbook::Portfolio>();
    if (!fundbook::loadPortfolio(readBytes(file), *portfolio)) return {};
    std::vector<std::string> names;
    for (int f = 1; f <= portfolio->funds(); ++f) names.push_back(portfolio->fund(f).name);
    return names;
}

inline void passTitle(ProgramOnPty& program, const std::string& menuTitle) {
    ASSERT_TRUE(program.waitForText(3, "NEST EGG FINANCIAL SUITE")) << program.dump();
    program.send("\r");
    ASSERT_TRUE(program.waitForText(3, menuTitle)) << program.dump();
}

// finplan from its title to the net worth editor's asset list, holding one new category.
inline void startNetWorthWithCategory(ProgramOnPty& program, const std::string& category) {
    passTitle(program, "FINANCIAL CALCULATIONS");
    program.send("5");
    ASSERT_TRUE(program.waitForText(3, "NET WORTH STATEMENT")) << program.dump();
    program.send("2");
    ASSERT_TRUE(program.waitForText(2, "ASSET NAME/S IN FILE")) << program.dump();
    program.send("I");
    ASSERT_TRUE(program.waitForText(25, "Enter name of new Category")) << program.dump();
    program.send(category + "\r");
    ASSERT_TRUE(program.waitForText(5, category)) << program.dump();
}

// fundbook's main menu item 1 and a name; back at the menu.
inline void loadFromMainMenu(ProgramOnPty& program, const std::string& name) {
    program.send("1");
    ASSERT_TRUE(waitForTextAnywhere(program, "Type the name of data file")) << program.dump();
    program.send(name + "\r");
    ASSERT_TRUE(program.waitForText(3, "FUND MANAGEMENT")) << program.dump();
}

// fundbook's main menu item 6, answering yes to saving under the current name.
inline void answerYesToTheCurrentName(ProgramOnPty& program, const std::string& name) {
    program.send("6");
    ASSERT_TRUE(program.waitForText(15, "Save under current filename: " + name)) << program.dump();
    program.send("y");
}

// From the main menu: item 4, A)dd and a name; the fund list then shows the new fund.
inline void addFundFromMainMenu(ProgramOnPty& program, const std::string& name) {
    program.send("4");
    ASSERT_TRUE(program.waitForText(21, "A)dd")) << program.dump();
    program.send("A");
    ASSERT_TRUE(program.waitForText(23, "Type Name of New Fund")) << program.dump();
    program.send(name + "\r");
    ASSERT_TRUE(waitForTextAnywhere(program, "..." + name)) << program.dump();
}

// From the title: the main menu and a new fund, never saved.
inline void addFund(ProgramOnPty& program, const std::string& name) {
    passTitle(program, "FUND MANAGEMENT");
    addFundFromMainMenu(program, name);
}

}  // namespace e2e
