// The desktop's facilities: the system browser for addresses and the screen
// saver for keeping the screen awake.
#pragma once

#include "../Host.h"

namespace garden {

class SdlHost final : public Host {
public:
    // `dataDir`: the persistent data folder the game writes to.
    explicit SdlHost(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {}
    void OpenUrl(const std::string& url) override;
    // Takes effect at once when the window is up, else when RunDesktop opens it.
    void SetScreenNeverSleeps(bool never) override;
    std::filesystem::path persistentDataPath() const override { return dataDir_; }
    std::string platformName() const override;

    bool screenNeverSleeps() const { return neverSleeps_; }
    // Front end: applies the screen-saver choice once SDL's video is running.
    void ApplyScreenSaver() const;

private:
    std::filesystem::path dataDir_;
    bool neverSleeps_ = false;
};

}  // namespace garden
