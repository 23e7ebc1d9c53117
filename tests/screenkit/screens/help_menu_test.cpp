/*
 * Runs the help menu, the document viewer, the folder search and the colour dialog against a
 * scripted console and checks what they leave behind. A test queues keys in the backend, calls the
 * screen function, then reads rows, colours, beeps and printer output; the keys must be queued
 * first, as nothing can type during the call. When the queue runs dry the next key read throws
 * ScriptExhausted, and tests use that to stop at a prompt with the screen still drawn. Session
 * joins one console to one ProgramState, so a test that needs a fresh screen makes a fresh
 * Session.
 */
#include "screenkit/screens/help_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <vector>

#include "support/program_dialects.h"
#include "support/scripted.h"
#include "support/temp_folder.h"

using testing_support::Program;
using screenkit::ProgramState;
using testing_support::Colors;
using testing_support::colorsAt;
using testing_support::ScriptedConsole;
using testing_support::trimRight;

namespace {

// These documents must stay too short for a pause: the menu test that opens them queues no key for
// one.
const std::filesystem::path FixtureDocuments = std::filesystem::path(NESTEGG_TEST_DATA) / "help_documents";

struct Session {
    explicit Session(Program program) : state(t.console, program) {
        state.helpFolders = {FixtureDocuments};
        state.useTextColors();
    }
    // Declared before state because members are built in order of declaration and state's
    // constructor takes t.console.
    ScriptedConsole t;
    ProgramState state;
};

std::string numberedLines(int count, const char* lineEnd = "\r\n") {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "Line " + std::to_string(i) + lineEnd;
    return text;
}

// ---- help menu ----

TEST(HelpMenu, FundbookScreen) {
    Session run(Program::Fundbook);
    // No key is queued, so the menu throws at its first key read, with the whole screen already
    // drawn.
    EXPECT_THROW(screenkit::helpMenu(run.state), screenkit::ScriptExhausted);
    for (int r = 1; r <= 12; ++r) EXPECT_EQ(trimRight(run.t.row(r)), "") << r;
    std::string rule = " ";
    // The rule's character takes several bytes in UTF-8, so it is appended as a string 77 times;
    // std::string(77, ch) could not build it. With the leading blank the rule ends in column 78.
    for (int i = 0; i < 77; ++i) rule += "─";
    EXPECT_EQ(trimRight(run.t.row(13)), rule);
    EXPECT_EQ(trimRight(run.t.row(15)), std::string(19, ' ') + "1 .. Simple Paths to a Big Fortune");
    EXPECT_EQ(trimRight(run.t.row(17)), std::string(19, ' ') + "2 .. How to use this program.");
    EXPECT_EQ(trimRight(run.t.row(19)), std::string(19, ' ') + "3 .. Change background and text Color.");
    EXPECT_EQ(run.t.text(25, 20, 43), " Type the number of your choice or <ENTER> ");
    EXPECT_EQ(colorsAt(run.t.console, 25, 20), (Colors{3, 4}));
    // The prompt's last cell: 43 characters from column 20 end in column 62, so the colours cover
    // its closing blank too.
    EXPECT_EQ(colorsAt(run.t.console, 25, 62), (Colors{3, 4}));
    EXPECT_EQ(run.t.backend.printerBytes, "");
}

TEST(HelpMenu, FinplanClearsAndDrawsItsShorterRule) {
    Session run(Program::Finplan);
    // Text put on row 1 beforehand shows that the menu clears the screen; on an empty screen the
    // check below would pass anyway.
    run.t.console.printLine("left over");
    EXPECT_THROW(screenkit::helpMenu(run.state), screenkit::ScriptExhausted);
    EXPECT_EQ(trimRight(run.t.row(1)), "");
    std::string rule(4, ' ');
    for (int i = 0; i < 68; ++i) rule += "─";
    EXPECT_EQ(trimRight(run.t.row(13)), rule);
}

TEST(HelpMenu, WrongKeysBeepAndEnterBeepsAndLeaves) {
    for (Program program : {Program::Fundbook, Program::Finplan}) {
        Session run(program);
        // Five keys and five beeps: 4, 0, x and the point are refused and the menu waits on; Enter
        // beeps as well but ends the menu.
        run.t.backend.type("40x.\r");
        screenkit::helpMenu(run.state);
        EXPECT_EQ(run.t.backend.beeps, 5);
        EXPECT_EQ(run.t.backend.keysLeft(), 0u);
    }
}

TEST(HelpMenu, OneAndTwoShowTheirDocumentsWhateverTheLetterCase) {
    struct {
        const char* key;
        std::string firstLine;
    } cases[] = {{"1", "Simple Paths to a Big Fortune"}, {"2", "How to use this program"}};
    for (const auto& c : cases) {
        Session run(Program::Fundbook);
        run.t.backend.type(c.key);
        run.t.backend.type("\r");  // no printout
        // The menu returns after the document without asking for another key; if it looped, the
        // script would run out and throw.
        screenkit::helpMenu(run.state);
        EXPECT_EQ(trimRight(run.t.row(1)), c.firstLine) << c.key;
        EXPECT_EQ(run.t.backend.beeps, 0);
    }
}

TEST(HelpMenu, ThreeOpensTheColourDialog) {
    Session run(Program::Finplan);
    // 3 opens the dialog, 1 is taken as the background at once, without Enter, and "4" with Enter
    // is the text colour.
    run.t.backend.type("314\r");
    screenkit::helpMenu(run.state);
    EXPECT_EQ(run.state.backgroundColor, 1);
    EXPECT_EQ(run.state.textColor, 4);
}

// ---- document viewer ----

class DocumentViewer : public testing_support::InTempFolder {
protected:
    void write(const std::string& name, const std::string& text) { writeBytes(folder() / name, text); }
    Session run{Program::Fundbook};
    void SetUp() override {
        // The override hides the base's SetUp, so it has to be called here. Session's constructor
        // has pointed the search at the fixture documents, and the next line turns it to this
        // test's own folder.
        InTempFolder::SetUp();
        run.state.helpFolders = {folder()};
    }
};

TEST_F(DocumentViewer, PausesEvery22LinesAndClearsTheWindow) {
    write("FORTUNE.TXD", numberedLines(50));
    run.t.backend.type("\r");  // no printout
    EXPECT_THROW(screenkit::viewDocument(run.state, "FORTUNE.TXD"), screenkit::ScriptExhausted);
    EXPECT_EQ(trimRight(run.t.row(1)), "Line 1");
    EXPECT_EQ(trimRight(run.t.row(22)), "Line 22");
    EXPECT_EQ(trimRight(run.t.row(23)), "");
    EXPECT_EQ(run.t.text(25, 20, 35), " Press <ENTER> to Continue or E)nd ");
    EXPECT_EQ(colorsAt(run.t.console, 25, 20), (Colors{3, 4}));
    EXPECT_EQ(colorsAt(run.t.console, 1, 1), (Colors{0, 3}));
}

TEST_F(DocumentViewer, SecondPageThenLastLinesWithoutPause) {
    write("FORTUNE.TXD", numberedLines(50));
    // 50 lines pause after 22 and 44, so two keys follow the Enter; the last six lines end without
    // a pause.
    run.t.backend.type("\r x");  // no printout, then any key at each pause
    screenkit::viewDocument(run.state, "FORTUNE.TXD");
    EXPECT_EQ(run.t.backend.keysLeft(), 0u);
    for (int i = 45; i <= 50; ++i) EXPECT_EQ(trimRight(run.t.row(i - 44)), "Line " + std::to_string(i));
    EXPECT_EQ(trimRight(run.t.row(7)), "");
    EXPECT_EQ(run.t.text(25, 20, 35), " Press <ENTER> to Continue or E)nd ");
    // The viewer must give the console its full 25-row window back, or later screens would be held
    // to the smaller one.
    EXPECT_EQ(run.t.console.windowBottom(), 25);
    EXPECT_EQ(run.t.backend.printerBytes, "");
}

TEST_F(DocumentViewer, EndsAtOnceOnE) {
    for (const char* key : {"E", "e"}) {
        write("FORTUNE.TXD", numberedLines(50));
        // A Session for each key, so that the blank rows found for "e" are not left from the run
        // with "E".
        Session local(Program::Finplan);
        local.state.helpFolders = {folder()};
        local.t.backend.type("\r");
        local.t.backend.type(key);
        screenkit::viewDocument(local.state, "FORTUNE.TXD");
        EXPECT_EQ(local.t.backend.keysLeft(), 0u);
        for (int r = 1; r <= 24; ++r) EXPECT_EQ(trimRight(local.t.row(r)), "") << key << " row " << r;
    }
}

TEST_F(DocumentViewer, PrintsSixEmptyLinesBeforeEachSixtiethLine) {
    write("FORTUNE.TXD", numberedLines(130));
    // 130 lines hold five full pages of 22, and the 20 lines left over need no key.
    run.t.backend.type("y     ");  // printout, then a key at the pauses after 22, 44, 66, 88 and 110
    screenkit::viewDocument(run.state, "FORTUNE.TXD");
    EXPECT_EQ(run.t.backend.keysLeft(), 0u);

    std::vector<std::string> expected;
    for (int i = 1; i <= 130; ++i) {
        if (i % 60 == 0)
            for (int k = 0; k < 6; ++k) expected.emplace_back();
        expected.push_back("Line " + std::to_string(i));
    }
    EXPECT_EQ(run.t.backend.printerLines(), expected);
    EXPECT_EQ(expected.size(), 142u);
    EXPECT_EQ(expected[58], "Line 59");
    EXPECT_EQ(expected[65], "Line 60");
}

TEST_F(DocumentViewer, LinesEndAtCarriageReturnLineFeedOrBoth) {
    // CR LF, CR alone and LF alone each end one line, so the second LF after "three" makes an
    // empty line. The byte 1A ends the document, and "hidden" must appear nowhere.
    write("HOWTOUSE.TXD", std::string("one\r\ntwo\rthree\n\nfive  \r\n") + "six\x1a" + "hidden");
    run.t.backend.type("y");
    screenkit::viewDocument(run.state, "HOWTOUSE.TXD");
    // The blanks after "five" must reach the printer; on the screen they can't be told from empty
    // cells, so the rows are compared trimmed.
    const std::vector<std::string> lines = {"one", "two", "three", "", "five  ", "six"};
    EXPECT_EQ(run.t.backend.printerLines(), lines);
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(trimRight(run.t.row(static_cast<int>(i) + 1)), trimRight(lines[i]));
}

TEST_F(DocumentViewer, MissingDocumentReturnsToTheMenuInBothPrograms) {
    struct {
        Program program;
        int row;
    } cases[] = {{Program::Fundbook, 3}, {Program::Finplan, 2}};
    for (const auto& c : cases) {
        Session local(c.program);
        local.state.helpFolders = {folder()};
        // The first Enter declines the printout, the second answers the message about the missing
        // file.
        local.t.backend.type("\r\r");
        EXPECT_THROW(screenkit::viewDocument(local.state, "FORTUNE.TXD"), screenkit::ReturnToMainMenu);
        EXPECT_EQ(trimRight(local.t.row(c.row)),
                  "              Data file is not in current directory. Press <ENTER> ?");
        EXPECT_EQ(local.t.backend.keysLeft(), 0u);
        // The place must read Elsewhere again even though the viewer left by an exception.
        EXPECT_EQ(local.state.errorPlace, screenkit::ErrorPlace::Elsewhere);
    }
}

TEST_F(DocumentViewer, PrinterFailureMidDocumentReturnsToTheMenu) {
    write("FORTUNE.TXD", numberedLines(10));
    run.t.backend.printerFailsAfterWrites = 6;  // three lines reach the printer
    run.t.backend.type("y\r");
    EXPECT_THROW(screenkit::viewDocument(run.state, "FORTUNE.TXD"), screenkit::ReturnToMainMenu);
    EXPECT_EQ(trimRight(run.t.row(20)), std::string(19, ' ') + "Check your printer - no response <ENTER> ?");
    // The window has to be restored on the way out by exception too, not just at the document's
    // end.
    EXPECT_EQ(run.t.console.windowBottom(), 25);
    EXPECT_EQ(run.t.backend.printerLines(), (std::vector<std::string>{"Line 1", "Line 2", "Line 3"}));
}

// ---- finding the documents ----

TEST_F(DocumentViewer, FindsNamesInAnyLetterCaseInFolderOrder) {
    namespace fs = std::filesystem;
    fs::create_directory(folder() / "first");
    fs::create_directory(folder() / "second");
    write("second/Fortune.Txd", "x");
    write("second/HOWTOUSE.TXD", "x");
    write("first/howtouse.txd", "x");
    fs::create_directory(folder() / "first" / "FORTUNE.TXD");  // a folder is not a document
    // The search must pass over a folder that does not exist and go on with the next one.
    run.state.helpFolders = {folder() / "missing", folder() / "first", folder() / "second"};

    // The folder of that name in "first" is skipped. The path returned keeps the spelling found on
    // disk, not the one asked for, so it can be opened where letter case counts.
    EXPECT_EQ(screenkit::findHelpDocument(run.state, "FORTUNE.TXD"), folder() / "second" / "Fortune.Txd");
    // Both folders hold this document, and the earlier one in the list wins.
    EXPECT_EQ(screenkit::findHelpDocument(run.state, "HOWTOUSE.TXD"), folder() / "first" / "howtouse.txd");
    EXPECT_EQ(screenkit::findHelpDocument(run.state, "OTHER.TXD"), std::nullopt);
}

// The current folder, then the installed documents beside the program: in the build tree
// its share/nestegg, never a source folder built into the program (an installed program
// would look in the builder's tree).
TEST(HelpFolders, CurrentDirectoryFirstThenBesideTheProgram) {
    namespace fs = std::filesystem;
    const auto folders = screenkit::defaultHelpFolders();
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[0], fs::path("."));
    // Linux names the running program here. Two parent_path calls then drop the file name and its
    // folder, so x/bin/test leads to x/share/nestegg.
    const fs::path program = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(folders[1], program.parent_path().parent_path() / "share" / "nestegg");
    EXPECT_TRUE(fs::is_regular_file(folders[1] / "HOWTOUSE.TXD"));
    // canonical resolves symbolic links, so share/nestegg may be a link to the source documents; a
    // separate copy would fail.
    EXPECT_EQ(fs::canonical(folders[1]), fs::canonical(NESTEGG_SOURCE_DATADIR));
}

