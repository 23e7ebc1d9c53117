/*
 * Runs the load and save dialogs for portfolio files and checks what the screen, the disk and the
 * program state hold afterwards. The keys are queued first and the dialog then runs to its end, so
 * one string scripts a whole conversation: "\r" is <ENTER>, and the yes/no questions take a single
 * letter. A load or save leaves the current name and the known version of the file in
 * FundbookState, and the next save in the same test depends on both. A dialog that ends in an
 * error message needs one more "\r" to answer it and leaves by throwing ReturnToMainMenu. The
 * later tests use POSIX links, permissions, size limits and locks to set up what a save can meet
 * in a folder.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "fundbook/commands.h"
#include "fundbook/calc/portfolio_builder.h"
#include "fundbook/portfolio_file.h"
#include "screenkit/screens/file_dialogs.h"
#include "screenkit/text/pictures.h"
#include "support/command_run.h"
#include "support/scripted.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using fundbook::FundbookState;
using fundbook::Portfolio;
using screenkit::ReturnToMainMenu;
using testing_support::ScriptedConsole;
using testing_support::trimRight;

namespace {

using report_tests::ExampleFile;
// The first number counts records and the second counts funds, so "0,0" has no lines after the
// header. The byte 0x1a ends the data. A save of an untouched portfolio gives exactly these bytes.
const std::string EmptyPortfolioFile = "0,0,\"All Records\",\"31\"\r\n\x1a";

// Tests name their files relative to the current directory, since the dialogs list and open files
// there.
class FileDialogs : public testing_support::InTempFolder {
protected:
    // Must stay declared before state, which is built from t.console: members are initialized in
    // the order of their declaration.
    ScriptedConsole t;
    std::unique_ptr<FundbookState> state = std::make_unique<FundbookState>(t.console);

    // The menu sets the choice before it starts the dialog.
    void load(std::string_view keys) {
        state->menuChoice = 1;
        // The keys have to be queued before the call, because the dialog reads them while it runs
        // and returns only when it is over.
        t.backend.type(keys);
        fundbook::loadPortfolioFile(*state);
    }
    void save(std::string_view keys) {
        // The same number as saveMenuChoice in the hand-made DataFileKind of the last test; 1 is
        // the one for loading.
        state->menuChoice = 6;
        t.backend.type(keys);
        fundbook::savePortfolioFile(*state);
    }
    // A save on a screen of its own, so that its rows can be read.
    void resave(std::string_view keys) {
        // Rows left by an earlier load or save would otherwise satisfy rowHolding, and a check
        // that a message is absent would fail on old text.
        t.console.clearScreen();
        save(keys);
    }
    // Gives the first row, counted from 1, that contains the text, or 0 when none of the 25 does.
    // Tests therefore compare with 0 to ask whether a message is on the screen.
    int rowHolding(std::string_view text) const {
        for (int r = 1; r <= 25; ++r)
            if (t.row(r).find(text) != std::string::npos) return r;
        return 0;
    }
    // Sets a fund but no records, so a save of it has the header "0,1," and a single fund line.
    void givePortfolioOneFund() {
        state->portfolio.fundCount = 1;
        state->portfolio.fund(1) = {"Growth Fund A", " 1"};
    }
    // Folders and links are included, and letter case is kept. Comparing the whole set also
    // catches temporary files left behind. A set is used because directory_iterator gives no fixed
    // order.
    std::set<std::string> filesHere() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(".")) names.insert(entry.path().filename().string());
        return names;
    }
};

}  // namespace

TEST_F(FileDialogs, LoadInAnEmptyFolderShowsThePathTheMessageAndThePrompt) {
    // A lone <ENTER> gives an empty name: the dialog ends without an exception and leaves the
    // state as it was built.
    load("\r");
    EXPECT_EQ(trimRight(t.row(2)), "                             LOAD DATA FROM DISK");
    EXPECT_EQ(trimRight(t.row(4)), std::string(19, ' ') + " Enter File Name with no extension (.FLD).");
    EXPECT_EQ(trimRight(t.row(6)), std::string(7, ' ') + "Current Directory:   " + fs::current_path().string());
    EXPECT_EQ(trimRight(t.row(9)), "      No data file/s with .FLD extension in current directory.");
    EXPECT_EQ(trimRight(t.row(12)), "     Type the name of data file to retrive from disk or <ENTER> ?");
    EXPECT_EQ(state->portfolio, *std::make_unique<Portfolio>()) << t.dump();
    EXPECT_EQ(state->currentFileName, "");
}

TEST_F(FileDialogs, ListingShowsFourEntriesOfEighteenColumnsPerLineAndTheFreeSpace) {
    for (const char* name : {"ONE.FLD", "Two.fld", "THREE.FLD", "FOUR.FLD"}) writeBytes(name, EmptyPortfolioFile);
    fs::create_directory("DIRX.FLD");
    // None of these may be listed: a different extension, a name of 11 letters before the dot,
    // another different extension, and a name with no dot at all.
    for (const char* name : {"NOTES.TXT", "TOOLONGNAME.FLD", "NET.BAL", "FLD"}) writeBytes(name, "x");
    load("\r");
    // The rows below are read by fixed number, which holds only if the path fits on row 6, so a
    // mismatch stops the test here.
    ASSERT_EQ(trimRight(t.row(6)), std::string(7, ' ') + "Current Directory:   " + fs::current_path().string());

    std::set<std::string> shown;
    for (int row : {7, 8}) {
        const std::string text = t.row(row);
        // An entry is the name padded to 8, the extension of 4, and 6 more for blanks or "<DIR> ":
        // 8 + 4 + 6 = 18. Entries thus start at 0, 18, 36 and 54. Five of the eight places on the
        // two rows are filled, and the set makes their order irrelevant.
        for (std::size_t at = 0; at <= 54; at += 18)
            if (text.substr(at, 18) != std::string(18, ' ')) shown.insert(text.substr(at, 18));
    }
    EXPECT_EQ(shown, (std::set<std::string>{"ONE     .FLD      ", "Two     .fld      ", "THREE   .FLD      ",
                                            "FOUR    .FLD      ", "DIRX    .FLD<DIR> "}))
        << t.dump();
    const std::size_t secondLine = trimRight(t.row(8)).size();
    // At most 18 characters after trimming means that one entry, not two, stands on the second
    // line.
    EXPECT_TRUE(secondLine > 0 && secondLine <= 18) << "the fifth entry starts a second line";
    // A line end after the entries, then the free space with a blank before and after.
    const std::string freeLine = trimRight(t.row(9));
    // The shortest possible line is one blank, one digit and the 11 characters of " Bytes free",
    // 13 in all. The substr below needs at least those 11.
    ASSERT_GE(freeLine.size(), 13u);
    EXPECT_EQ(freeLine.front(), ' ');
    EXPECT_EQ(freeLine.substr(freeLine.size() - 11), " Bytes free");
    EXPECT_TRUE(std::all_of(freeLine.begin() + 1, freeLine.end() - 11, [](char c) { return c >= '0' && c <= '9'; }));
}

TEST_F(FileDialogs, LoadTrimsTheNameAndFindsTheFileInAnyLetterCase) {
    writeBytes("Smith.fld", ExampleFile);
    // Three spellings meet here: the file is "Smith.fld", the typed name is kept trimmed as
    // "smith", and the current name becomes "SMITH".
    load("  smith  \r");
    EXPECT_EQ(state->portfolio.funds(), 1);
    EXPECT_EQ(state->portfolio.recordsHeld(), 2);
    EXPECT_EQ(state->portfolio.fund(1).name, "Growth Fund A");
    EXPECT_EQ(state->currentFileName, "SMITH");
    EXPECT_EQ(state->typedFileName, "smith");
    EXPECT_NE(rowHolding("                        Loading Data File from Disk"), 0) << t.dump();
    // All keys were used up by the name alone, so the load asked nothing further.
    EXPECT_EQ(t.backend.keysLeft(), 0u);
}

TEST_F(FileDialogs, LoadOfAMissingOrRefusedNameShowsTheNameAndReturnsToTheMenu) {
    fs::create_directory("sub");
    writeBytes("sub/INNER.FLD", ExampleFile);
    // This file really exists and would load if the typed path were followed, so its refusal comes
    // from the name. It lies in the parent folder, hence the removal at the end of the test.
    writeBytes("../OUTSIDE.FLD", ExampleFile);
    writeBytes("LONGNAMES.FLD", ExampleFile);
    fs::create_directory("ADIR.FLD");
    // One name with no file, then names with a path, "..", nine letters where eight are allowed, a
    // dot inside, and a name whose match is a folder.
    for (const char* name : {"nosuch", "../OUTSIDE", "sub/INNER", "..", "LONGNAMES", "x.y", "adir"}) {
        t.console.clearScreen();
        state->currentFileName = "OLD";
        // The first "\r" ends the name, the second answers "Press <ENTER> to continue ?".
        EXPECT_THROW(load(std::string(name) + "\r\r"), ReturnToMainMenu) << name;
        EXPECT_NE(rowHolding(std::string("This data file is not in current directory:  ") + name), 0)
            << name << "\n" << t.dump();
        EXPECT_NE(rowHolding("Press <ENTER> to continue ?"), 0) << name;
        EXPECT_EQ(state->portfolio.fundCount, 0) << name;
        EXPECT_EQ(state->currentFileName, "OLD") << name;
        EXPECT_EQ(state->errorPlace, screenkit::ErrorPlace::Elsewhere);
    }
    fs::remove("../OUTSIDE.FLD");
}

TEST_F(FileDialogs, LoadThatFailsPartWayLeavesThePortfolioAsItWas) {
    givePortfolioOneFund();
    state->currentFileName = "OLD";
    // The header announces three records; only two follow.
    writeBytes("SHORT.FLD", "3,1,\"All Records\",\"31\"\r\n\"New\",\" 1\"\r\n1,1,1,0,0,1,\"B\",\"a\"\r\n"
                            "1,1,1,0,0,1,\"B\",\"b\"\r\n\x1a");
    // A file that exists but cannot be read to its end gets the same message as a missing one.
    EXPECT_THROW(load("short\r\r"), ReturnToMainMenu);
    EXPECT_NE(rowHolding("This data file is not in current directory:  short"), 0) << t.dump();
    // The two records that could be read must not show up here: a partly read file may not reach
    // the portfolio in use.
    EXPECT_EQ(state->portfolio.recordCount, 0);
    EXPECT_EQ(state->portfolio.fund(1).name, "Growth Fund A");
    EXPECT_EQ(state->currentFileName, "OLD");
}

TEST_F(FileDialogs, SaveWithoutFilesAsksForANameAndCreatesTheUpperCaseFile) {
    givePortfolioOneFund();
    // No current name is set, so the dialog goes straight to the name request and the script needs
    // no leading "n".
    save("smith\r");
    EXPECT_EQ(trimRight(t.row(2)), "                              SAVE DATA TO DISK");
    EXPECT_EQ(trimRight(t.row(4)), std::string(19, ' ') + " Enter File Name with no extension (.FLD).");
    EXPECT_EQ(trimRight(t.row(9)), "       No data file/s with .FLD extension in current directory");
    EXPECT_NE(rowHolding("        Type a new or existing name for data file (max. 8 letters)."), 0) << t.dump();
    EXPECT_NE(rowHolding("        With no extension and no punctuation or <ENTER> ? smith"), 0) << t.dump();
    EXPECT_NE(rowHolding("                     Saving Data File to Disk"), 0) << t.dump();
    EXPECT_EQ(filesHere(), (std::set<std::string>{"SMITH.FLD"}));
    // Compares every byte, so the line ends, the quotes and the end byte are part of what is
    // checked.
    EXPECT_EQ(readBytes("SMITH.FLD"), "0,1,\"All Records\",\"31\"\r\n\"Growth Fund A\",\" 1\"\r\n\x1a");
    EXPECT_EQ(state->currentFileName, "SMITH");
}

TEST_F(FileDialogs, SaveOffersTheCurrentNameAndYesReplacesThatFile) {
    writeBytes("Smith.fld", ExampleFile);
    load("smith\r");
    state->portfolio.fund(1).name = "Renamed";
    t.console.clearScreen();
    // A single "y" without <ENTER> accepts the offered name.
    save("y");
    EXPECT_EQ(t.text(15, 20, 34), "Save under current filename: SMITH");
    EXPECT_EQ(trimRight(t.row(16)), "                           Y)es or <ENTER>");
    EXPECT_EQ(t.backend.keysLeft(), 0u);
    // The existing spelling on disk is kept. Writing to "SMITH.FLD" instead would leave two files,
    // since letter case tells them apart here.
    EXPECT_EQ(filesHere(), (std::set<std::string>{"Smith.fld"}));
    EXPECT_NE(readBytes("Smith.fld").find("\"Renamed\""), std::string::npos);
    EXPECT_EQ(state->currentFileName, "SMITH");
}

TEST_F(FileDialogs, SaveRefusalShowsNoAndAsksForAName) {
    writeBytes("SMITH.FLD", ExampleFile);
    state->currentFileName = "SMITH";
    // "n" declines the offered name, "new" is then typed at the name request, and "\r" ends it.
    save("nnew\r");
    EXPECT_EQ(trimRight(t.row(16)), "                           Y)es or <ENTER> :  No") << t.dump();
    EXPECT_EQ(trimRight(t.row(18)), "        Type a new or existing name for data file (max. 8 letters).");
    EXPECT_EQ(filesHere(), (std::set<std::string>{"SMITH.FLD", "NEW.FLD"}));
    EXPECT_EQ(readBytes("SMITH.FLD"), ExampleFile);
    EXPECT_EQ(readBytes("NEW.FLD"), EmptyPortfolioFile);
    EXPECT_EQ(state->currentFileName, "NEW");
}

TEST_F(FileDialogs, EnterAtTheNameRequestWritesNothing) {
    // An empty name ends the save quietly: no message has to be answered and no exception leaves
    // the dialog.
    save("\r");
    EXPECT_TRUE(filesHere().empty());
    EXPECT_EQ(state->currentFileName, "");
}

TEST_F(FileDialogs, RefusedNamesTakeTheInvalidNamePath) {
    fs::create_directory("sub");
    fs::create_directory("ADIR.FLD");
    // "TOOLONGNA" has nine letters, one over the limit. "adir" meets the folder ADIR.FLD because
    // letter case is ignored when looking for the name.
    for (const char* name : {"../OUT", "sub/IN", "..", "TOOLONGNA", "x.y", "a b", "adir", "/tmp/x"}) {
        t.console.clearScreen();
        EXPECT_THROW(save(std::string(name) + "\r\r"), ReturnToMainMenu) << name;
        EXPECT_NE(rowHolding("                Not a valid file name. <ENTER> ?"), 0) << name << "\n" << t.dump();
        EXPECT_EQ(state->currentFileName, "") << name;
    }
    // Neither a data file nor a temporary one may remain from any of the eight attempts.
    EXPECT_EQ(filesHere(), (std::set<std::string>{"sub", "ADIR.FLD"}));
    EXPECT_TRUE(fs::is_empty("sub"));
    EXPECT_FALSE(fs::exists("../OUT.FLD"));
}

TEST_F(FileDialogs, SaveThatCannotCreateItsTemporaryFileKeepsTheOldFile) {
    // The file behind the name has a name so long that no temporary name fits beside it,
    // which makes the creation fail for root too.
    const std::string longName = std::string(247, 'S') + ".FLD";
    // The name has 247 + 4 = 251 bytes and fits the usual limit of 255. A temporary name that adds
    // a part such as ".deadSave.tmp", 13 bytes, would need 264 and cannot be created.
    writeBytes(longName, ExampleFile);
    fs::create_symlink(longName, "SMITH.FLD");
    state->currentFileName = "OLD";
    givePortfolioOneFund();
    // The leading "n" declines the current name OLD, and the last "\r" answers the invalid-name
    // message.
    EXPECT_THROW(save("nsmith\r\r"), ReturnToMainMenu);
    EXPECT_NE(rowHolding("Not a valid file name. <ENTER> ?"), 0) << t.dump();
    EXPECT_EQ(readBytes("SMITH.FLD"), ExampleFile);
    EXPECT_EQ(state->currentFileName, "OLD");
}

TEST_F(FileDialogs, SaveThatFailsPartWayKeepsTheOldFileAndRemovesTheTemporaryOne) {
    writeBytes("SMITH.FLD", ExampleFile);
    givePortfolioOneFund();
    state->portfolio.recordCount = 1000;
    // A thousand record lines make the file far longer than the 100 bytes allowed below, so the
    // write cannot finish.
    for (int r = 1; r <= 1000; ++r) state->portfolio.record(r) = {1, 1, 1, 0, 0, 1, "B", "92 02 02"};
    // A file size limit makes the write fail after its first bytes, for root as well.
    struct rlimit previous {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    // By default SIGXFSZ ends the process. When it is ignored, the write over the limit returns an
    // error instead, which is the path under test. This has to come before the limit is lowered.
    const auto previousSignal = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = previous;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be set again
    // without special rights.
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    EXPECT_THROW(save("smith\r\r"), ReturnToMainMenu);
    // The limit is restored before the checks, so that whatever else the process writes is not cut
    // off as well.
    setrlimit(RLIMIT_FSIZE, &previous);
    signal(SIGXFSZ, previousSignal);
    EXPECT_NE(rowHolding("Not a valid file name. <ENTER> ?"), 0) << t.dump();
    EXPECT_EQ(readBytes("SMITH.FLD"), ExampleFile);
    EXPECT_EQ(filesHere(), (std::set<std::string>{"SMITH.FLD"}));
}

TEST_F(FileDialogs, SavedFileLoadsBackUnchanged) {
    auto& p = state->portfolio;
    p.fundCount = 2;
    p.fund(1) = {"Alpha", " 1"};
    // The comma inside the name shows that the quotes, not the commas alone, separate the fields
    // when the file is read back.
    p.fund(2) = {"Smith, Jones & Co.", " 2"};
    p.recordCount = 2;
    p.record(1) = {2, 10, -100, 50, 0, -950, "S", "92 05 10"};
    p.record(2) = {1, 0, 0, 0, 100, -100, "D", "92 06 01"};
    save("book\r");
    // A second state starts empty, so equality can come only from the file and not from data still
    // in memory.
    auto reloaded = std::make_unique<FundbookState>(t.console);
    reloaded->menuChoice = 1;
    t.backend.type("BOOK\r");
    fundbook::loadPortfolioFile(*reloaded);
    EXPECT_EQ(reloaded->portfolio, p);
}

// The dialogs against what else may be in the folder: stale temporary files and planted
// links, data files that are links, files another copy of the program saved meanwhile,
// files too large for the format, names with punctuation, empty files.
namespace {

// Holds a different fund name from the example file, so the bytes show which version is on disk.
const std::string OtherFile = "0,1,\"All Records\",\"31\"\r\n\"Saved by another\",\" 1\"\r\n\x1a";
const std::string ChangedQuestion = "  File changed on disk since loaded or saved. Replace it Y)es or <ENTER>";

}  // namespace

// Plants something at the fixed name "SMITH.FLD.tmp" before each save. A save that used this name
// would fail on the folder, write through the links, or take over the half-written file.
TEST_F(FileDialogs, WhatIsLeftAtTheOldTemporaryNameNeverBlocksASaveNorIsWritten) {
    fs::create_directory("away");
    const std::string theirs = "not a portfolio\n";
    struct Case {
        const char* what;
        std::function<void()> plant;
    };
    const Case cases[] = {
        {"a folder", [] { fs::create_directory("SMITH.FLD.tmp"); }},
        {"a link to a file elsewhere", [] { fs::create_symlink("away/THEIRS.TXT", "SMITH.FLD.tmp"); }},
        {"a hard link to a file elsewhere", [] { fs::create_hard_link("away/THEIRS.TXT", "SMITH.FLD.tmp"); }},
        {"a link to nothing", [] { fs::create_symlink("away/NOTHING.TXT", "SMITH.FLD.tmp"); }},
        {"half a save", [] { writeBytes("SMITH.FLD.tmp", "2,1,\"All"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both files are written anew for each case, because the save before it changed SMITH.FLD.
        writeBytes("away/THEIRS.TXT", theirs);
        writeBytes("SMITH.FLD", ExampleFile);
        c.plant();
        load("smith\r");
        state->portfolio.fund(1).name = "Renamed";
        ASSERT_NO_THROW(resave("y")) << t.dump();
        EXPECT_EQ(rowHolding("File changed on disk"), 0) << t.dump();
        EXPECT_NE(readBytes("SMITH.FLD").find("\"Renamed\""), std::string::npos);
        // Writing through the symbolic or the hard link would have changed this file.
        EXPECT_EQ(readBytes("away/THEIRS.TXT"), theirs);
        // Opening the dangling link for creation would have made its target appear.
        EXPECT_FALSE(fs::exists("away/NOTHING.TXT"));
        // The planted entry is still there: the sweep of dead temporaries does not take this name.
        EXPECT_EQ(filesHere(), (std::set<std::string>{"away", "SMITH.FLD", "SMITH.FLD.tmp"}));
        // Removes the link itself and not what it points to, and frees the name for the next case.
        fs::remove("SMITH.FLD.tmp");
    }
}

TEST_F(FileDialogs, ALinkedDataFileIsUpdatedThroughItsLink) {
    fs::create_directory("synced");
    writeBytes("synced/SMITH.FLD", ExampleFile);
    fs::create_symlink("synced/SMITH.FLD", "SMITH.FLD");
    load("smith\r");
    ASSERT_EQ(state->portfolio.fund(1).name, "Growth Fund A");
    // The second round follows a save by this same program. It would meet the changed-on-disk
    // question if the first save had not recorded the new version it left behind the link.
    for (const char* name : {"Renamed", "Renamed again"}) {
        state->portfolio.fund(1).name = name;
        resave("y");
        EXPECT_EQ(t.backend.keysLeft(), 0u) << "no question: the file is as this program saved it\n" << t.dump();
        EXPECT_TRUE(fs::is_symlink("SMITH.FLD"));
        EXPECT_NE(readBytes("synced/SMITH.FLD").find("\"" + std::string(name) + "\""), std::string::npos);
        // A count of one means that no temporary file stayed beside the real file in the linked
        // folder.
        EXPECT_EQ(std::distance(fs::directory_iterator("synced"), fs::directory_iterator()), 1);
        EXPECT_EQ(filesHere(), (std::set<std::string>{"synced", "SMITH.FLD"}));
    }
}

TEST_F(FileDialogs, SavingOverAFileChangedOnDiskAsksFirst) {
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"another copy saved it", [] { ASSERT_TRUE(screenkit::replaceFile("SMITH.FLD", OtherFile)); }},
        {"the command line added a record",
         [] {
             const auto added = testing_support::runCommand(
                 fundbook::fundbookCommandLine(), {"add", "SMITH.FLD", "--fund", "1", "--type", "F", "--fees", "5"});
             ASSERT_EQ(added.status, 0) << added.err;
         }},
        {"rewritten in place, same size, new time",
         [] {
             struct stat before {};
             ::stat("SMITH.FLD", &before);
             // "Growth" and "Income" both have six letters, so the size gives no hint of the
             // change.
             const std::string same = std::string(ExampleFile).replace(ExampleFile.find("Growth"), 6, "Income");
             writeBytes("SMITH.FLD", same);
             // The first entry is the access time, which UTIME_OMIT leaves alone; the second is
             // the modification time, taken from before the rewrite.
             timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
             // Moves the old time by a single nanosecond, so comparing whole seconds would
             // normally miss the change. The remainder keeps the field in its range: 999999999 + 1
             // becomes 0, not an invalid 1000000000.
             times[1].tv_nsec = (times[1].tv_nsec + 1) % 1000000000;
             ::utimensat(AT_FDCWD, "SMITH.FLD", times, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes("SMITH.FLD", ExampleFile);
        load("smith\r");
        state->portfolio.fund(1).name = "Mine";
        c.change();
        // Read after the change, so the refusal below is checked against the other version and not
        // the one that was loaded.
        const std::string onDisk = readBytes("SMITH.FLD");

        // Refused: the other version stays, the dialog ends.
        ASSERT_NO_THROW(resave("yn"));
        EXPECT_EQ(trimRight(t.row(17)), ChangedQuestion + " :  No") << t.dump();
        EXPECT_EQ(rowHolding("Saving Data File to Disk"), 0);
        EXPECT_EQ(readBytes("SMITH.FLD"), onDisk);
        EXPECT_EQ(filesHere(), std::set<std::string>{"SMITH.FLD"});

        // Through a typed name as well; yes replaces it.
        resave("nsmith\ry");
        EXPECT_EQ(trimRight(t.row(21)), ChangedQuestion) << t.dump();
        EXPECT_NE(rowHolding("                     Saving Data File to Disk"), 0) << t.dump();
        EXPECT_NE(readBytes("SMITH.FLD").find("\"Mine\""), std::string::npos);

        // Now it is as this program saved it: no question.
        resave("y");
        EXPECT_EQ(rowHolding("File changed on disk"), 0) << t.dump();
        EXPECT_EQ(t.backend.keysLeft(), 0u);
    }
}

TEST_F(FileDialogs, AFileOfAnotherNameIsReplacedWithoutTheQuestion) {
    writeBytes("SMITH.FLD", ExampleFile);
    writeBytes("JONES.FLD", ExampleFile);
    load("smith\r");
    ASSERT_TRUE(screenkit::replaceFile("JONES.FLD", OtherFile));
    // The known version belongs to SMITH, so there is nothing to compare JONES with, although it
    // has changed too.
    resave("njones\r");
    EXPECT_EQ(rowHolding("File changed on disk"), 0) << t.dump();
    // The portfolio was not edited after the load, so saving it gives back the example bytes
    // exactly.
    EXPECT_EQ(readBytes("JONES.FLD"), ExampleFile);
    // The file now known is JONES: SMITH changing is no matter for a save to JONES.
    ASSERT_TRUE(screenkit::replaceFile("SMITH.FLD", OtherFile));
    resave("y");
    EXPECT_EQ(t.backend.keysLeft(), 0u) << t.dump();
}

TEST_F(FileDialogs, NamesAreOneToEightLettersOrDigits) {
    for (const char* name : {"-X.FLD", "A_B.FLD", "-.FLD", "_.FLD"}) writeBytes(name, ExampleFile);
    writeBytes("AB12.FLD", ExampleFile);
    load("\r");
    EXPECT_EQ(trimRight(t.row(7)), "AB12    .FLD") << t.dump();
    // The free space directly follows a single listing line, so none of the four names with
    // punctuation took a place.
    EXPECT_NE(t.row(8).find(" Bytes free"), std::string::npos) << t.dump();

    for (const char* name : {"-x", "a_b", "-", "_"}) {
        t.console.clearScreen();
        EXPECT_THROW(load(std::string(name) + "\r\r"), ReturnToMainMenu) << name;
        EXPECT_NE(rowHolding(std::string("This data file is not in current directory:  ") + name), 0) << t.dump();
        EXPECT_EQ(state->portfolio.fundCount, 0) << name;
    }
    const std::set<std::string> before = filesHere();
    for (const char* name : {"-y", "c_d", "-", "_", "x-1"}) {
        // The failed loads above set no current name, so the name can be typed at once without
        // declining an offer.
        EXPECT_THROW(save(std::string(name) + "\r\r"), ReturnToMainMenu) << name;
        EXPECT_NE(rowHolding("Not a valid file name. <ENTER> ?"), 0) << name << "\n" << t.dump();
    }
    EXPECT_EQ(filesHere(), before);
    resave("Ab12\r");
    EXPECT_EQ(state->currentFileName, "AB12");
}

TEST_F(FileDialogs, AFileLargerThanTheFormatHoldsIsRefusedUnreadAndChangesNothing) {
    // Taken from the program itself, so the sizes below follow when the bound changes.
    const std::size_t largest = fundbook::portfolioFileKind(*state).largestFile;
    ASSERT_LT(largest, 1000000u);
    // A valid portfolio padded after its end byte: loadable, were it not too large.
    const auto padded = [](std::size_t size) {
        std::string bytes = ExampleFile;
        // The blanks come after the end byte, where the reader has already stopped. FITS.FLD
        // therefore still yields its two records, and size alone decides between the files.
        bytes.resize(size, ' ');
        return bytes;
    };
    writeBytes("FITS.FLD", padded(largest));
    writeBytes("OVER.FLD", padded(largest + 1));
    const int fd = ::open("HUGE.FLD", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    // 2LL << 30 is 2147483648, one more than a signed 32-bit integer can hold. ftruncate sets the
    // length without writing data, so file systems with sparse files need hardly any space for it.
    ASSERT_EQ(::ftruncate(fd, 2LL << 30), 0);
    ::close(fd);

    state->portfolio.fundCount = 1;
    state->portfolio.fund(1) = {"Mine", " 1"};
    state->currentFileName = "OLD";
    const auto before = std::make_unique<Portfolio>(state->portfolio);
    for (const char* name : {"over", "huge"}) {
        t.console.clearScreen();
        EXPECT_THROW(load(std::string(name) + "\r\r"), ReturnToMainMenu) << name;
        EXPECT_NE(rowHolding("Loading Data File from Disk"), 0) << t.dump();
        EXPECT_NE(rowHolding(std::string("This data file is not in current directory:  ") + name), 0) << t.dump();
        EXPECT_EQ(state->portfolio, *before) << name;
        EXPECT_EQ(state->currentFileName, "OLD");
    }
    // Exactly the largest size is accepted while one byte more was refused, which pins down both
    // sides of the bound.
    load("fits\r");
    EXPECT_EQ(state->portfolio.recordsHeld(), 2);
    EXPECT_EQ(state->currentFileName, "FITS");
}

// Guards the link between writer and reader: a bound smaller than the longest file a save can
// produce would make the program refuse its own data.
TEST_F(FileDialogs, TheLargestPortfolioTheProgramCanHoldFitsTheBound) {
    Portfolio& p = state->portfolio;
    const std::string longest(255, 'W');
    p.fundCount = fundbook::MaxFunds;
    p.recordCount = fundbook::MaxRecords;
    p.fund(fundbook::AllRecordsFund) = {longest, longest};
    for (int f = 1; f <= fundbook::MaxFunds; ++f) p.fund(f) = {longest, screenkit::numberToText(static_cast<float>(f))};
    // Chosen for its long text: "-1.234568E+38" takes 13 characters with sign, seven digits and
    // exponent, and the value still fits a float.
    const float widest = -1.234568e38f;
    for (int r = 1; r <= fundbook::MaxRecords; ++r)
        p.record(r) = {30, widest, widest, widest, widest, widest, "B", longest};
    const std::string bytes = fundbook::savePortfolio(p);
    // Confirms that the number was written at full length; a shorter form would make the size
    // check below too easy.
    EXPECT_NE(bytes.find(",-1.234568E+38,"), std::string::npos);
    EXPECT_LE(bytes.size(), fundbook::portfolioFileKind(*state).largestFile);

    resave("full\r");
    ASSERT_EQ(readBytes("FULL.FLD"), bytes);
    auto reloaded = std::make_unique<FundbookState>(t.console);
    reloaded->menuChoice = 1;
    t.backend.type("full\r");
    fundbook::loadPortfolioFile(*reloaded);
    EXPECT_EQ(reloaded->portfolio, p);
}

// A file with no data changes nothing: not the portfolio, not the name it was loaded
// from, which a file with data does change.
TEST_F(FileDialogs, AFileWithNoDataSaysSoAndChangesNothing) {
    writeBytes("EMPTY.FLD", "");
    // With the end byte first, the example data after it is not read. The file has a length, yet
    // counts as empty.
    writeBytes("EOF.FLD", "\x1a" + ExampleFile);
    writeBytes("EXAMPLE.FLD", ExampleFile);
    struct Case {
        const char* typed;
        bool empty;
    };
    // The first case is the control: a file with data must change the name and portfolio and must
    // not show the message.
    const Case cases[] = {{"example\r", false}, {"empty\r", true}, {"eof\r", true}};
    // The pieces fill the row: 9 + 8 blanks, 45 characters of message and 18 blanks make 80. The
    // message runs from column 18 to column 62, the two places where the colors are checked.
    const std::string emptyMessage =
        std::string(9, ' ') + std::string(8, ' ') + " The data file is empty: nothing was loaded. " + std::string(18, ' ');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A fresh state for each case, so that what the loaded example left behind cannot reach
        // the cases that follow.
        state = std::make_unique<FundbookState>(t.console);
        state->portfolio.fundCount = 1;
        state->portfolio.fund(1) = {"Mine", " 1"};
        state->currentFileName = "OLD";
        const auto before = std::make_unique<Portfolio>(state->portfolio);
        t.console.clearScreen();
        // The counter keeps adding up over all cases, so only the difference belongs to this load.
        const long pausedBefore = t.backend.pausedMs;
        ASSERT_NO_THROW(load(c.typed));
        if (!c.empty) {
            EXPECT_EQ(state->currentFileName, "EXAMPLE");
            EXPECT_EQ(state->portfolio.recordsHeld(), 2);
            EXPECT_NE(t.row(25), emptyMessage);
            continue;
        }
        EXPECT_EQ(t.row(25), emptyMessage) << t.dump();
        EXPECT_EQ(testing_support::colorsAt(t.console, 25, 18), (testing_support::Colors{3, 4}));
        EXPECT_EQ(testing_support::colorsAt(t.console, 25, 62), (testing_support::Colors{3, 4}));
        EXPECT_GE(t.backend.pausedMs - pausedBefore, 1000) << "shown long enough to read";
        EXPECT_EQ(state->portfolio, *before);
        EXPECT_EQ(state->currentFileName, "OLD");
    }
}

TEST_F(FileDialogs, AFailedSaveLeavesNoTemporaryFileWhileItsMessageWaits) {
    // Looks into the folder each time the program waits for a key.
    struct WatchingBackend : screenkit::ScriptedBackend {
        std::vector<std::set<std::string>> seen;
        std::string readKey(int timeoutMs) override {
            std::set<std::string> names;
            for (const auto& entry : fs::directory_iterator(".")) names.insert(entry.path().filename().string());
            seen.push_back(names);
            // The folder is recorded before the scripted key is handed on, so the picture shows
            // what is there while the program is still waiting.
            return ScriptedBackend::readKey(timeoutMs);
        }
    } backend;
    screenkit::Console console(backend);
    auto watched = std::make_unique<FundbookState>(console);
    writeBytes("SMITH.FLD", ExampleFile);
    watched->portfolio.fundCount = 1;
    watched->portfolio.recordCount = 1;
    // The infinite amount makes the save fail although the name is valid and the folder can be
    // written to.
    watched->portfolio.record(1) = {1, 10, 100, 0, 0, std::numeric_limits<float>::infinity(), "B", "92 02 02"};
    watched->menuChoice = 6;
    backend.type("smith\r\r");
    EXPECT_THROW(fundbook::savePortfolioFile(*watched), ReturnToMainMenu);
    // Calling back() on an empty vector is undefined, so the test stops here if no key was read.
    ASSERT_FALSE(backend.seen.empty());
    // The last key read is the "\r" that answers the error message, so the last picture was taken
    // during that wait.
    EXPECT_EQ(backend.seen.back(), std::set<std::string>{"SMITH.FLD"}) << "at the invalid-name message";
    EXPECT_EQ(readBytes("SMITH.FLD"), ExampleFile);
}

// Saves that must not go ahead say why on a row of their own, then end as every failed
// save does; the file stays as it was.
TEST_F(FileDialogs, ASaveThatMayNotReplaceTheFileSaysWhy) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::string reason;
    };
    const Case cases[] = {
        {"a read-only file", [] { ::chmod("SMITH.FLD", 0444); }, "  The file is read-only: it was not replaced."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes("SMITH.FLD", ExampleFile);
        load("smith\r");
        state->portfolio.fund(1).name = "Mine";
        // The mode is changed only after the load. A read-only file does not stop a rename over
        // it, because that depends on the folder, so the dialog has to look at the mode itself.
        c.prepare();
        // "y" accepts the current name; "\r" answers the invalid-name message that follows the
        // reason.
        EXPECT_THROW(resave("y\r"), ReturnToMainMenu);
        const int row = rowHolding(c.reason);
        EXPECT_NE(row, 0) << t.dump();
        EXPECT_EQ(trimRight(t.row(row)), c.reason) << t.dump();
        EXPECT_NE(rowHolding("Not a valid file name. <ENTER> ?"), 0) << t.dump();
        // The refusal comes before the saving stage is announced.
        EXPECT_EQ(rowHolding("Saving Data File to Disk"), 0) << t.dump();
        EXPECT_EQ(readBytes("SMITH.FLD"), ExampleFile);
        EXPECT_EQ(filesHere(), std::set<std::string>{"SMITH.FLD"});
        EXPECT_EQ(state->portfolio.fund(1).name, "Mine") << "the data stay in memory for another try";
        ::chmod("SMITH.FLD", 0644);
    }
}

// A rename would leave the other names with the old portfolio: the file is written in
// place, so every name holds the new one, without a question.
TEST_F(FileDialogs, AFileWithOtherHardLinksIsWrittenInPlaceForEveryName) {
    writeBytes("SMITH.FLD", ExampleFile);
    fs::create_hard_link("SMITH.FLD", "BACKUP.FLD");
    load("smith\r");
    state->portfolio.fund(1).name = "Mine";

    ASSERT_NO_THROW(resave("y"));
    EXPECT_NE(rowHolding("Saving Data File to Disk"), 0) << t.dump();
    EXPECT_EQ(rowHolding("hard links"), 0) << "no question: " << t.dump();
    EXPECT_NE(readBytes("SMITH.FLD").find("\"Mine\""), std::string::npos);
    EXPECT_EQ(readBytes("BACKUP.FLD"), readBytes("SMITH.FLD"));
    // A renamed new file would have a count of 1 and leave BACKUP.FLD on the old one. A count of 2
    // with equal contents shows that the shared file itself was written.
    EXPECT_EQ(fs::hard_link_count("SMITH.FLD"), 2u);
    EXPECT_EQ(filesHere(), (std::set<std::string>{"SMITH.FLD", "BACKUP.FLD"})) << "the copy of the old one is gone";

    // Saved again at once: the version in place is the one known, so nothing is asked.
    state->portfolio.fund(1).name = "Mine Again";
    ASSERT_NO_THROW(resave("y"));
    EXPECT_EQ(rowHolding("File changed on disk"), 0) << t.dump();
    // Read through the other name, which the save was not given.
    EXPECT_NE(readBytes("BACKUP.FLD").find("\"Mine Again\""), std::string::npos);
}

// A save in place cut short leaves the whole old file beside; the next load and the next
// save say so, and leave it for the user.
TEST_F(FileDialogs, ACopyLeftByASaveCutShortIsNamedByTheNextLoadAndSave) {
    writeBytes("SMITH.FLD", ExampleFile);
    // Follows the pattern of the copies: the data file's name, eight characters, then ".old".
    writeBytes("SMITH.FLD.cutShrt0.old", ExampleFile);
    load("smith\r");
    EXPECT_NE(rowHolding("A save cut short left the old file's copy SMITH.FLD.cutShrt0.old"), 0) << t.dump();
    resave("y");
    EXPECT_NE(rowHolding("A save cut short left the old file's copy SMITH.FLD.cutShrt0.old"), 0) << t.dump();
    EXPECT_NE(rowHolding("Saving Data File to Disk"), 0) << t.dump();
    // Unlike a leftover ".tmp" file, the copy survives the save, since it may be the only whole
    // version of the old data.
    EXPECT_EQ(readBytes("SMITH.FLD.cutShrt0.old"), ExampleFile);
}

// A lock that anyone who may read the folder can take (flock on it), or the file's lock
// held by a save that never ends, holds a save up for a moment only: it goes on, having
// looked at the file once more, and lands.
TEST_F(FileDialogs, NoLockHeldByAnotherStopsASave) {
    struct Case {
        const char* what;
        // Returns the descriptor that owns the lock. The lock lasts until the test closes it,
        // after the save.
        std::function<int()> hold;
    };
    const Case cases[] = {
        {"the folder locked as saves once locked it",
         [] {
             const int fd = ::open(".", O_RDONLY | O_DIRECTORY);
             ::flock(fd, LOCK_EX);
             return fd;
         }},
        {"the file's own lock held for ever",
         [] {
             const int fd = ::open("SMITH.FLD", O_RDWR);
             // Zeroed fields matter: start 0 and length 0 cover the whole file, and the F_OFD
             // commands require l_pid to be 0. Such a lock belongs to the open file description,
             // so it blocks the save even within this one process; a classic F_SETLK lock would
             // not.
             struct flock lock {};
             lock.l_type = F_WRLCK;
             lock.l_whence = SEEK_SET;
             ::fcntl(fd, F_OFD_SETLK, &lock);
             return fd;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes("SMITH.FLD", ExampleFile);
        load("smith\r");
        state->portfolio.fund(1).name = "Mine";
        const int held = c.hold();
        // Set to zero after the load, so the limit below measures only the waiting done by the
        // save.
        t.backend.pausedMs = 0;
        ASSERT_NO_THROW(resave("y"));
        ::close(held);
        EXPECT_NE(readBytes("SMITH.FLD").find("\"Mine\""), std::string::npos) << t.dump();
        EXPECT_EQ(rowHolding("Another program"), 0) << t.dump();
        EXPECT_LE(t.backend.pausedMs, 3100) << "waited a moment at most";
        EXPECT_EQ(filesHere(), std::set<std::string>{"SMITH.FLD"});
    }
}

TEST_F(FileDialogs, ASaveSweepsTheTemporariesOfSavesThatDiedBeforeTheirRename) {
    writeBytes("SMITH.FLD", ExampleFile);
    // Has the name pattern of a save's temporary, with eight characters before ".tmp", and the
    // contents of a write that stopped early.
    writeBytes("SMITH.FLD.deadSave.tmp", "2,1,\"All");
    load("smith\r");
    resave("y");
    EXPECT_EQ(filesHere(), std::set<std::string>{"SMITH.FLD"});
}

// No question and no message waits for its key while the file's lock is held, nor does
// the lock outlive the save.
TEST_F(FileDialogs, TheLockIsNeverHeldWhileAKeyIsAwaited) {
    struct WatchingBackend : screenkit::ScriptedBackend {
        std::vector<bool> fileFree;
        std::string readKey(int timeoutMs) override {
            const int fd = ::open("SMITH.FLD", O_RDWR);
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            // F_OFD_GETLK places no lock: it sets l_type to F_UNLCK if one could be had, and
            // otherwise describes the lock in the way. A file that cannot be opened for writing
            // counts as free, as happens to ordinary users while it is read-only.
            fileFree.push_back(fd < 0 || ::fcntl(fd, F_OFD_GETLK, &lock) != 0 || lock.l_type == F_UNLCK);
            // Closing this descriptor does not release a lock held through another open of the
            // file, as it would with classic process-wide locks. The probe thus leaves the state
            // it measures alone.
            if (fd >= 0) ::close(fd);
            return ScriptedBackend::readKey(timeoutMs);
        }
    } backend;
    screenkit::Console console(backend);
    auto watched = std::make_unique<FundbookState>(console);
    watched->menuChoice = 6;
    writeBytes("SMITH.FLD", ExampleFile);
    const auto known = screenkit::sameDataFile("SMITH.FLD");
    // Fills in the known version by hand, as no load runs in this test.
    watched->knownDataFile = screenkit::KnownDataFile{known, {}, known};
    ::chmod("SMITH.FLD", 0444);
    backend.type("smith\r\r");
    EXPECT_THROW(fundbook::savePortfolioFile(*watched), ReturnToMainMenu);
    // The expected vector has the same length and holds only true, so a single key read under the
    // lock fails the comparison.
    EXPECT_EQ(backend.fileFree, (std::vector<bool>(backend.fileFree.size(), true)))
        << "free at every key, the read-only message's included";

    ::chmod("SMITH.FLD", 0644);
    // Drops the results of the first save, so the checks below speak only of the second.
    backend.fileFree.clear();
    // The name is typed first, then "y" answers the question about replacing the changed file.
    backend.type("smith\ry");
    fundbook::savePortfolioFile(*watched);
    // Without this, two empty vectors would compare equal and the check would pass with no key
    // ever read.
    ASSERT_FALSE(backend.fileFree.empty());
    EXPECT_EQ(backend.fileFree, (std::vector<bool>(backend.fileFree.size(), true)))
        << "free while the changed-on-disk question waits";
    EXPECT_NE(readBytes("SMITH.FLD"), ExampleFile);
}

// The file is held from before the bytes are written until after the rename: no other
// save can slip in between its look at the file and the file it leaves. Another save,
// waiting for the lock, gets it only once the name holds the new file.
TEST_F(FileDialogs, TheFileIsHeldFromTheWriteThroughTheRename) {
    writeBytes("SMITH.FLD", "old\x1a");
    std::thread waiter;
    std::string seenOnceLocked;
    bool heldDuringWrite = false;
    // A kind made for this test, whose write function runs in the middle of the save and can look
    // at the lock from there. The menu choice 6 set below matches its saveMenuChoice.
    const screenkit::DataFileKind kind{
        .extension = ".FLD",
        .loadMenuChoice = 1,
        .saveMenuChoice = 6,
        .read = nullptr,
        .write =
            [&] {
                // The file saved over, opened as another save opens it to lock it.
                const int fd = ::open("SMITH.FLD", O_RDWR);
                struct flock lock {};
                lock.l_type = F_WRLCK;
                lock.l_whence = SEEK_SET;
                // F_OFD_SETLK does not wait: it fails at once if the save holds the file, and that
                // failure is the expected result.
                heldDuringWrite = ::fcntl(fd, F_OFD_SETLK, &lock) != 0;
                // The thread takes its own copies of fd and lock, because those of the write
                // function are gone when it returns. The descriptor stays on the old file even
                // after the rename, so it waits for the very lock this save holds.
                waiter = std::thread([&, fd, lock]() mutable {
                    ::fcntl(fd, F_OFD_SETLKW, &lock);
                    // Opened by name, so it shows which file the name stands for once the lock is
                    // granted: "old" if the lock was released before the rename, "new" if after.
                    seenOnceLocked = readBytes("SMITH.FLD");
                    ::close(fd);
                });
                return std::string("new\x1a");
            },
        .saved = nullptr,
    };
    state->menuChoice = 6;
    t.backend.type("smith\r");
    screenkit::saveDataFileDialog(*state, kind);
    // Waits until seenOnceLocked is written before it is read below. It returns only once the save
    // has let go of the lock.
    waiter.join();
    EXPECT_TRUE(heldDuringWrite) << t.dump();
    EXPECT_EQ(seenOnceLocked, "new\x1a") << "the lock was let go before the rename";
}
