/*
 * Reads picture files on one worker thread and hands the pixels to whoever draws them. Prepare
 * fills a map of entries and a queue; Work takes files from the queue and moves each entry from
 * Waiting through Reading to Read; Take and TryTake remove the entry and pass its surface on. One
 * mutex guards all of this, and one condition variable signals both new work and finished reads.
 * An entry in Reading must stay in the map, because the worker writes its result there.
 */
#include "platform/sdl/PictureLoader.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <set>

namespace garden {

SDL_Surface* LoadPictureFile(const PictureFile& file) {
    if (file.width <= 0 || file.height <= 0) return IMG_Load(file.path.c_str());
    SDL_RWops* rw = SDL_RWFromFile(file.path.c_str(), "rb");
    if (!rw) return nullptr;
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, file.width, file.height);
    // The sized SVG loader leaves the stream open, so it is closed here whether or not reading
    // succeeded.
    SDL_RWclose(rw);
    return surface;
}

PictureLoader::~PictureLoader() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    // The worker finishes the file it is reading, then sees stopping_ and returns without emptying
    // the queue. Only after this wait can the entries be freed without a lock.
    if (worker_) SDL_WaitThread(worker_, nullptr);
    for (auto& [file, entry] : entries_)
        if (entry.surface) SDL_FreeSurface(entry.surface);
}

void PictureLoader::Prepare(const std::vector<PictureFile>& files) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    (void)files;  // no thread to read them on: the renderer reads each as it draws it
#else
    {
        std::lock_guard lock(mutex_);
        const std::set<PictureFile> wanted(files.begin(), files.end());
        for (auto it = entries_.begin(); it != entries_.end();) {
            // The file being read stays: the thread writes its result there.
            if (it->second.state != State::Reading && !wanted.count(it->first)) {
                if (it->second.surface) SDL_FreeSurface(it->second.surface);
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
        // A file listed twice, or still held from an earlier call, is already in the map and is
        // not queued again.
        for (const PictureFile& file : files)
            if (entries_.emplace(file, Entry{}).second) queue_.push_back(file);
        if (!worker_ && !queue_.empty()) {
            worker_ = SDL_CreateThread(
                [](void* loader) {
                    static_cast<PictureLoader*>(loader)->Work();
                    return 0;
                },
                "picture reader", this);
            // Without a thread the renderer reads each file as it draws it.
            if (!worker_) {
                entries_.clear();
                queue_.clear();
            }
        }
    }
    changed_.notify_all();
#endif
}

SDL_Surface* PictureLoader::Take(const PictureFile& file) {
    std::unique_lock lock(mutex_);
    auto it = entries_.find(file);
    if (it == entries_.end()) return nullptr;
    // A waiting entry passes straight through with a null surface and is erased, so the worker
    // later skips it and the caller reads the file itself.
    changed_.wait(lock, [&] { return it->second.state != State::Reading; });
    SDL_Surface* surface = it->second.surface;
    entries_.erase(it);
    return surface;
}

PictureLoader::Taking PictureLoader::TryTake(const PictureFile& file, SDL_Surface*& surface) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(file);
    if (it == entries_.end()) return Taking::Absent;
    if (it->second.state != State::Read) return Taking::NotYet;
    surface = it->second.surface;
    entries_.erase(it);
    return Taking::Taken;
}

bool PictureLoader::busy() const {
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(),
                       [](const auto& e) { return e.second.state != State::Read; });
}

void PictureLoader::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        const PictureFile file = std::move(queue_.front());
        queue_.pop_front();
        auto it = entries_.find(file);
        // Dropping an entry leaves its name in the queue, so a file dropped and asked for again
        // can be queued twice. The first turn reads it; the second finds it Read or gone.
        if (it == entries_.end() || it->second.state != State::Waiting) continue;  // taken or dropped
        it->second.state = State::Reading;
        // Reading runs unlocked so that Prepare, TryTake and busy are not held up by a slow file.
        lock.unlock();
        SDL_Surface* surface = LoadPictureFile(file);
        lock.lock();
        // Entries are only erased when not being read: `it` still stands.
        it->second.surface = surface;
        it->second.state = State::Read;
        changed_.notify_all();
    }
}

}  // namespace garden
