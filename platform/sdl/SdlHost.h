// The desktop's facilities: the system browser for addresses, the screen
// saver for keeping the screen awake, and the player's pictures folder as the
// gallery.
#pragma once

#include "platform/Host.h"

namespace garden {

class SdlHost final : public Host {
public:
    // `dataDir`: the persistent data folder the game writes to.
    // `picturesFolder`: where the gallery lives (empty: the player's XDG pictures folder).
    explicit SdlHost(std::filesystem::path dataDir, std::filesystem::path picturesFolder = {});
    void OpenUrl(const std::string& url) override;
    // Takes effect at once when the window is up, else when RunDesktop opens it.
    void SetScreenNeverSleeps(bool never) override;
    std::filesystem::path persistentDataPath() const override { return dataDir_; }
    std::string platformName() const override;
    std::filesystem::path galleryFolder() const override { return DesktopGalleryFolder(picturesFolder_); }
    // Granted at once: a desktop asks nobody before writing to the pictures folder.
    bool CheckPermissionAndRun(std::function<void()> granted) override;

    bool screenNeverSleeps() const { return neverSleeps_; }
    // Front end: applies the screen-saver choice once SDL's video is running.
    void ApplyScreenSaver() const;

private:
    std::filesystem::path dataDir_;
    std::filesystem::path picturesFolder_;
    bool neverSleeps_ = false;
};

// The player's pictures folder: XDG_PICTURES_DIR from the environment or
// ~/.config/user-dirs.dirs, else ~/Pictures.
std::filesystem::path XdgPicturesFolder();

}  // namespace garden
