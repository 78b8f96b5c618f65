/*
 * Replaces whole files by way of a temporary beside the target, and reads whole files up to a size
 * limit. A write goes through in a fixed order: data to the disk, close, rename, then a sync of
 * the folder. Failures come back as a return value with a message built from errno or an error
 * code.
 */
#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

namespace nc {

namespace {

std::string Why() {
    return std::strerror(errno);
}

// The rename is durable only once the folder that holds the name is on the disk too; a folder
// that cannot be synced still has the file, so this is best effort.
void SyncFolderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare name such as "save.dat" has no parent path; its folder is the working directory.
    if (folder.empty()) folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
    const std::string temporary = path + ".new";
    std::FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f) {
        error = "cannot write \"" + temporary + "\": " + Why();
        return false;
    }
    // Each step runs only if the one before succeeded. fflush must precede fsync, which cannot see
    // bytes still in the stdio buffer.
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0 &&
                   ::fsync(::fileno(f)) == 0;
    // Taken before fclose, which may overwrite errno.
    const std::string writeWhy = written ? "" : Why();
    if (std::fclose(f) != 0 && written) {
        written = false;
        error = "cannot write \"" + temporary + "\": " + Why();
    } else if (!written) {
        error = "cannot write \"" + temporary + "\": " + writeWhy;
    }
    if (!written) {
        std::remove(temporary.c_str());
        return false;
    }
    std::error_code ec;
    // The temporary is in the same folder, so the rename stays on one file system and replaces the
    // target in one step.
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::remove(temporary.c_str());
        error = "cannot replace \"" + path + "\": " + ec.message();
        return false;
    }
    SyncFolderOf(path);
    return true;
}

FileRead ReadWholeFile(const std::string& path, size_t maxBytes, std::string& bytes, std::string& error) {
    bytes.clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        if (errno == ENOENT) return FileRead::Missing;
        error = "cannot read \"" + path + "\": " + Why();
        return FileRead::Failed;
    }
    // One byte past the limit is enough to tell a file that is too large.
    char buffer[16384];
    bool failed = false, tooLarge = false;
    for (;;) {
        const size_t n = std::fread(buffer, 1, sizeof buffer, f);
        // Checked before appending, so bytes never grows past maxBytes: with a limit of 10, a
        // 10-byte file passes and an 11-byte one fails.
        if (bytes.size() + n > maxBytes) {
            tooLarge = true;
            break;
        }
        bytes.append(buffer, n);
        // A short read means the end or an error, and ferror tells which. A file of exactly 16384
        // bytes takes a second read, which returns 0.
        if (n < sizeof buffer) {
            failed = std::ferror(f) != 0;
            break;
        }
    }
    const std::string readWhy = failed ? Why() : "";
    std::fclose(f);
    if (tooLarge) {
        bytes.clear();
        error = "\"" + path + "\" is larger than " + std::to_string(maxBytes) + " bytes";
        return FileRead::Failed;
    }
    if (failed) {
        bytes.clear();
        error = "cannot read \"" + path + "\": " + readWhy;
        return FileRead::Failed;
    }
    return FileRead::Read;
}

}  // namespace nc
