// What the two capture components share: their folders, the capture's file
// name from the date and time, capturing the drawn frame, and writing, moving
// and deleting the picture files, each failure written as a log line.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace garden {

class Engine;
class Sprite;

// The application folder for captures and the gallery album, each ending with "/".
struct PictureFolders {
    std::string application;
    std::string album;
    bool created = false;  // false: a folder could not be made (logged)
};

// Application folder: the persistent data folder + "/" + `folderName`.
// Album: the host's gallery folder + `folderName`; a device without a gallery
// keeps the album under the data folder ("Gallery/" + `folderName`), never in
// whatever folder the game was started from.
PictureFolders SetUpPictureFolders(Engine& engine, const std::string& folderName, const std::string& who);
// Creates those of the two folders that do not exist; false (logged) when one cannot be made.
bool CreatePictureFolders(Engine& engine, const std::string& application, const std::string& album,
                          const std::string& who);

// The date and time of a file name, from the engine's clock and culture: the
// short date cut at its first space with "/" made "-", a space, the long time
// cut at its first space with ":" made "-" ("12-17-2024 14-05-33").
std::string CaptureDateTimeText(Engine& engine);

// The frame drawn last as a picture of the screen's size, or nullptr (logged).
std::shared_ptr<const Sprite> CaptureScreenPicture(Engine& engine, const std::string& who);

// Encodes `picture` as PNG and writes it as `file`, replacing a file of that
// name; false (logged, nothing left behind) on failure.
bool WriteCapture(Engine& engine, const Sprite& picture, const std::string& file, const std::string& who);

// Moves a capture into the album as `file`; a picture already there keeps
// its place and the new one takes the next free "name (2).png". The path the
// picture now has, or nothing (logged).
std::optional<std::string> MoveCaptureToAlbum(Engine& engine, const std::string& from, const std::string& file,
                                              const std::string& who);

// Deletes `file` when there is one.
void DeleteCapture(Engine& engine, const std::string& file, const std::string& who);

}  // namespace garden