// ---- colour dialog ----

struct ColourCase {
    // Also becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    Program program;
    std::string keys;  // background key, then the text colour entry and Enter
    int textColor;
    int backgroundColor;
};
// Shown by its name, in test names and failures alike.
void PrintTo(const ColourCase& c, std::ostream* out) { *out << c.name; }

class ColourDialog : public ::testing::TestWithParam<ColourCase> {};

std::string colourCaseName(const ::testing::TestParamInfo<ColourCase>& tested) { return tested.param.name; }

TEST_P(ColourDialog, CorrectsEntries) {
    const ColourCase& c = GetParam();
    Session run(c.program);
    run.t.backend.type(c.keys);
    screenkit::colorDialog(run.state);
    EXPECT_EQ(run.t.backend.keysLeft(), 0u);
    EXPECT_EQ(run.state.textColor, c.textColor);
    EXPECT_EQ(run.state.backgroundColor, c.backgroundColor);
    // The pair must reach the console as well as the state, or the next screen would still be
    // drawn in the old colours.
    EXPECT_EQ(run.t.console.foreground(), c.textColor);
    EXPECT_EQ(run.t.console.background(), c.backgroundColor);
}

// The first key is the background, the rest the text colour: "216" is background 2 with text 16,
// which is out of range and becomes 0. A background outside 0 to 7 becomes 3. An equal pair would
// be unreadable and gives 0 on 3, as "55" and "00" show. "07.6" is background 0 with 7.6 rounded
// to 8.
INSTANTIATE_TEST_SUITE_P(
    Entries, ColourDialog,
    ::testing::Values(ColourCase{"TakesBoth", Program::Fundbook, "114\r", 14, 1},
                      ColourCase{"EqualPairGivesDefaults", Program::Fundbook, "55\r", 0, 3},
                      ColourCase{"BackgroundNineGivesCyan", Program::Fundbook, "92\r", 2, 3},
                      ColourCase{"BackgroundEnterGivesCyan", Program::Finplan, "\r7\r", 7, 3},
                      ColourCase{"EmptyTextEntryIsBlack", Program::Fundbook, "6\r", 0, 6},
                      ColourCase{"TextSixteenGivesBlack", Program::Fundbook, "216\r", 0, 2},
                      ColourCase{"TextHugeGivesBlack", Program::Fundbook, "299999999999\r", 0, 2},
                      ColourCase{"FinplanNegativeGivesBlack", Program::Finplan, "4-3\r", 0, 4},
                      ColourCase{"TextRoundedToNearest", Program::Finplan, "07.6\r", 8, 0},
                      ColourCase{"TextFifteen", Program::Finplan, "715\r", 15, 7},
                      ColourCase{"BlackOnBlackGivesDefaults", Program::Finplan, "00\r", 0, 3}),
    colourCaseName);

