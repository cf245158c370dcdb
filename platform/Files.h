// File operations the game needs under its folders, each reporting its failure
// as text instead of throwing: the game logs it and plays on.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace garden {

// Empty when the operation worked; otherwise what went wrong, naming the path.
struct FileError {
    std::string message;
    explicit operator bool() const { return !message.empty(); }
};

bool FileExists(const std::filesystem::path& file);
// Creates `folder` and its missing parents; nothing when it exists already.
FileError CreateFolder(const std::filesystem::path& folder);
// Writes `bytes` as `file`, replacing a file of that name. The bytes go to a
// temporary file beside it first and are renamed into place once complete, so
// a failed write (a full disk) leaves no half-written file and keeps the old one.
FileError WriteFileReplacing(const std::filesystem::path& file, const std::vector<uint8_t>& bytes);
// Moves `from` to `to`, replacing a file there; across file systems by copy
// and delete. A failure leaves `from` where it was.
FileError MoveFile(const std::filesystem::path& from, const std::filesystem::path& to);
// Deletes `file`; a file that is not there is no failure.
FileError DeleteFile(const std::filesystem::path& file);

}  // namespace garden
