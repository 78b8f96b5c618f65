/*
 * Checks writing a file by way of a temporary, named as the path plus ".new", and reading one back
 * under a size limit. The tests put content in place with WriteFileAtomically inside a TempFolder
 * of their own, provoke a success or a failure, then look at the returned status, the error text
 * and what is left on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/AtomicFile.h"
#include "support/TempFolder.h"

namespace nc {
namespace {

std::string Read(const std::string& path) {
    std::string bytes, error;
    // The limit of 1 MiB is far above what these tests write, so a result other than Read means a
    // real failure.
    EXPECT_EQ(ReadWholeFile(path, 1 << 20, bytes, error), FileRead::Read) << error;
    return bytes;
}

TEST(AtomicFile, AWriteReplacesTheFileWholeAndLeavesNoTemporary) {
    TempFolder folder;
    const std::string path = folder / "file.txt";
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(path, "first version, longer", error)) << error;
    // The explicit length keeps the bytes after the NUL, and the text is shorter than the first,
    // so leftover old bytes would show.
    ASSERT_TRUE(WriteFileAtomically(path, std::string("se\0cond", 7), error)) << error;
    EXPECT_EQ(Read(path), std::string("se\0cond", 7));
    EXPECT_FALSE(std::filesystem::exists(path + ".new"));
}

TEST(AtomicFile, AFailedWriteKeepsTheOldFileAndSaysWhy) {
    TempFolder folder;
    const std::string path = folder / "file.txt";
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(path, "old", error));

    // The temporary cannot be made: a folder stands in its place.
    std::filesystem::create_directory(path + ".new");
    EXPECT_FALSE(WriteFileAtomically(path, "new", error));
    EXPECT_NE(error.find("cannot write \"" + path + ".new\""), std::string::npos) << error;
    EXPECT_EQ(Read(path), "old");
    std::filesystem::remove(path + ".new");

    // The rename cannot replace a folder that holds something: the temporary is removed.
    const std::string busy = folder / "busy";
    std::filesystem::create_directories(busy + "/inside");
    error.clear();
    EXPECT_FALSE(WriteFileAtomically(busy, "new", error));
    EXPECT_NE(error.find("cannot replace \"" + busy + "\""), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(busy + ".new"));

    // A folder that does not exist.
    error.clear();
    // The error was cleared first because the busy folder's message would satisfy the next check
    // by itself.
    EXPECT_FALSE(WriteFileAtomically(folder / "missing/file.txt", "new", error));
    EXPECT_FALSE(error.empty());
}

TEST(AtomicFile, AReadTellsAMissingFileFromOneItCannotTake) {
    TempFolder folder;
    // Stale content shows that a missing file empties the output while leaving the error empty.
    std::string bytes = "stale", error;
    EXPECT_EQ(ReadWholeFile(folder / "none.txt", 100, bytes, error), FileRead::Missing);
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_TRUE(bytes.empty());

    const std::string path = folder / "file.txt";
    ASSERT_TRUE(WriteFileAtomically(path, std::string(100, 'x'), error));
    EXPECT_EQ(ReadWholeFile(path, 100, bytes, error), FileRead::Read) << "exactly at the limit";
    EXPECT_EQ(bytes.size(), 100u);
    // The buffer still holds the 100 bytes of the read before, so the empty check below proves
    // that a refused read clears it.
    EXPECT_EQ(ReadWholeFile(path, 99, bytes, error), FileRead::Failed);
    EXPECT_NE(error.find("larger than 99 bytes"), std::string::npos) << error;
    EXPECT_TRUE(bytes.empty());

    error.clear();
    EXPECT_EQ(ReadWholeFile(folder.path().string(), 100, bytes, error), FileRead::Failed) << "a folder";
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace nc
