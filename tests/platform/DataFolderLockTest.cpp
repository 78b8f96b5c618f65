#include "platform/DataFolderLock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace nc {
namespace {

namespace fs = std::filesystem;

TEST(DataFolderLockTest, OneHolderAtATimeAndFreeAgainWhenItGoes) {
    const fs::path dir = fs::path(::testing::TempDir()) / ("nc_lock_" + std::to_string(getpid())) / "data";
    fs::remove_all(dir.parent_path());
    std::string why;
    std::unique_ptr<DataFolderLock> first, second;
    ASSERT_EQ(DataFolderLock::Acquire(dir.string(), first, why), DataFolderLock::Result::Locked) << why;
    EXPECT_TRUE(fs::exists(dir / "lock"));  // the folder is made on the way
    // A second open of the lock file is what a second game would hold: refused, not blocked.
    EXPECT_EQ(DataFolderLock::Acquire(dir.string(), second, why), DataFolderLock::Result::HeldElsewhere);
    EXPECT_EQ(second, nullptr);
    first.reset();
    EXPECT_EQ(DataFolderLock::Acquire(dir.string(), second, why), DataFolderLock::Result::Locked) << why;
    fs::remove_all(dir.parent_path());
}

TEST(DataFolderLockTest, AFolderWhereNoLockFileCanBeMadeIsSaidNotFatal) {
    const fs::path file = fs::path(::testing::TempDir()) / ("nc_lock_file_" + std::to_string(getpid()));
    {
        std::FILE* f = std::fopen(file.c_str(), "w");
        ASSERT_TRUE(f);
        std::fclose(f);
    }
    std::string why;
    std::unique_ptr<DataFolderLock> lock;
    // A plain file where the folder should be: nothing can be made under it.
    EXPECT_EQ(DataFolderLock::Acquire(file.string(), lock, why), DataFolderLock::Result::NoLock);
    EXPECT_NE(why.find(file.string()), std::string::npos) << why;
    fs::remove(file);
}

}  // namespace
}  // namespace nc
