// The browser's facilities: new tabs for addresses, the screen wake lock, and
// a gallery inside the page's own storage. A picture put in the gallery is
// kept there (the album) and offered to the grown-up: the system share sheet
// where the browser has one, else a download.
#pragma once

#include "platform/Host.h"

namespace garden {

class WebHost final : public Host {
public:
    // `dataDir`: the data folder in the browser's storage; the gallery is its "Pictures/Garden/".
    explicit WebHost(std::filesystem::path dataDir);
    void OpenUrl(const std::string& url) override;
    void SetScreenNeverSleeps(bool never) override;
    std::filesystem::path persistentDataPath() const override { return dataDir_; }
    std::string platformName() const override { return "Web"; }
    std::filesystem::path galleryFolder() const override { return DesktopGalleryFolder(dataDir_ / "Pictures"); }
    // Granted at once: the page's own storage needs nobody's leave.
    bool CheckPermissionAndRun(std::function<void()> granted) override;
    // Offers the new picture to the grown-up (share sheet or download).
    void RefreshGallery(const std::filesystem::path& file) override;

private:
    std::filesystem::path dataDir_;
};

}  // namespace garden
