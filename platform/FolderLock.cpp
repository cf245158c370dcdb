/*
 * Takes a non-blocking flock on a descriptor that the first Acquire opens and fd_ keeps until the
 * destructor closes it, which lets the lock go. LockFolder only builds the object, so the file is
 * not touched before Acquire. A failure other than contention counts as held, with the reason left
 * in problem_.
 */
#include "platform/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace garden {
namespace {

class FileFolderLock final : public FolderLock {
public:
    explicit FileFolderLock(std::filesystem::path file) : file_(std::move(file)) {}
    ~FileFolderLock() override {
        if (fd_ >= 0) close(fd_);
    }
    FileFolderLock(const FileFolderLock&) = delete;
    FileFolderLock& operator=(const FileFolderLock&) = delete;

    bool Acquire() override {
        if (held_) return true;
        if (fd_ < 0) {
            // Opening an existing file changes nothing in it, so a second copy
            // writes nothing here.
            fd_ = open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
            // flock itself needs no write access, so a lock file this user may only read can still
            // serve.
            if (fd_ < 0) fd_ = open(file_.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd_ < 0) {
                problem_ = "cannot open " + file_.string() + ": " + std::strerror(errno);
                held_ = true;
                return true;
            }
        }
        if (flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            held_ = true;
            problem_.clear();
            return true;
        }
        // Contention alone returns false. held_ stays unset and fd_ open, so a later call tries
        // again on the same descriptor.
        if (errno == EWOULDBLOCK) {
            problem_ = file_.string() + " is held by another copy of the game";
            return false;
        }
        problem_ = "cannot lock " + file_.string() + ": " + std::strerror(errno);
        held_ = true;
        return true;
    }

    std::string problem() const override { return problem_; }

private:
    std::filesystem::path file_;
    int fd_ = -1;
    bool held_ = false;
    std::string problem_;
};

}  // namespace

std::unique_ptr<FolderLock> LockFolder(const std::filesystem::path& folder) {
    return std::make_unique<FileFolderLock>(folder / kFolderLockFile);
}

}  // namespace garden
