/*
 * Carries a picture from the drawn frame to the album in steps that can be picked up again when
 * cut short. A capture is written into the application folder; a yes leaves a small record in the
 * "-kept" folder beside it, holding the target path; the move then runs, and the record is deleted
 * last. At start-up SetUpPictureFolders creates both folders and has FinishPictureMoves compare
 * records, captures and ".part" files to finish or drop what was left. The order of record, move
 * and record removal is what lets that step tell a kept picture from an unanswered one.
 */
#include "pictures/PictureFiles.h"

#include <filesystem>

#include "core/GrownUpNotes.h"
#include "core/MenuManager.h"
#include "core/SoundManager.h"
#include "platform/Clock.h"
#include "platform/Component.h"
#include "platform/EngineAccess.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Host.h"
#include "platform/Pictures.h"
#include "platform/Routine.h"

namespace garden {

namespace fs = std::filesystem;

namespace {

std::string Replaced(std::string text, char from, char to) {
    for (char& c : text)
        if (c == from) c = to;
    return text;
}

std::string UpToFirstSpace(const std::string& text) { return text.substr(0, text.find(' ')); }

constexpr const char* kTopic = "pictures";
constexpr const char* kKeepExtension = ".keep";

// The two folders of `folderName`, without their closing "/".
std::pair<std::string, std::string> FolderPaths(Engine& engine, const std::string& folderName) {
    const fs::path data = engine.host().persistentDataPath();
    const std::string gallery = engine.host().galleryFolder().string();
    // With a gallery the name is joined on without a separator, so the host's gallery folder has
    // to end with its own "/".
    return {data.string() + "/" + folderName,
            gallery.empty() ? (data / "Gallery").string() + "/" + folderName : gallery + folderName};
}

// The records of kept pictures sit beside the capture folder, not in it, so
// the capture folder holds only captures.
fs::path KeepRecordsFolder(const fs::path& captureFile) {
    // A capture data/ScreenShots/a.png gives data/ScreenShots-kept here, and KeepRecordOf then
    // gives data/ScreenShots-kept/a.png.keep.
    const fs::path folder = captureFile.parent_path();
    return folder.parent_path() / (folder.filename().string() + "-kept");
}

fs::path KeepRecordOf(const fs::path& capture) {
    return KeepRecordsFolder(capture) / (capture.filename().string() + kKeepExtension);
}

// The paths are gathered before they are returned, so callers can delete files while looping over
// them. A folder that cannot be opened gives an empty list.
std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec)) files.push_back(entry.path());
    return files;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Returns `file` itself when it is free. Otherwise the number goes between stem and extension:
// with a.png and a (2).png taken, the result is a (3).png, since each try starts from the original
// name.
std::string NextFreeName(const std::string& file) {
    fs::path to = file;
    for (int n = 2; FileExists(to); ++n)
        to = fs::path(file).parent_path() /
             (fs::path(file).stem().string() + " (" + std::to_string(n) + ")" + fs::path(file).extension().string());
    return to.string();
}

void LogFailure(Engine& engine, const std::string& who, const FileError& error) {
    engine.log().Error(who + ": " + error.message);
}

// One kept picture whose move was cut short: `capture` is to be `target`.
void FinishMove(Engine& engine, const fs::path& record, const fs::path& capture, fs::path target,
                const std::string& who) {
    fs::path part = target;
    part += ".part";
    if (!FileExists(capture)) {
        // The capture went first only after the picture was in place: a
        // ".part" without its capture is broken.
        if (FileExists(part)) DeleteFile(part);
        DeleteFile(record);
        return;
    }
    if (FileExists(part)) {
        // The copy ended whole but was not renamed yet.
        if (!FileExists(target) && SameContent(part, capture)) {
            // If the rename fails, the check below finds no target and the capture is moved
            // instead.
            if (FileError e = RenameFile(part, target)) LogFailure(engine, who, e);
        } else {
            // Either the target name is taken or the copy differs from the capture; the capture is
            // still there, so no picture is lost.
            DeleteFile(part);
        }
    }
    if (FileExists(target) && SameContent(target, capture)) {
        LogLine(who + ": the kept picture " + target.string() + " is in place");
        DeleteFile(capture);
    } else {
        // Keeps the recorded name when it is free; a different picture under that name stays and
        // this one gets a number.
        target = NextFreeName(target.string());
        if (FileError e = MoveFile(capture, target)) {
            LogFailure(engine, who, e);
            return;  // the record stays: the next start tries again
        }
        LogLine(who + ": the kept picture " + target.string() + " has arrived in the album");
    }
    engine.host().RefreshGallery(target);
    DeleteFile(record);
}

}  // namespace

