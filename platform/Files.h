// File operations the game needs under its folders, each reporting its failure
// as text instead of throwing: the game logs it and plays on.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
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
// Renames `from` to `to` in one step (both in one folder or file system).
FileError RenameFile(const std::filesystem::path& from, const std::filesystem::path& to);
// The whole content of `file`; nullopt when it cannot be read.
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& file);
// True when both files can be read and hold the same bytes.
bool SameContent(const std::filesystem::path& a, const std::filesystem::path& b);

// For tests, a simulated kill and another file system. Every change above
// (a write, a copy, a rename, a removal) is one step. After `steps` more steps
// the process counts as killed: no later change happens and each fails with
// "the game has ended". Negative lifts it. Threads share the count.
void KillFileChangesAfter(int steps);
// For tests: moves take the path they take between two file systems (copy
// to a ".part" beside the target, rename it into place, remove the original).
void SetMovesCrossFileSystems(bool crossing);

}  // namespace garden
