/*
 * Builds the folders and names for captures and takes a picture from the drawn frame to a PNG file
 * and on into the album. The functions keep no state of their own: the caller holds the paths and
 * passes `who`, which opens each log line. The usual order is SetUpPictureFolders,
 * CaptureScreenPicture, WriteCapture, then MoveCaptureToAlbum or DeleteCapture. Failures are
 * logged here and returned where there is a return value, so callers need only stop.
 */
#include "pictures/PictureFiles.h"

#include <filesystem>

#include "platform/Clock.h"
#include "platform/EngineAccess.h"
#include "platform/Files.h"
#include "platform/Host.h"
#include "platform/Pictures.h"

namespace garden {

namespace fs = std::filesystem;

namespace {

std::string Replaced(std::string text, char from, char to) {
    for (char& c : text)
        if (c == from) c = to;
    return text;
}

// Without a space, find gives npos and substr returns the whole text.
std::string UpToFirstSpace(const std::string& text) { return text.substr(0, text.find(' ')); }

}  // namespace

PictureFolders SetUpPictureFolders(Engine& engine, const std::string& folderName, const std::string& who) {
    PictureFolders folders;
    const fs::path data = engine.host().persistentDataPath();
    folders.application = data.string() + "/" + folderName;
    const std::string gallery = engine.host().galleryFolder().string();
    // The gallery path and the folder name are joined with no separator between them, unlike the
    // fallback, which adds its own "/".
    folders.album = gallery.empty() ? (data / "Gallery").string() + "/" + folderName : gallery + folderName;
    folders.created = CreatePictureFolders(engine, folders.application, folders.album, who);
    // The ending "/" is added after the folders are made, so callers can append a file name
    // directly.
    folders.application += "/";
    folders.album += "/";
    return folders;
}

bool CreatePictureFolders(Engine& engine, const std::string& application, const std::string& album,
                          const std::string& who) {
    bool created = true;
    // A failure does not end the loop: the second folder is still tried, and each failure gets its
    // own log line.
    for (const std::string* folder : {&application, &album})
        if (FileError error = CreateFolder(*folder)) {
            engine.log().Error(who + ": " + error.message);
            created = false;
        }
    return created;
}

std::string CaptureDateTimeText(Engine& engine) {
    const DateTime now = engine.clock().Now();
    const Culture& culture = engine.culture();
    // "/" and ":" cannot stay in a file name: the first separates folders and the second is
    // refused by some file systems.
    return Replaced(UpToFirstSpace(culture.ShortDate(now)), '/', '-') + " " +
           Replaced(UpToFirstSpace(culture.LongTime(now)), ':', '-');
}

std::shared_ptr<const Sprite> CaptureScreenPicture(Engine& engine, const std::string& who) {
    std::string error;
    auto pixels = engine.CaptureFrame(error);
    if (!pixels) {
        engine.log().Error(who + ": cannot capture the screen: " + error);
        return nullptr;
    }
    // Kept as 24-bit colour: the capture is opaque.
    for (size_t i = 3; i < pixels->rgba.size(); i += 4) pixels->rgba[i] = 255;
    auto picture = std::make_shared<Sprite>();
    picture->id = "capture";
    // The size is read before the next line moves the pixels out.
    picture->size = {float(pixels->width), float(pixels->height)};
    picture->pixels = std::make_shared<const PixelImage>(std::move(*pixels));
    return picture;
}

bool WriteCapture(Engine& engine, const Sprite& picture, const std::string& file, const std::string& who) {
    std::string error;
    // A picture without pixels gives an empty result like a failed encoding, but leaves `error`
    // empty, which selects the "no pixels" text below.
    const std::vector<uint8_t> png = picture.pixels ? engine.pictures().EncodePng(*picture.pixels, error)
                                                    : std::vector<uint8_t>{};
    if (png.empty()) {
        engine.log().Error(who + ": cannot save " + file + ": " + (error.empty() ? "no pixels" : error));
        return false;
    }
    if (FileExists(file)) engine.log().Write(who + ": " + file + " replaces the capture taken in the same second");
    if (FileError failed = WriteFileReplacing(file, png)) {
        engine.log().Error(who + ": " + failed.message);
        return false;
    }
    return true;
}

std::optional<std::string> MoveCaptureToAlbum(Engine& engine, const std::string& from, const std::string& file,
                                              const std::string& who) {
    if (from.empty() || !FileExists(from)) {
        engine.log().Error(who + ": there is no capture to move into the album");
        return std::nullopt;
    }
    fs::path to = file;
    // Each try is built from `file`, not from the last try, so suffixes do not pile up: with
    // "a.png" and "a (2).png" taken, the result is "a (3).png".
    for (int n = 2; FileExists(to); ++n)
        to = fs::path(file).parent_path() /
             (fs::path(file).stem().string() + " (" + std::to_string(n) + ")" + fs::path(file).extension().string());
    if (FileError failed = MoveFile(from, to)) {
        engine.log().Error(who + ": " + failed.message);
        return std::nullopt;
    }
    return to.string();
}

void DeleteCapture(Engine& engine, const std::string& file, const std::string& who) {
    // Nothing to delete is no failure, so a repeated call stays silent.
    if (file.empty() || !FileExists(file)) return;
    if (FileError failed = DeleteFile(file)) engine.log().Error(who + ": " + failed.message);
}

}  // namespace garden
