// The game's screen: the drawn area in pixels and its orientation.
#pragma once

namespace garden {

enum class ScreenOrientation { Portrait, LandscapeLeft };

class Screen {
public:
    int width() const { return width_; }
    int height() const { return height_; }
    float aspect() const { return height_ > 0 ? float(width_) / float(height_) : 1.0f; }
    ScreenOrientation orientation() const { return orientation_; }
    // Turns the screen: width and height swap when the orientation changes.
    void SetOrientation(ScreenOrientation o) {
        if (o == orientation_) return;
        orientation_ = o;
        const bool landscape = o == ScreenOrientation::LandscapeLeft;
        if ((width_ > height_) != landscape) {
            const int w = width_;
            width_ = height_;
            height_ = w;
        }
    }
    // Front end: the drawn area changed size (window resize).
    void SetSize(int w, int h) { width_ = w; height_ = h; }

private:
    int width_ = 1080, height_ = 1920;
    ScreenOrientation orientation_ = ScreenOrientation::Portrait;
};

}  // namespace garden
