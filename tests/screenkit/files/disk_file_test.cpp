// Reading a data file no larger than its format holds, and telling versions of a file apart.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "screenkit/files/disk_file.h"
#include "support/file_identity.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using screenkit::FileForReading;
using testing_support::identityWhenRead;

class DiskFile : public testing_support::InTempFolder {};

}  // namespace

TEST_F(DiskFile, AFileLargerThanTheBoundIsRefusedBeforeItIsRead) {
    writeBytes("EXACT.FLD", std::string(1000, 'x'));
    writeBytes("OVER.FLD", std::string(1001, 'x'));
    EXPECT_EQ(FileForReading("EXACT.FLD").readAll(1000), std::string(1000, 'x'));
    EXPECT_FALSE(FileForReading("OVER.FLD").readAll(1000));

    // Two gigabytes that take no room: refused by their size.
    const int fd = ::open("HUGE.FLD", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, 2LL << 30), 0);
    ::close(fd);
    FileForReading huge("HUGE.FLD");
    ASSERT_TRUE(huge.isOpen());
    EXPECT_FALSE(huge.readAll(1 << 20));
}

TEST_F(DiskFile, OnlyRegularFilesOpenAndAFifoDoesNotWait) {
    fs::create_directory("FOLDER.FLD");
    ASSERT_EQ(::mkfifo("PIPE.FLD", 0600), 0);
    fs::create_symlink("NOWHERE.FLD", "DANGLING.FLD");
    for (const char* name : {"FOLDER.FLD", "PIPE.FLD", "DANGLING.FLD", "MISSING.FLD"})
        EXPECT_FALSE(FileForReading(name).isOpen()) << name;
    writeBytes("REAL.FLD", "data");
    fs::create_symlink("REAL.FLD", "LINK.FLD");
    FileForReading link("LINK.FLD");
    ASSERT_TRUE(link.isOpen());
    EXPECT_EQ(link.identity(), identityWhenRead("REAL.FLD"));
    EXPECT_EQ(link.readAll(100), "data");
}

TEST_F(DiskFile, IdentityChangesWithEveryNewVersion) {
    writeBytes("A.FLD", "first");
    const auto first = identityWhenRead("A.FLD");
    ASSERT_TRUE(first);
    EXPECT_EQ(identityWhenRead("A.FLD"), first);

    // The same size written in place, a moment later by the clock's finest step.
    writeBytes("A.FLD", "FIRST");
    timespec later[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(first->modifiedSeconds), first->modifiedNanoseconds + 1}};
    if (later[1].tv_nsec >= 1000000000) later[1] = {later[1].tv_sec + 1, 0};
    ASSERT_EQ(::utimensat(AT_FDCWD, "A.FLD", later, 0), 0);
    EXPECT_NE(identityWhenRead("A.FLD"), first);
    EXPECT_EQ(identityWhenRead("A.FLD")->size, first->size);

    // Another file under the name, with the old one's size and time.
    writeBytes("B.FLD", "other");
    const timespec same[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(first->modifiedSeconds), first->modifiedNanoseconds}};
    ASSERT_EQ(::utimensat(AT_FDCWD, "B.FLD", same, 0), 0);
    fs::rename("B.FLD", "A.FLD");
    EXPECT_NE(identityWhenRead("A.FLD"), first);
    EXPECT_FALSE(identityWhenRead("B.FLD"));
}

// An edit that keeps the size and puts the modification time back, as `touch -r` does,
// still moves the change time, which nobody can set.
TEST_F(DiskFile, AnEditWithItsModificationTimePutBackIsStillAnotherVersion) {
    writeBytes("A.FLD", "first");
    struct stat before {};
    ASSERT_EQ(::stat("A.FLD", &before), 0);
    const auto first = identityWhenRead("A.FLD");
    // The clock's coarse step could give the edit the very same change time: wait it out.
    struct stat now {};
    do {
        const int fd = ::open("A.FLD", O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, "FIRST", 5, 0), 5);
        ::close(fd);
        const timespec back[2] = {{0, UTIME_OMIT}, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, "A.FLD", back, 0), 0);
        ASSERT_EQ(::stat("A.FLD", &now), 0);
    } while (now.st_ctim.tv_sec == before.st_ctim.tv_sec && now.st_ctim.tv_nsec == before.st_ctim.tv_nsec);
    const auto edited = identityWhenRead("A.FLD");
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->size, first->size);
    EXPECT_EQ(edited->modifiedSeconds, first->modifiedSeconds);
    EXPECT_EQ(edited->modifiedNanoseconds, first->modifiedNanoseconds);
    EXPECT_NE(edited, first);
}

TEST_F(DiskFile, AFileThatGrowsBetweenOpenAndReadIsStillBound) {
    struct Case {
        std::size_t whenOpened;
        std::size_t whenRead;
        bool taken;  // whole, as it is when read; else refused
    };
    const std::size_t largest = 1000;
    const Case cases[] = {
        {0, 10, true},            // the spare byte shows it, the rest is read too
        {100, 1000, true},        // grown up to the bound
        {100, 1001, false},       // one past it
        {1000, 1001, false},      // at the bound when opened, one past it when read
        {100, 1 << 20, false},    // far past it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.whenOpened) + " bytes growing to " + std::to_string(c.whenRead));
        writeBytes("GROWING.FLD", std::string(c.whenOpened, 'x'));
        FileForReading growing("GROWING.FLD");
        ASSERT_TRUE(growing.isOpen());
        writeBytes("GROWING.FLD", std::string(c.whenRead, 'y'));
        const auto content = growing.readAll(largest);
        ASSERT_EQ(content.has_value(), c.taken);
        if (c.taken) {
            EXPECT_EQ(*content, std::string(c.whenRead, 'y'));
        }
    }
}
