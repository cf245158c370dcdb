// What the two capture components share: their folders, the capture's file
// name from the date and time, capturing the drawn frame, and writing, moving
// and deleting the picture files, each failure written as a log line. A
// picture the child keeps has a record of that (folder "<captures>-kept/")
// from the yes until it is in the album, so a move cut short by a kill is
// finished at the next start, and a capture never answered is removed then.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace garden {

class Component;
class Engine;
class RoutineHandle;
class PngWrite;
class Sprite;

// The folder name both components use unless the scene sets another.
inline constexpr const char* kCaptureFolderName = "ScreenShots";
// What the child hears and sees when a picture cannot be kept.
inline constexpr const char* kNoRoomForPictures = "Oops! No room for pictures right now.";

// The application folder for captures and the gallery album, each ending with "/".
struct PictureFolders {
    std::string application;
    std::string album;
    bool created = false;  // false: a folder could not be made (logged)
    std::string problem;   // why not, naming the folder
};

// Application folder: the persistent data folder + "/" + `folderName`.
// Album: the host's gallery folder + `folderName`; a device without a gallery
// keeps the album under the data folder ("Gallery/" + `folderName`), never in
// whatever folder the game was started from.
PictureFolders SetUpPictureFolders(Engine& engine, const std::string& folderName, const std::string& who);
// Creates those of the two folders that do not exist; false (logged) when one
// cannot be made, with the reason in `problem` when given.
bool CreatePictureFolders(Engine& engine, const std::string& application, const std::string& album,
                          const std::string& who, std::string* problem = nullptr);

// The start-up step for the folders of `folderName`: finishes the moves of
// kept pictures (a whole ".part" in the album becomes its picture, else the
// copy is made again), removes ".part" files that are broken or empty in both
// folders, and removes the captures that were never answered.
void FinishPictureMoves(Engine& engine, const std::string& folderName, const std::string& who);

// The child's yes, recorded before the move: `capture` is to go to `albumFile`.
// False (logged) when the record cannot be written.
bool RecordKeep(Engine& engine, const std::string& capture, const std::string& albumFile, const std::string& who);

// A picture cannot be kept: the child hears and sees kNoRoomForPictures (the
// message pop-up of the root canvas), the grown-ups' corner says `why`.
void TellNoRoomForPictures(Engine& engine, const std::string& why);

// The last capture of a component on its way to its file.
struct CaptureFile {
    std::shared_ptr<PngWrite> write;  // under way, or done and not yet looked at
    bool unanswered = false;          // offered to the child, not yet answered
};
// Waits for the write if it is still under way (at most the rest of one
// encode), logs and tells a failure once; true when the file is there.
bool FinishCaptureWrite(Engine& engine, CaptureFile& capture, const std::string& who);
// The capture's write failed: logged, told (the dialog is closed first), and
// the capture forgotten. False when it did not fail (or was looked at already).
bool ReportFailedWrite(Engine& engine, CaptureFile& capture, const std::string& who);

// Starts writing `picture` as `file` away from the frame (see PngWrite).
std::shared_ptr<PngWrite> StartCaptureWrite(Engine& engine, const Sprite& picture, const std::string& file,
                                            const std::string& who);

// The date and time of a file name, from the engine's clock and culture: the
// short date cut at its first space with "/" made "-", a space, the long time
// cut at its first space with ":" made "-" ("12-17-2024 14-05-33").
std::string CaptureDateTimeText(Engine& engine);

// Has the picture maker read ahead, off the frame, the pictures the scene
// shows now, and make them ready for drawing a little each frame on a
// routine of `owner` (`takeUp`, started unless it runs already), so that a
// capture soon after costs about one frame's drawing (at the scene's start,
// and as a capture routine begins).
void PrepareScreenPicture(Component& owner, RoutineHandle& takeUp);

// The frame drawn last as a picture of the screen's size, or nullptr (logged).
std::shared_ptr<const Sprite> CaptureScreenPicture(Engine& engine, const std::string& who);

// Encodes `picture` as PNG and writes it as `file`, replacing a file of that
// name; false (logged, nothing left behind) on failure.
bool WriteCapture(Engine& engine, const Sprite& picture, const std::string& file, const std::string& who);

// Moves a capture into the album as `file`; a picture already there keeps
// its place and the new one takes the next free "name (2).png". The keep
// record names the target before the move and goes once the picture is in
// place. The path the picture now has, or nothing (logged, and told).
std::optional<std::string> MoveCaptureToAlbum(Engine& engine, const std::string& from, const std::string& file,
                                              const std::string& who);

// Deletes `file` when there is one.
void DeleteCapture(Engine& engine, const std::string& file, const std::string& who);

}  // namespace garden
