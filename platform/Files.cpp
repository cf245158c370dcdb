/*
 * Does the program's file work: reading, writing, moving, renaming and deleting, with failures
 * handed back as a FileError holding a readable sentence. Content that must be written or copied
 * is first completed under a ".part" name beside its target and then renamed over it, so the
 * target name does not show a half-written file. Writing, moving, renaming and deleting ask
 * MayChange before their main steps. It draws on one process-wide countdown, so a planned kill can
 * stop an operation between two steps and leave the disk as it stood there.
 */
#include "platform/Files.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace garden {

namespace fs = std::filesystem;

namespace {

FileError Failed(const std::string& what, const fs::path& path, const std::string& why) {
    return {what + " " + path.string() + ": " + why};
}

std::atomic<int> stepsLeft{-1};  // -1: no kill planned
std::atomic<bool> crossFileSystems{false};

// True when the next change may happen; false once a planned kill has come.
bool MayChange() {
    int left = stepsLeft.load();
    // A failed exchange reloads `left`, so two threads cannot take the same step. Planned with 2,
    // the calls give true, true, then false from there on; -1 skips the loop and gives true.
    while (left > 0 && !stepsLeft.compare_exchange_weak(left, left - 1)) {
    }
    return left != 0;
}

const char* const kEnded = "the game has ended";

// A bare file name has an empty parent path, which means the current folder.
bool Writable(const fs::path& folder) { return ::access(folder.empty() ? "." : folder.c_str(), W_OK) == 0; }

// A move that failed, naming the folder at fault: the target's when it takes
// no file (a full or read-only album), the source's when that one is locked.
FileError MoveFailed(const fs::path& from, const fs::path& to, const std::string& why) {
    // The source is blamed only when its folder is locked and the target's is writable; with both
    // writable, as on a full disk, the target is named.
    if (!Writable(to.parent_path()) || Writable(from.parent_path()))
        return {"cannot move " + from.filename().string() + " into folder " + to.parent_path().string() + ": " + why};
    return {"cannot move " + from.filename().string() + " out of folder " + from.parent_path().string() + ": " + why};
}

}  // namespace

// 0 refuses the very next change; a negative count lifts the plan.
void KillFileChangesAfter(int steps) { stepsLeft = steps < 0 ? -1 : steps; }

void SetMovesCrossFileSystems(bool crossing) { crossFileSystems = crossing; }

bool FileExists(const fs::path& file) {
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}

FileError CreateFolder(const fs::path& folder) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return {};
    fs::create_directories(folder, ec);
    if (ec) return Failed("cannot create folder", folder, ec.message());
    if (!fs::is_directory(folder, ec)) return Failed("cannot create folder", folder, "a file is in the way");
    return {};
}

// Takes two steps. After KillFileChangesAfter(1) the ".part" file is complete but `file` keeps its
// old content; a later write truncates the leftover.
FileError WriteFileReplacing(const fs::path& file, const std::vector<uint8_t>& bytes) {
    fs::path temporary = file;
    temporary += ".part";
    if (!MayChange()) return Failed("cannot write", file, kEnded);
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out) return Failed("cannot write", file, std::strerror(errno));
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // Saved at once, because fclose may overwrite errno.
    const int writeErrno = errno;
    // Closing flushes the buffer: a full disk may only show here.
    const bool closed = std::fclose(out) == 0;
    const int closeErrno = errno;
    if (!written || !closed) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return Failed("cannot write", file, std::strerror(!written ? writeErrno : closeErrno));
    }
    if (!MayChange()) return Failed("cannot write", file, kEnded);
    std::error_code ec;
    fs::rename(temporary, file, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return Failed("cannot write", file, ec.message());
    }
    return {};
}

FileError MoveFile(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    if (!fs::is_regular_file(from, ec)) return Failed("cannot move", from, "there is no such file");
    if (!crossFileSystems) {
        if (!MayChange()) return MoveFailed(from, to, kEnded);
        fs::rename(from, to, ec);
        if (!ec) return {};
        // Only a cross-device error goes on to the copy; other errors would not be cured by it.
        if (ec != std::errc::cross_device_link) return MoveFailed(from, to, ec.message());
    }
    // Another file system: copy completely, then let the original go.
    fs::path temporary = to;
    temporary += ".part";
    // The copy route takes three steps: stopped after one, `from` is intact and only the ".part"
    // copy is new; stopped after two, both names hold the content.
    if (!MayChange()) return MoveFailed(from, to, kEnded);
    fs::copy_file(from, temporary, fs::copy_options::overwrite_existing, ec);
    if (!ec && !MayChange()) return MoveFailed(from, to, kEnded);
    if (!ec) fs::rename(temporary, to, ec);
    // `ec` carries the failure of either the copy or the rename.
    if (ec) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return MoveFailed(from, to, ec.message());
    }
    if (!MayChange()) return {};  // the picture is in place; the original is left for the next start
    fs::remove(from, ec);
    return {};
}

FileError DeleteFile(const fs::path& file) {
    std::error_code ec;
    // Looks at a link itself, so a dangling one is still deleted; a missing file counts as
    // success.
    if (!fs::exists(fs::symlink_status(file, ec))) return {};
    if (!MayChange()) return Failed("cannot delete", file, kEnded);
    fs::remove(file, ec);
    if (ec) return Failed("cannot delete", file, ec.message());
    return {};
}

FileError RenameFile(const fs::path& from, const fs::path& to) {
    if (!MayChange()) return Failed("cannot rename", from, kEnded);
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) return Failed("cannot rename", from, ec.message() + " (to " + to.string() + ")");
    return {};
}

// An empty file gives an empty vector, an unreadable one nullopt.
std::optional<std::vector<uint8_t>> ReadFileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

bool SameContent(const fs::path& a, const fs::path& b) {
    const auto x = ReadFileBytes(a);
    const auto y = ReadFileBytes(b);
    // Two unreadable files do not count as equal, two empty ones do.
    return x && y && *x == *y;
}

}  // namespace garden
