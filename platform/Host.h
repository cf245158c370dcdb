// Facilities of the device the game runs on, other than drawing, sound and input.
#pragma once

#include <filesystem>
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
};

// Records what was asked and acts on nothing, so no test opens a browser.
class RecordingHost final : public Host {
public:
    explicit RecordingHost(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {}
    void OpenUrl(const std::string& url) override { openedUrls.push_back(url); }
    void SetScreenNeverSleeps(bool never) override { screenNeverSleeps = never; }
    std::filesystem::path persistentDataPath() const override { return dataDir_; }

    std::vector<std::string> openedUrls;
    bool screenNeverSleeps = false;

private:
    std::filesystem::path dataDir_;
};

}  // namespace garden