PictureFolders SetUpPictureFolders(Engine& engine, const std::string& folderName, const std::string& who) {
    PictureFolders folders;
    std::tie(folders.application, folders.album) = FolderPaths(engine, folderName);
    folders.created = CreatePictureFolders(engine, folders.application, folders.album, who, &folders.problem);
    if (folders.created) FinishPictureMoves(engine, folderName, who);
    folders.application += "/";
    folders.album += "/";
    return folders;
}

bool CreatePictureFolders(Engine& engine, const std::string& application, const std::string& album,
                          const std::string& who, std::string* problem) {
    bool created = true;
    // Both folders are tried even if the first fails; `problem` keeps the first message only.
    for (const std::string* folder : {&application, &album})
        if (FileError error = CreateFolder(*folder)) {
            engine.log().Error(who + ": " + error.message);
            if (problem && created) *problem = error.message;
            created = false;
        }
    return created;
}

void FinishPictureMoves(Engine& engine, const std::string& folderName, const std::string& who) {
    const auto [application, album] = FolderPaths(engine, folderName);
    // KeepRecordsFolder works from the parent of a file path, so some file name has to be
    // appended; which one makes no difference.
    const fs::path records = KeepRecordsFolder(fs::path(application) / "x");
    // Half-written files of either folder: a capture cut short, a copy of a
    // kept picture that the records below cannot vouch for.
    auto removeParts = [&](const fs::path& folder) {
        for (const fs::path& f : FilesIn(folder))
            if (f.extension() == ".part") {
                LogLine(who + ": removing the unfinished " + f.string());
                DeleteFile(f);
            }
    };
    removeParts(records);
    std::vector<std::pair<fs::path, fs::path>> kept;  // (record, capture)
    for (const fs::path& record : FilesIn(records)) {
        if (!EndsWith(record.filename().string(), kKeepExtension)) continue;
        const std::string name = record.filename().string();
        // Cuts the suffix off to get the capture back: a.png.keep in the records folder belongs to
        // a.png in the application folder.
        kept.emplace_back(record, fs::path(application) / name.substr(0, name.size() - std::string(kKeepExtension).size()));
    }
    if (!kept.empty()) {
        // Moving into the album still needs the permission; without it the kept
        // pictures wait in the capture folder for the next start.
        engine.host().CheckPermissionAndRun([&engine, kept, who] {
            // `kept` and `who` are captured by value, so the callback does not depend on this
            // function's locals.
            for (const auto& [record, capture] : kept) {
                // A record that cannot be read is handled like an empty one and deleted.
                const auto bytes = ReadFileBytes(record);
                const std::string target = bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
                if (target.empty()) {
                    DeleteFile(record);  // a record cut short: the yes did not land
                    continue;
                }
                FinishMove(engine, record, capture, target, who);
            }
        });
    }
    removeParts(application);
    // Placed after the moves are asked for, because FinishMove may still turn a whole ".part" in
    // the album into its picture.
    removeParts(album);
    // A capture without a record was never answered (the back key, quit, a kill).
    for (const fs::path& f : FilesIn(application))
        if (!FileExists(KeepRecordOf(f))) {
            LogLine(who + ": removing the capture never answered " + f.string());
            DeleteFile(f);
        }
}

bool RecordKeep(Engine& engine, const std::string& capture, const std::string& albumFile, const std::string& who) {
    const fs::path record = KeepRecordOf(capture);
    FileError error = CreateFolder(record.parent_path());
    // The record's content is just the target path as bytes; FinishPictureMoves reads it back as
    // the move's destination.
    if (!error) error = WriteFileReplacing(record, std::vector<uint8_t>(albumFile.begin(), albumFile.end()));
    if (error) {
        LogFailure(engine, who, error);
        return false;
    }
    return true;
}

void TellNoRoomForPictures(Engine& engine, const std::string& why) {
    // MoveCaptureToAlbum clears this topic after its next success.
    GrownUpNotes::Set(kTopic, "Pictures cannot be saved: " + why);
    MenuManager* menus = MenuManager::OfRootCanvas(engine);
    GameObject* message = menus ? menus->gameObject().Find("PopUps/PopUpMessage") : nullptr;
    if (message) {
        // The pop-up's labels say their text as they show it.
        menus->ShowPopUpMessage("", kNoRoomForPictures);
    } else {
        SoundManager::SpeakLine(kNoRoomForPictures);
    }
    (void)engine;
}

