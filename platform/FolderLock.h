// The game's hold on its data folder for its whole run: a second copy of the
// game on the same folder finds it held, says so and ends (or, in a browser
// tab, waits) without writing anything, so two copies never play against one
// store. The store's merge rules are the second defence, for writers that take
// no lock.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace garden {

class FolderLock {
public:
    virtual ~FolderLock() = default;
    // Takes the lock if it is free, never waiting. True once this run holds it
    // (again true on later calls); false while another copy holds it.
    virtual bool Acquire() = 0;
    // Why the lock could not be taken or checked, for the log; "" when held.
    virtual std::string problem() const = 0;
};

// The desktop's lock: an exclusive advisory lock (flock) on the file
// "garden.lock" in `folder`, created when missing and left in place; the lock
// goes with the process, however it ends. A folder where the file cannot be
// made (read-only) cannot be shared safely either way: the lock then counts
// as held, and problem() says why.
std::unique_ptr<FolderLock> LockFolder(const std::filesystem::path& folder);

// The name of the lock file inside the data folder.
inline constexpr const char* kFolderLockFile = "garden.lock";

}  // namespace garden
