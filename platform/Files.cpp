/*
 * Wraps std::filesystem and C stdio so that a failed disk operation comes back as a FileError
 * naming the path. New content is first completed under a ".part" name beside its target and then
 * renamed over it, both when writing and when a move has to copy. A failure on the way removes the
 * partial file and leaves the old target in place.
 */
#include "platform/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace garden {

namespace fs = std::filesystem;

namespace {

FileError Failed(const std::string& what, const fs::path& path, const std::string& why) {
    return {what + " " + path.string() + ": " + why};
}

}  // namespace

// Passing an error code keeps a failed lookup from throwing; it then counts as no file, as does a
// folder.
bool FileExists(const fs::path& file) {
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}

FileError CreateFolder(const fs::path& folder) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return {};
    fs::create_directories(folder, ec);
    if (ec) return Failed("cannot create folder", folder, ec.message());
    // The bool from create_directories only tells whether something new was made, so the folder
    // itself is looked at again.
    if (!fs::is_directory(folder, ec)) return Failed("cannot create folder", folder, "a file is in the way");
    return {};
}

FileError WriteFileReplacing(const fs::path& file, const std::vector<uint8_t>& bytes) {
    fs::path temporary = file;
    // Appends to the whole name, so save.json becomes save.json.part in the same folder and the
    // rename stays on one file system.
    temporary += ".part";
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out) return Failed("cannot write", file, std::strerror(errno));
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // Saved at once because fclose may overwrite errno.
    const int writeErrno = errno;
    // Closing flushes the buffer: a full disk may only show here.
    const bool closed = std::fclose(out) == 0;
    const int closeErrno = errno;
    if (!written || !closed) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return Failed("cannot write", file, std::strerror(!written ? writeErrno : closeErrno));
    }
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
    fs::rename(from, to, ec);
    if (!ec) return {};
    if (ec != std::errc::cross_device_link) return Failed("cannot move", from, ec.message() + " (to " + to.string() + ")");
    // Another file system: copy completely, then let the original go.
    fs::path temporary = to;
    temporary += ".part";
    // Overwriting lets a leftover ".part" file be replaced instead of blocking the move.
    fs::copy_file(from, temporary, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::rename(temporary, to, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return Failed("cannot move", from, ec.message() + " (to " + to.string() + ")");
    }
    fs::remove(from, ec);
    return {};
}

FileError DeleteFile(const fs::path& file) {
    std::error_code ec;
    fs::remove(file, ec);
    if (ec) return Failed("cannot delete", file, ec.message());
    return {};
}

}  // namespace garden
