// Whole-file writes that a crash or a power cut cannot tear, and whole-file reads with a size
// limit, for the small files the desktop keeps beside the store (record backups, the local
// game-services profile, saved games and scores).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace nc {

// Writes `bytes` to `path.new`, flushes it to the disk and renames it over `path`, so `path`
// holds the old contents or the new ones, never part of either. On failure the temporary is
// removed, `path` is untouched and `error` says why.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

enum class FileRead { Read, Missing, Failed };

// Reads the whole of `path` into `bytes`. Missing: there is no such file (`error` stays empty).
// Failed: it cannot be read or is larger than `maxBytes` (`error` says which).
FileRead ReadWholeFile(const std::string& path, size_t maxBytes, std::string& bytes, std::string& error);

}  // namespace nc
