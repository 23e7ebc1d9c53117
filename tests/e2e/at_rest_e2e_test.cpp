// A program waiting for a key sleeps until one comes: no time-outs, no polling. Each wake
// would be a context switch of its own, so their count must not grow while nobody types.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "program_on_pty.h"

namespace {

using namespace e2e;

long wakeUps(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(line.find(':') + 1));
    return -1;
}

TEST(EndToEndAtRest, MenuEntryFieldEnterPromptAndEditorMakeNoWakeUps) {
    // Each place in a program of its own, all of them watched through the same second.
    ProgramOnPty menu(FUNDBOOK_BINARY);
    ASSERT_TRUE(menu.pastTitle("FUND MANAGEMENT")) << menu.dump();

    ProgramOnPty prompt(FUNDBOOK_BINARY);
    ASSERT_TRUE(prompt.pastTitle("FUND MANAGEMENT")) << prompt.dump();
    prompt.send("7");  // no records to sort
    ASSERT_TRUE(prompt.waitForText(25, "Press <ENTER> to Continue")) << prompt.dump();

    ProgramOnPty editor(FUNDBOOK_BINARY);
    ASSERT_TRUE(editor.pastTitle("FUND MANAGEMENT")) << editor.dump();
    editor.send("5");
    ASSERT_TRUE(editor.waitForText(3, "NAME OF FUND")) << editor.dump();

    ProgramOnPty field(FINPLAN_BINARY);
    ASSERT_TRUE(field.pastTitle("FINANCIAL CALCULATIONS")) << field.dump();
    field.send("3");
    ASSERT_TRUE(field.waitForText(25, "Next sample screen")) << field.dump();
    field.send("\r");
    ASSERT_TRUE(field.waitForText(6, "?")) << field.dump();

    const struct {
        ProgramOnPty& program;
        const char* where;
    } places[] = {{menu, "main menu"}, {prompt, "Enter prompt"}, {editor, "record editor"}, {field, "entry field"}};
    std::vector<long> before;
    for (const auto& place : places) {
        // Done with the last key, however long the machine kept it from running.
        ASSERT_TRUE(place.program.settle()) << place.where << "\n" << place.program.dump();
        before.push_back(wakeUps(place.program.pid()));
        ASSERT_GE(before.back(), 0);
    }
    ::usleep(1000000);
    for (std::size_t i = 0; i < std::size(places); ++i)
        EXPECT_EQ(wakeUps(places[i].program.pid()), before[i]) << places[i].where;
}

}  // namespace
