/*
 * Guards a data folder with a non-blocking flock on a file inside it, and releases it when the
 * object goes.
 */
#include "platform/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace nc {

DataFolderLock::Result DataFolderLock::Acquire(const std::string& folder,
                                               std::unique_ptr<DataFolderLock>& lock, std::string& why) {
    // An old lock is dropped first: flock treats a second open of the same file as a rival, even
    // within one process.
    lock.reset();
    std::error_code ec;
    // A failure here is left to open below, which then supplies the reason.
    std::filesystem::create_directories(folder, ec);
    const std::string path = folder + "/lock";
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // flock needs no write access: an existing lock file in a read-only folder still guards it.
    if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = "cannot open \"" + path + "\": " + std::strerror(errno);
        return Result::NoLock;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // Saved before close, which may overwrite errno.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) return Result::HeldElsewhere;
        why = "cannot lock \"" + path + "\": " + std::strerror(error);
        return Result::NoLock;
    }
    lock.reset(new DataFolderLock(fd, path));
    return Result::Locked;
}

DataFolderLock::~DataFolderLock() {
    if (_fd >= 0) ::close(_fd);  // closing the last descriptor releases the lock
}

}  // namespace nc
