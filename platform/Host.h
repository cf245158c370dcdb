// Facilities of the device the game runs on, other than drawing, sound and input.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace garden {

class Host {
public:
    virtual ~Host() = default;
    // Opens an address with the system's handler.
    virtual void OpenUrl(const std::string& url) = 0;
    // Keeps the screen from sleeping while the game runs.
    virtual void SetScreenNeverSleeps(bool never) = 0;
    // The application's persistent data folder (the --data-dir when given).
    virtual std::filesystem::path persistentDataPath() const = 0;
    // "Android", "Linux", ...: the game asks only whether it is on Android.
    virtual std::string platformName() const { return "Linux"; }

    // --- the picture gallery ---
    // The device gallery folder saved pictures go into, ending with a
    // separator; empty when the device has no gallery.
    virtual std::filesystem::path galleryFolder() const { return {}; }
    // Asks for the permission to write into the gallery; `granted` runs on the
    // game's thread once it is given (perhaps before this returns), never when
    // it is refused. False when the host could not be asked at all.
    virtual bool CheckPermissionAndRun(std::function<void()> granted) {
        (void)granted;
        return false;
    }
    // Tells the gallery that `file` is new, so it shows up there.
    virtual void RefreshGallery(const std::filesystem::path& file) { (void)file; }
};

// A desktop's gallery folder: the player's pictures folder + "Garden/".
// Writing there needs no permission, and file browsers see new files by themselves.
inline std::filesystem::path DesktopGalleryFolder(const std::filesystem::path& picturesFolder) {
    return picturesFolder / "Garden/";
}

// Records what was asked and acts on nothing, so no test opens a browser.
// Its gallery is a desktop one under the data folder ("Pictures/Garden/"),
// and it grants the gallery permission at once.
class RecordingHost final : public Host {
public:
    explicit RecordingHost(std::filesystem::path dataDir)
        : gallery(DesktopGalleryFolder(dataDir / "Pictures")), dataDir_(std::move(dataDir)) {}
    void OpenUrl(const std::string& url) override { openedUrls.push_back(url); }
    void SetScreenNeverSleeps(bool never) override { screenNeverSleeps = never; }
    std::filesystem::path persistentDataPath() const override { return dataDir_; }
    std::filesystem::path galleryFolder() const override { return gallery; }
    bool CheckPermissionAndRun(std::function<void()> granted) override {
        ++permissionChecks;
        if (!reachable) return false;
        if (grantsPermission && granted) granted();
        return true;
    }
    void RefreshGallery(const std::filesystem::path& file) override { refreshedFiles.push_back(file); }

    std::vector<std::string> openedUrls;
    bool screenNeverSleeps = false;
    // The gallery folder it reports (empty: a device without a gallery).
    std::filesystem::path gallery;
    bool reachable = true;         // false: the permission check cannot be made
    bool grantsPermission = true;  // false: the player refuses
    int permissionChecks = 0;
    std::vector<std::filesystem::path> refreshedFiles;

private:
    std::filesystem::path dataDir_;
};

}  // namespace garden