TEST(ColourDialog, ShowsTheCurrentPairAndTheSixteenSamples) {
    Session run(Program::Fundbook);
    run.state.textColor = 14;
    run.state.backgroundColor = 1;
    // Needed again after the fields change, since Session's constructor applied the earlier pair.
    run.state.useTextColors();
    // Answers just the background, so the dialog stops at the text colour question, with the
    // samples still on background 1.
    run.t.backend.type("3");
    EXPECT_THROW(screenkit::colorDialog(run.state), screenkit::ScriptExhausted);

    EXPECT_EQ(trimRight(run.t.row(2)),
              std::string(9, ' ') + "Current Background Color : ██  =  1, Text Color : ██  =  14");
    EXPECT_EQ(colorsAt(run.t.console, 2, 37), (Colors{1, 1}));   // blends into the background
    EXPECT_EQ(colorsAt(run.t.console, 2, 60), (Colors{14, 1}));
    for (int i = 0; i <= 15; ++i) {
        // Two columns of eight: colour 7 stands on row 20 at column 30, colour 8 on row 6 at
        // column 45.
        const int row = 6 + 2 * (i % 8);
        const int column = i < 8 ? 30 : 45;
        EXPECT_EQ(trimRight(run.t.text(row, column, 12)), "██  =  " + std::to_string(i)) << i;
        EXPECT_EQ(colorsAt(run.t.console, row, column), (Colors{i, 1})) << i;
        EXPECT_EQ(colorsAt(run.t.console, row, column + 3), (Colors{14, 1})) << i;
    }
    EXPECT_EQ(trimRight(run.t.row(23)),
              std::string(14, ' ') + "Current Background Color will blend with its color block.");
    // The background question is gone; the text colour question waits in cyan on red.
    EXPECT_EQ(trimRight(run.t.text(25, 15, 50)), " Select Number (0 to 15) of Text Color or <ENTER>");
    EXPECT_EQ(colorsAt(run.t.console, 25, 15), (Colors{3, 4}));
    EXPECT_EQ(colorsAt(run.t.console, 25, 10), (Colors{14, 1}));
}

TEST(ColourDialog, AsksForTheBackgroundWithABlinkingMark) {
    Session run(Program::Finplan);
    EXPECT_THROW(screenkit::colorDialog(run.state), screenkit::ScriptExhausted);
    const std::string question = " Select Number (0 to 7) of Background Color or <ENTER> ";
    EXPECT_EQ(run.t.text(25, 15, static_cast<int>(question.size()) + 1), question + "?");
    EXPECT_EQ(colorsAt(run.t.console, 25, 15), (Colors{3, 4}));
    // The question is 55 characters long, so the mark stands in column 70; its foreground 31 sets
    // it apart from the question's 3.
    EXPECT_EQ(colorsAt(run.t.console, 25, 15 + static_cast<int>(question.size())), (Colors{31, 4}));
}

}  // namespace
