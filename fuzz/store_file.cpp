// The progress store opened on any file at all: it opens (moving a damaged
// file aside), the game can save, and what it saved reads back after a restart.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <string>

#include "FuzzSupport.h"
#include "platform/Store.h"

using namespace garden;
namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path dir = fs::temp_directory_path() / ("garden-fuzz-store-" + std::to_string(getpid()));
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    const fs::path file = dir / "progress.sqlite";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    auto quiet = [](std::string_view) {};
    {
        SqliteStore store(file, quiet);
        if (!store.saving()) fuzz::Finding("the store cannot save");
        store.SetString("Unlocked", "1,2,3,");
        store.SetInt("Next", 3);
        store.Save();
        store.SetInt("Sound", 0);
        store.DeleteKey("MGT");
        store.Save();
        SqliteStore again(file, quiet);
        if (again.values() != store.values()) fuzz::Finding("saved values do not read back");
    }
    fs::remove_all(dir, ec);
    return 0;
}
