// Keeping a picture of the first decoration garden: from the camera's capture
// to the open save dialog (the PNG is written off the frame meanwhile), at 540 × 960 and 1080 × 1920, through the desktop's
// picture maker (SDL's software renderer and SDL_image). Reported with the
// size of the PNG written; the routine's own 0.2 s waits are game time and
// cost nothing here, so the time is the work of the frames in between.
// The garden's pictures are read ahead when the scene starts, on a thread of
// their own, and made ready for drawing over the frames after: each garden
// here is looked at (frames in real time) until that is done, as a child
// looks at it before pressing the camera.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/GameBootstrap.h"
#include "core/GameManager.h"
#include "pictures/DialogSavePictureManager.h"
#include "pictures/PictureFiles.h"
#include "pictures/ScreenShot.h"
#include "pictures/TakeScreenShotAndSave.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/sdl/SdlPictures.h"

namespace garden::bench {
namespace {

namespace fs = std::filesystem;

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Garden {
    fs::path data;
    std::unique_ptr<Engine> engine;
    double longestLookCpuMs = 0;  // the longest frame while the pictures were made ready

    Garden(int width, int height) {
        data = fs::temp_directory_path() / ("garden-bench-" + std::to_string(width));
        fs::remove_all(data);
        fs::create_directories(data);
        EngineSettings settings;
        settings.assetsDir = GARDEN_ASSETS_DIR;
        settings.dataDir = data;
        settings.screenWidth = width;
        settings.screenHeight = height;
        EngineServices services = EngineServices::Headless(data);
        services.clock = std::make_unique<ManualClock>(*DateTime::ParseIso("2026-03-10T10:00:00"));
        services.pictures = std::make_unique<SdlPictures>();
        engine = std::make_unique<Engine>(settings, std::move(services));
        engine->log().SetEnabled(false);
        CreatePersistentObjects(*engine);
        engine->scenes().LoadScene("GardenDecoration1");
        for (int i = 0; i < 3; ++i) engine->Frame(1.0f / 60);
        // Frames go on while the pictures are read, then a second more.
        auto* maker = static_cast<SdlPictures*>(&engine->pictures());
        auto look = [&] {
            const double cpu = ThreadCpuMs();
            engine->Frame(1.0f / 60);
            longestLookCpuMs = std::max(longestLookCpuMs, ThreadCpuMs() - cpu);
        };
        for (int i = 0; i < 2000 && maker->preparing(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            look();
        }
        for (int i = 0; i < 60; ++i) look();
    }
    ~Garden() {
        engine.reset();
        fs::remove_all(data);
    }
    GameObject* Saver() { return engine->scenes().Find("DialogSavePictureManager"); }
    bool DialogOpen() {
        GameObject* dialog = engine->scenes().active().FindPath("Canvas/PopUps/PopUpDialogSavePicture");
        return dialog && dialog->activeSelf();
    }
};

void BM_CaptureToDialog(benchmark::State& state) {
    Garden garden(int(state.range(0)), int(state.range(1)));
    auto* shooter = garden.Saver()->GetComponent<TakeScreenShotAndSave>();
    auto* dialog = garden.Saver()->GetComponent<DialogSavePictureManager>();
    double pngBytes = 0;
    int frames = 0;
    for (auto _ : state) {
        shooter->TakeShotLastScreen();
        frames = 0;
        while (!garden.DialogOpen() && frames < 200) {
            garden.engine->Frame(1.0f / 60);
            ++frames;
        }
        state.PauseTiming();
        // The file is written off the frame: wait for it outside the timing.
        for (auto* shot = garden.Saver()->GetComponent<ScreenShot>(); shot && shot->writing();)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        pngBytes = double(fs::file_size(shooter->lastImageName));
        dialog->SetDialogResult(false);
        dialog->SetDialogState(false);  // the no: the file goes
        garden.engine->scenes().active().FindPath("Canvas/PopUps/PopUpDialogSavePicture")->SetActive(false);
        for (int i = 0; i < 30; ++i) garden.engine->Frame(1.0f / 60);  // the routine's last wait
        state.ResumeTiming();
    }
    state.counters["png_bytes"] = pngBytes;
    state.counters["frames"] = frames;
}
BENCHMARK(BM_CaptureToDialog)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

// The camera press as the child feels it: every frame from the press until the
// dialog is open, each timed alone; reported is the longest, in wall time and
// in the main thread's own processor time (a machine shared with other work
// stretches wall time, not the thread's own). The goal is 20 ms at 1080 × 1920.
// Also the first press's longest frame in each garden (the one that used to
// read every picture file), and the longest frame of the look before it (the
// pictures read ahead made ready, one a frame).
void BM_CameraPressLongestFrame(benchmark::State& state) {
    Garden garden(int(state.range(0)), int(state.range(1)));
    auto* shooter = garden.Saver()->GetComponent<TakeScreenShotAndSave>();
    auto* dialog = garden.Saver()->GetComponent<DialogSavePictureManager>();
    std::vector<double> longestWall, longestCpu;  // per press
    int press = 0;
    for (auto _ : state) {
        ++press;
        shooter->TakeShotLastScreen();
        double wallMax = 0, cpuMax = 0;
        for (int frames = 0; frames < 60; ++frames) {
            const auto wall = std::chrono::steady_clock::now();
            const double cpu = ThreadCpuMs();
            garden.engine->Frame(1.0f / 60);
            const double cpuMs = ThreadCpuMs() - cpu;
            if (std::getenv("GARDEN_BENCH_FRAMES") && cpuMs > 5)
                std::fprintf(stderr, "press %d of this garden, frame %d: %.1f ms\n", press, frames, cpuMs);
            cpuMax = std::max(cpuMax, cpuMs);
            wallMax = std::max(
                wallMax, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall).count());
        }
        longestWall.push_back(wallMax);
        longestCpu.push_back(cpuMax);
        state.PauseTiming();
        dialog->SetDialogResult(false);
        dialog->SetDialogState(false);
        for (int i = 0; i < 30 && FileExists(shooter->lastImageName); ++i) garden.engine->Frame(1.0f / 60);
        garden.engine->scenes().active().FindPath("Canvas/PopUps/PopUpDialogSavePicture")->SetActive(false);
        state.ResumeTiming();
    }
    // The median press: one press disturbed by the machine's other work does not decide.
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    state.counters["longest_frame_ms"] = median(longestWall);
    state.counters["longest_frame_cpu_ms"] = median(longestCpu);
    state.counters["first_press_cpu_ms"] = longestCpu.empty() ? 0.0 : longestCpu.front();
    state.counters["longest_look_frame_cpu_ms"] = garden.longestLookCpuMs;
}
BENCHMARK(BM_CameraPressLongestFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

// The two costly steps alone: drawing the frame into pixels, and PNG encoding with the write.
void BM_CaptureFrame(benchmark::State& state) {
    Garden garden(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) benchmark::DoNotOptimize(CaptureScreenPicture(*garden.engine, "bench"));
}
BENCHMARK(BM_CaptureFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

void BM_EncodeAndWritePng(benchmark::State& state) {
    Garden garden(int(state.range(0)), int(state.range(1)));
    const auto picture = CaptureScreenPicture(*garden.engine, "bench");
    const std::string file = (garden.data / "capture.png").string();
    for (auto _ : state) WriteCapture(*garden.engine, *picture, file, "bench");
    state.counters["png_bytes"] = double(fs::file_size(file));
}
BENCHMARK(BM_EncodeAndWritePng)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace garden::bench

BENCHMARK_MAIN();