bool FinishCaptureWrite(Engine& engine, CaptureFile& capture, const std::string& who) {
    // No write counts as success, also after a failure has been reported and forgotten, so callers
    // still check that the file exists.
    if (!capture.write) return true;
    capture.write->Wait();
    if (ReportFailedWrite(engine, capture, who)) return false;
    return true;
}

bool ReportFailedWrite(Engine& engine, CaptureFile& capture, const std::string& who) {
    // Does not wait: a write still under way gives false, just like a successful one.
    if (!capture.write || !capture.write->done() || capture.write->error().empty()) return false;
    const std::string error = capture.write->error();
    // Forgetting the write makes a second call return false, so one failure is told once.
    capture = {};
    engine.log().Error(who + ": " + error);
    // The question is about a picture that is not there: it goes, and the child is told.
    if (GameObject* dialog = engine.scenes().active().FindPath("Canvas/PopUps/PopUpDialogSavePicture"))
        dialog->SetActive(false);
    TellNoRoomForPictures(engine, error);
    return true;
}

std::shared_ptr<PngWrite> StartCaptureWrite(Engine& engine, const Sprite& picture, const std::string& file,
                                            const std::string& who) {
    if (FileExists(file)) engine.log().Write(who + ": " + file + " replaces the capture taken in the same second");
    return StartPngWrite(engine.pictures(), picture.pixels, file);
}

std::string CaptureDateTimeText(Engine& engine) {
    const DateTime now = engine.clock().Now();
    const Culture& culture = engine.culture();
    // For example 12/17/2024 becomes 12-17-2024 and 2:05:33 PM becomes 2-05-33. A "/" would
    // otherwise split the file name into folders, and ":" is not allowed in names on some systems.
    return Replaced(UpToFirstSpace(culture.ShortDate(now)), '/', '-') + " " +
           Replaced(UpToFirstSpace(culture.LongTime(now)), ':', '-');
}

namespace {

// Runs one PrepareStep per frame and ends the first time it returns false.
Routine TakeUpPreparedPictures(Engine& engine) {
    while (engine.pictures().PrepareStep()) co_await NextFrame{};
}

}  // namespace

void PrepareScreenPicture(Component& owner, RoutineHandle& takeUp) {
    Engine& engine = owner.engine();
    engine.pictures().Prepare(engine.BuildDrawList());
    // A routine already running serves the new pictures too, since it asks the engine's picture
    // maker for the next step rather than keeping a list.
    if (!takeUp.running()) takeUp = owner.StartRoutine(TakeUpPreparedPictures(engine));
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
    picture->size = {float(pixels->width), float(pixels->height)};
    picture->pixels = std::make_shared<const PixelImage>(std::move(*pixels));
    return picture;
}

bool WriteCapture(Engine& engine, const Sprite& picture, const std::string& file, const std::string& who) {
    std::string error;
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
    const std::string to = NextFreeName(file);
    // The record names where the picture goes before it moves.
    const fs::path record = KeepRecordOf(from);
    // ScreenShot::CheckForPermission may have recorded the plain name already. The record is
    // rewritten only if it differs from the final target, for example when a.png is taken and `to`
    // has become a (2).png.
    const auto recorded = ReadFileBytes(record);
    if (!recorded || std::string(recorded->begin(), recorded->end()) != to)
        if (!RecordKeep(engine, from, to, who)) {
            TellNoRoomForPictures(engine, "cannot note which picture to keep in " + record.parent_path().string());
            return std::nullopt;
        }
    if (FileError failed = MoveFile(from, to)) {
        // The record is left in place, so the next start tries the move again.
        LogFailure(engine, who, failed);
        TellNoRoomForPictures(engine, failed.message);
        return std::nullopt;
    }
    // Goes only after the move: if the game ends between the two, the next start finds a record
    // without a capture and simply drops it.
    DeleteFile(record);
    GrownUpNotes::Clear(kTopic);
    return to;
}

void DeleteCapture(Engine& engine, const std::string& file, const std::string& who) {
    if (file.empty() || !FileExists(file)) return;
    if (FileError failed = DeleteFile(file)) engine.log().Error(who + ": " + failed.message);
}

}  // namespace garden
