// One game per data folder: an exclusive lock (flock) on the file "lock" in the folder, held for
// the life of the object. Two games flushing into one store would undo each other key by key, so
// a second game finds the lock taken and stops before it touches the store.
//
// The lock goes with the process: a game that crashes or is killed leaves no stale lock behind.
#pragma once

#include <memory>
#include <string>

namespace nc {

class DataFolderLock {
public:
    enum class Result {
        Locked,         // this game holds the folder
        HeldElsewhere,  // another game holds it
        NoLock,         // no lock file can be made or opened (a read-only folder): nothing to guard
    };
    // Creates the folder and the lock file when missing. `why` says what failed for NoLock.
    static Result Acquire(const std::string& folder, std::unique_ptr<DataFolderLock>& lock, std::string& why);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    const std::string& Path() const { return _path; }

private:
    DataFolderLock(int fd, std::string path) : _fd(fd), _path(std::move(path)) {}
    int _fd = -1;
    std::string _path;
};

}  // namespace nc
