/*
 * Turns the command line into an Options value, supplies the help text and picks the default data
 * folder. Parsing starts from the defaults in Options and overwrites a field for each option met,
 * then checks combinations once the whole list has been read. Failures inside the loop are thrown
 * and caught there, so the caller sees only an empty result and a message in `error`. Nothing is
 * printed or created on disk here; main does both.
 */
#include "app/Options.h"

#include <cstdlib>
#include <stdexcept>

namespace garden {

// Main prints this to standard output for --help and to standard error after a parse error. The
// defaults quoted in it (Splash, 1080x1920) repeat the initial values in Options, so change both
// together.
std::string UsageText() {
    return "usage: garden [options]\n"
           "  --scene NAME        start at this scene (default Splash)\n"
           "  --headless          run without a window, at a fixed frame time\n"
           "  --seconds S         headless: run this long, then quit\n"
           "  --frames N          headless: run this many frames, then quit\n"
           "  --screenshot FILE   headless: write the last frame as a PNG\n"
           "  --drive             headless: read JSON commands from standard input\n"
           "  --data-dir DIR      keep the store and every written file under DIR\n"
           "  --assets DIR        the game's assets folder\n"
           "  --seed N            seed of the game's randomness\n"
           "  --clock YYYY-MM-DDTHH:MM:SS  start the local clock at this time\n"
           "  --culture NAME      date and time text forms (en-US, en-GB, de-DE, sr-Latn-RS)\n"
           "  --fullscreen        start in full screen (F11 toggles)\n"
           "  --fps               show the frame rate (F3 toggles)\n"
           "  --stats FILE        window: at the end, write each frame's scene, CPU ms and draw calls\n"
           "  --probe-url URL     where the reachability probe asks (\"\" asks nothing)\n"
           "  --size WxH          headless: the drawn area in pixels (default 1080x1920)\n"
           "Exit status 3: another copy of the game holds the data folder; this copy\n"
           "showed so and ended without writing anything.\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like: "--scene --headless" names the scene
        // "--headless". Advancing `i` makes the loop skip the value, while `a` stays bound to the
        // option's own name for the error messages.
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) throw std::runtime_error(a + " needs a value");
            return args[++i];
        };
        try {
            if (a == "--headless") o.headless = true;
            else if (a == "--drive") o.drive = true;
            else if (a == "--fullscreen") o.fullscreen = true;
            else if (a == "--fps") o.fps = true;
            else if (a == "--help" || a == "-h") o.help = true;
            else if (a == "--screenshot") o.screenshot = value();
            else if (a == "--stats") o.stats = value();
            else if (a == "--scene") o.scene = value();
            else if (a == "--seconds") {
                o.seconds = std::stod(value());
                if (*o.seconds < 0) throw std::runtime_error("--seconds must not be negative");
            } else if (a == "--frames") {
                o.frames = std::stoi(value());
                if (*o.frames < 0) throw std::runtime_error("--frames must not be negative");
            } else if (a == "--data-dir") o.dataDir = value();
            else if (a == "--assets") o.assetsDir = value();
            else if (a == "--seed") {
                o.seed = std::stoull(value());
                // Tells an explicit "--seed 0" from no seed at all, for which main draws a random
                // one.
                o.seedGiven = true;
            } else if (a == "--clock") o.clock = value();
            else if (a == "--culture") o.culture = value();
            else if (a == "--probe-url") o.probeUrl = value();
            else if (a == "--size") {
                const std::string v = value();
                const size_t x = v.find('x');
                size_t endW = 0, endH = 0;
                if (x == std::string::npos) throw std::runtime_error("--size takes WxH, e.g. 540x960");
                o.width = std::stoi(v.substr(0, x), &endW);
                o.height = std::stoi(v.substr(x + 1), &endH);
                // Each number must use up its whole side of the x. For "540x960px", x is 3 and
                // endH is 3, but 5 characters follow the x, so it is refused.
                if (endW != x || endH != v.size() - x - 1) throw std::runtime_error("--size takes WxH, e.g. 540x960");
                if (o.width < 16 || o.height < 16 || o.width > 8192 || o.height > 8192)
                    throw std::runtime_error("--size must be between 16x16 and 8192x8192");
            }
            else throw std::runtime_error("unknown option " + a);
        } catch (const std::invalid_argument&) {
            // This handler and the next must precede the std::exception one, their base class, or
            // it would take the conversion errors and the message would not name the option.
            error = "bad value for " + a;
            return std::nullopt;
        } catch (const std::out_of_range&) {
            error = "value out of range for " + a;
            return std::nullopt;
        } catch (const std::exception& e) {
            error = e.what();
            return std::nullopt;
        }
    }
    // Checked after the loop so that options may come in any order. The optionals are tested for
    // presence, so "--frames 0" counts as given.
    if ((o.drive || o.screenshot || o.seconds || o.frames) && !o.headless) {
        error = "--drive, --screenshot, --seconds and --frames go with --headless";
        return std::nullopt;
    }
    if (o.stats && o.headless) {
        error = "--stats goes with the window (headless runs sample CPU with the drive protocol's cpu)";
        return std::nullopt;
    }
    return o;
}

std::filesystem::path DefaultDataDir() {
    // An empty variable counts as unset. With XDG_DATA_HOME=/data the result is /data/garden; with
    // neither variable usable, the folder goes under the current directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "garden";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "garden";
    return std::filesystem::current_path() / "garden-data";
}

}  // namespace garden
