// Picture files read into pixels away from the frame. Reading a picture is
// the costly part of drawing it the first time (an SVG is rasterised at the
// size it is drawn), so a renderer that will soon draw a frame it has not
// drawn before (the picture maker, before a capture) hands the files to a
// loader; its thread reads them meanwhile, and the renderer takes each one
// when it draws it, reading the file itself only when the loader has none.
#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

struct SDL_Surface;
struct SDL_Thread;

namespace garden {

// A picture file as a renderer reads it: an SVG rasterised at width × height
// pixels (both positive), any other file at its own size (width and height 0).
struct PictureFile {
    std::string path;
    int width = 0, height = 0;
    bool operator<(const PictureFile& o) const {
        return std::tie(path, width, height) < std::tie(o.path, o.width, o.height);
    }
};

// The file's pixels as a new surface (the caller frees it); nullptr when it
// cannot be read, with IMG_GetError saying why. Safe on any thread.
SDL_Surface* LoadPictureFile(const PictureFile& file);

class PictureLoader {
public:
    PictureLoader() = default;
    ~PictureLoader();  // waits for the file being read; frees what was not taken
    PictureLoader(const PictureLoader&) = delete;
    PictureLoader& operator=(const PictureLoader&) = delete;

    // The files to read next, in order. Files of an earlier call that are not
    // among them are dropped, read or not (one frame's pictures are held at
    // most). A build without threads reads nothing ahead.
    void Prepare(const std::vector<PictureFile>& files);
    // The file's pixels, handed over (the caller frees them): waits while the
    // thread is reading it; nullptr when it was not asked for, not started yet
    // (the caller reads it itself, in parallel with the thread) or not readable.
    SDL_Surface* Take(const PictureFile& file);
    // Take without waiting: Taken (`surface` set, nullptr when not readable),
    // NotYet (waiting or being read) or Absent (not asked for, or taken).
    enum class Taking { Taken, NotYet, Absent };
    Taking TryTake(const PictureFile& file, SDL_Surface*& surface);
    // Files asked for are still waiting or being read.
    bool busy() const;

private:
    enum class State { Waiting, Reading, Read };
    struct Entry {
        State state = State::Waiting;
        SDL_Surface* surface = nullptr;
    };
    void Work();

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<PictureFile, Entry> entries_;
    std::deque<PictureFile> queue_;  // in order; an entry dropped or taken meanwhile is skipped
    bool stopping_ = false;
    // Started by the first Prepare. An SDL thread, so SDL frees what it keeps
    // per thread (the text of the last error) when the thread ends.
    SDL_Thread* worker_ = nullptr;
};

}  // namespace garden
