/*
 * Exercises the rotating record backups against real files in a temporary folder. Keep puts a
 * record in file 1 and moves the older ones up a number, Newest reads file 1, and DropNewest
 * removes it so that the next older one becomes the newest. The tests read the numbered files
 * directly as well, which pins the names and order that a later run depends on.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/AtomicFile.h"
#include "platform/RecordBackups.h"
#include "support/TempFolder.h"

namespace nc {
namespace {

std::string FileText(const std::string& path) {
    std::string bytes, error;
    return ReadWholeFile(path, 1 << 20, bytes, error) == FileRead::Read ? bytes : "<none>";
}

TEST(FileRecordBackups, KeepsTheLastThreeNewestFirstInTheFilesOfThePreviousVersions) {
    TempFolder folder;
    const std::string dir = folder / "data";  // made on the first backup
    FileRecordBackups backups(dir);
    std::string error;
    EXPECT_FALSE(backups.Newest(error));
    // Having no backup yet is not an error: the result is empty and so is the message.
    EXPECT_TRUE(error.empty());
    for (const char* record : {"one", "two", "three", "four"})
        ASSERT_TRUE(backups.Keep(record, error)) << error;

    EXPECT_EQ(backups.NewestPlace(), dir + "/cloud-backup-1.txt");
    // The fourth Keep pushes "one" out, after it had moved through files 1, 2 and 3.
    EXPECT_EQ(FileText(dir + "/cloud-backup-1.txt"), "four");
    EXPECT_EQ(FileText(dir + "/cloud-backup-2.txt"), "three");
    EXPECT_EQ(FileText(dir + "/cloud-backup-3.txt"), "two");
    EXPECT_FALSE(std::filesystem::exists(dir + "/cloud-backup-4.txt"));

    // Dropping walks back through them until none is left.
    for (const char* expected : {"four", "three", "two"}) {
        auto newest = backups.Newest(error);
        ASSERT_TRUE(newest);
        EXPECT_EQ(*newest, expected);
        backups.DropNewest();
    }
    EXPECT_FALSE(backups.Newest(error));
    backups.DropNewest();  // nothing to drop
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST(FileRecordBackups, ReadsTheBackupsAnEarlierRunLeft) {
    TempFolder folder;
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(folder / "cloud-backup-1.txt", "kept before", error));
    ASSERT_TRUE(WriteFileAtomically(folder / "cloud-backup-2.txt", "older", error));
    FileRecordBackups backups(folder.path().string());
    EXPECT_EQ(backups.Newest(error).value_or(""), "kept before");
    ASSERT_TRUE(backups.Keep("now", error));
    // The files were not written by this object, yet Keep shifts them too: "older" goes from 2 to
    // 3.
    EXPECT_EQ(FileText(folder / "cloud-backup-3.txt"), "older");
}

TEST(FileRecordBackups, ABackupThatCannotBeWrittenLeavesTheOthersWhereTheyWere) {
    TempFolder folder;
    FileRecordBackups backups(folder.path().string());
    std::string error;
    ASSERT_TRUE(backups.Keep("one", error));
    ASSERT_TRUE(backups.Keep("two", error));
    // The incoming file's temporary cannot be made.
    std::filesystem::create_directory(folder / "cloud-backup-new.txt.new");
    EXPECT_FALSE(backups.Keep("three", error));
    EXPECT_FALSE(error.empty());
    // Nothing may shift before the new record is written; otherwise "two" would now be in file 2
    // and "one" in file 3.
    EXPECT_EQ(FileText(folder / "cloud-backup-1.txt"), "two");
    EXPECT_EQ(FileText(folder / "cloud-backup-2.txt"), "one");
    EXPECT_FALSE(std::filesystem::exists(folder / "cloud-backup-3.txt"));

    // A newest backup that cannot be read is none, and says why.
    std::filesystem::remove(folder / "cloud-backup-1.txt");
    std::filesystem::create_directory(folder / "cloud-backup-1.txt");
    // The message from the failed Keep is still here and would satisfy the last check by itself.
    error.clear();
    EXPECT_FALSE(backups.Newest(error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace nc
