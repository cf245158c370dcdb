/*
 * Checks how Assets turns a folder of pictures and sounds into ids, sizes and lengths, and what it
 * does with files it can't use. The helpers build small SVG, PNG and WAV contents in memory and
 * write them under a temporary folder. Assets reads that folder in its constructor, so a test has
 * to write its files before making one. Unreadable files and bad manifests end up in problems(),
 * two files for one id throw, and ids that nobody knows can become placeholders on request.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "TempDir.h"
#include "platform/Assets.h"

namespace garden {
namespace {

namespace fs = std::filesystem;

// The stream is binary because text mode may translate line ends on some platforms, which would
// damage the bytes of a PNG or WAV.
void Write(const fs::path& p, std::string_view bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// Low byte first, as RIFF stores its numbers: 8000 is 0x1F40 and is written as 40 1F.
void Put16(std::string& s, uint16_t v) { s += char(v & 0xFF), s += char(v >> 8); }
// Shifting the value keeps the output the same whatever the byte order of the machine running the
// tests.
void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xFF);
}

// The defaults describe one second of 16-bit mono PCM, 8000 frames at a rate of 8000. Tests name
// just the fields that differ, and designated initializers must follow the order of declaration,
// so reordering these fields breaks them.
struct WavShape {
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 8000;
    uint16_t bits = 16;
    uint32_t frames = 8000;
    bool extensible = false;
    uint16_t subFormat = 1;
    bool listChunkFirst = false;  // an odd-sized chunk before fmt
    uint32_t declaredDataBytes = 0;  // 0: the true size
};

// Chunks are built as separate strings and joined afterwards, because each chunk's size stands in
// front of its contents.
std::string Wav(const WavShape& w) {
    std::string fmt;
    // Bytes in one frame across all channels: 16-bit stereo gives 2 * 16 / 8 = 4. The division
    // drops remainders, so 12-bit mono gives 1.
    const uint16_t block = uint16_t(w.channels * w.bits / 8);
    // The tag 0xFFFE marks the extensible layout, where the real format comes from the subformat
    // in the extension written below.
    Put16(fmt, w.extensible ? 0xFFFE : w.format);
    Put16(fmt, w.channels);
    Put32(fmt, w.rate);
    Put32(fmt, w.rate * block);
    Put16(fmt, block);
    Put16(fmt, w.bits);
    if (w.extensible) {
        // The size of the extension that follows: 2 + 4 + 2 + 14 = 22 bytes. Changing what is
        // appended below means changing this too.
        Put16(fmt, 22);
        Put16(fmt, w.bits);
        Put32(fmt, 0);
        Put16(fmt, w.subFormat);
        // The length is given explicitly because the bytes include zeros, at which a plain C
        // string would end.
        fmt += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    }
    std::string body = "WAVE";
    if (w.listChunkFirst) {
        body += "LIST";
        // The size says 3 although 4 bytes follow: RIFF pads an odd chunk to an even length and
        // leaves the pad byte out of the size. A reader that steps by 3 would look for "fmt " one
        // byte too early.
        Put32(body, 3);
        body += std::string("abc\0", 4);  // padded to even
    }
    body += "fmt ";
    Put32(body, uint32_t(fmt.size()));
    body += fmt;
    const uint32_t dataBytes = w.frames * block;
    body += "data";
    // A declared size changes only the header; the next line still writes the true number of
    // bytes, so a larger value gives a file that looks cut short.
    Put32(body, w.declaredDataBytes ? w.declaredDataBytes : dataBytes);
    body += std::string(dataBytes, '\0');
    std::string out = "RIFF";
    // The RIFF size covers everything after itself, so it includes the "WAVE" tag at the start of
    // body.
    Put32(out, uint32_t(body.size()));
    return out + body;
}

// Writes only the signature and the header chunk, with no picture data and zeros where the
// checksum goes. That is enough here because only the size is read from it.
std::string Png(uint32_t w, uint32_t h) {
    std::string s("\x89PNG\r\n\x1A\n", 8);
    s += std::string("\0\0\0\x0D", 4) + "IHDR";
    // PNG numbers are stored high byte first, the reverse of the WAV helpers: a width of 64
    // becomes 00 00 00 40.
    for (uint32_t v : {w, h})
        for (int i = 3; i >= 0; --i) s += char((v >> (8 * i)) & 0xFF);
    s += std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0');
    return s;
}

// Returns the message of a runtime_error, or a fixed text when nothing was thrown, so that a later
// check on the message fails readably. Other kinds of exception pass through and fail the test.
std::string ErrorOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(no error)";
}

// Being a macro, it reports a failure at the line of the test that used it. Its arguments appear
// twice, so they should have no side effects.
#define EXPECT_MENTIONS(text, part) \
    EXPECT_NE(std::string(text).find(part), std::string::npos) << "\"" << (text) << "\" should mention " << (part)

class AssetsFolder : public ::testing::Test {
protected:
    testing::TempDir tmp;
    fs::path dir = tmp.path() / "assets";
    void File(const std::string& rel, std::string_view bytes) { Write(dir / rel, bytes); }
};

TEST(Assets, EmptyOrMissingFolderIsValidAndEmpty) {
    testing::TempDir tmp;
    // Three ways to have no assets: no path at all, a folder that does not exist, and one that
    // exists but is empty.
    for (const fs::path& p : {fs::path(), tmp.path() / "nowhere", tmp.path()}) {
        Assets a(p);
        EXPECT_TRUE(a.AllSprites().empty()) << p;
        EXPECT_EQ(a.FindSprite("x"), nullptr);
        EXPECT_EQ(a.FindClip("x"), nullptr);
    }
}

TEST_F(AssetsFolder, DiscoversPicturesAndSoundsByRelativePath) {
    File("pictures/tools/rake.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="80px"></svg>)");
    File("pictures/bg.svg", R"(<svg viewBox="0 0 300 200"/>)");
    File("pictures/deep/a/icon.png", Png(64, 32));
    File("pictures/readme.txt", "not a picture");
    // A length is frames over rate, so this is 11025 / 22050 = 0.5 seconds, and the theme below is
    // 16000 / 8000 = 2 whatever its channels and bits.
    File("sounds/click.wav", Wav({.channels = 1, .rate = 22050, .bits = 16, .frames = 11025}));
    File("sounds/music/theme.wav", Wav({.channels = 2, .rate = 8000, .bits = 8, .frames = 16000}));
    Assets a(dir);

    std::vector<std::string> ids;
    for (const Sprite* s : a.AllSprites()) ids.push_back(s->id);
    // The list comes back sorted by id, not in the order the files were written, and the text file
    // is left out.
    EXPECT_EQ(ids, (std::vector<std::string>{"bg", "deep/a/icon", "tools/rake"}));

    const Sprite* rake = a.FindSprite("tools/rake");
    ASSERT_NE(rake, nullptr);
    EXPECT_EQ(rake->size, (Vec2{120, 80}));
    EXPECT_EQ(rake->pixelsPerUnit, 100);
    EXPECT_TRUE(fs::equivalent(rake->file, dir / "pictures/tools/rake.svg"));
    EXPECT_EQ(a.FindSprite("bg")->size, (Vec2{300, 200}));
    EXPECT_EQ(a.FindSprite("deep/a/icon")->size, (Vec2{64, 32}));
    // An id is the path below "pictures" without its extension, so the full file name finds
    // nothing.
    EXPECT_EQ(a.FindSprite("tools/rake.svg"), nullptr);
    EXPECT_EQ(a.FindSprite("readme"), nullptr);

    const AudioClip* click = a.FindClip("click");
    ASSERT_NE(click, nullptr);
    EXPECT_FLOAT_EQ(click->length, 0.5f);
    ASSERT_NE(a.FindClip("music/theme"), nullptr);
    EXPECT_FLOAT_EQ(a.FindClip("music/theme")->length, 2.0f);
}

TEST_F(AssetsFolder, OneIdMayNameAPictureAndASound) {
    File("pictures/ui/click.svg", R"(<svg width="60" height="60"/>)");
    File("sounds/ui/click.wav", Wav({.rate = 1000, .frames = 500}));
    File("manifest.json", R"({"pictures": {"button": {"file": "pictures/ui/click.svg"}},
                               "sounds": {"button": {"file": "sounds/ui/click.wav"}}})");
    Assets a(dir);
    // The message is evaluated only when the expectation fails, that is when the list has a first
    // entry; front() on an empty list would be undefined.
    EXPECT_TRUE(a.problems().empty()) << a.problems().front();
    for (const char* id : {"ui/click", "button"}) {
        SCOPED_TRACE(id);
        ASSERT_NE(a.FindSprite(id), nullptr);
        ASSERT_NE(a.FindClip(id), nullptr);
        EXPECT_EQ(a.FindSprite(id)->size, (Vec2{60, 60}));
        EXPECT_FLOAT_EQ(a.FindClip(id)->length, 0.5f);
    }
    // A placeholder of one kind leaves the other kind's entry alone.
    a.DegradeUnknownIds([](std::string_view) {});
    // The id is unknown to both kinds, so a sound found under it on the next line could only have
    // come from this picture placeholder.
    EXPECT_TRUE(a.MissingSprite("ui/tap").missing);
    EXPECT_EQ(a.FindClip("ui/tap"), nullptr);
    EXPECT_FALSE(a.MissingClip("ui/click").missing) << "a known sound is no placeholder";
}

struct SvgCase {
    const char* text;
    Vec2 size;
};

TEST_F(AssetsFolder, SvgSizeFromTheRootElement) {
    // Plain and "px" numbers count as sizes; percentages and inches do not, and the viewBox takes
    // over. When only one side is given, the other follows the viewBox's proportions: width 100
    // with a 50 by 25 box gives height 50, and height 100 gives width 200. The long case makes
    // sure that a tag inside a comment and the width of an inner element are passed over.
    const SvgCase cases[] = {
        {R"(<svg width="10" height="20"/>)", {10, 20}},
        {R"(<svg width=' 10.5px ' height='20px'></svg>)", {10.5f, 20}},
        {R"(<svg width="100%" height="100%" viewBox="0 0 40 30"/>)", {40, 30}},
        {R"(<svg height="2in" viewBox="-5,-5,50,25"/>)", {50, 25}},
        {R"(<svg width="100" viewBox="0 0 50 25"/>)", {100, 50}},
        {R"(<svg height="100" viewBox="0 0 50 25"/>)", {200, 100}},
        {"\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- a <svg width=\"1\" height=\"1\"> in a comment -->\n"
         "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" [ <!ENTITY x \"y\"> ]>\n"
         "<svg\n  xmlns=\"http://www.w3.org/2000/svg\"\n  width=\"64\"\n  height=\"48\">\n<rect width=\"999\"/></svg>",
         {64, 48}},
        {R"(<svg:svg xmlns:svg="http://www.w3.org/2000/svg" width="7" height="9"/>)", {7, 9}},
    };
    int n = 0;
    // The counter gives each case its file name and is reset before the second loop, which must
    // walk the cases in the same order to match them up again.
    for (const auto& c : cases) File("pictures/p" + std::to_string(n++) + ".svg", c.text);
    Assets a(dir);
    n = 0;
    for (const auto& c : cases) {
        const Sprite* s = a.FindSprite("p" + std::to_string(n++));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->size, c.size) << c.text;
    }
}

TEST_F(AssetsFolder, UnreadablePictureNamesTheFile) {
    // The cases fail for different reasons: no size, the wrong root element, a tag that never
    // closes, wrong content behind a .png name, a file shorter than the signature, and a
    // well-formed header with a width of 0.
    const std::pair<const char*, std::string> cases[] = {
        {"nosize.svg", R"(<svg xmlns="http://www.w3.org/2000/svg"><rect/></svg>)"},
        {"html.svg", "<html width=\"10\" height=\"10\"></html>"},
        {"broken.svg", "<svg width=\"10"},
        {"fake.png", "GIF89a not a png at all, long enough"},
        {"short.png", "\x89PNG"},
        {"zero.png", Png(0, 10)},
    };
    for (const auto& [name, bytes] : cases) {
        // A new folder for each case keeps the earlier broken files out, so exactly one problem is
        // expected.
        testing::TempDir t;
        Write(t.path() / "pictures" / name, bytes);
        Assets a(t.path());
        ASSERT_EQ(a.problems().size(), 1u) << name;
        EXPECT_MENTIONS(a.problems()[0], (t.path() / "pictures" / name).string());
        EXPECT_MENTIONS(a.problems()[0], "drawn as a placeholder");
        const Sprite* s = a.FindSprite(fs::path(name).stem().string());
        ASSERT_NE(s, nullptr) << "the id stays known, so scenes naming it still load";
        EXPECT_TRUE(s->missing);
    }
}

TEST_F(AssetsFolder, TwoFilesForOneIdAreRefused) {
    File("pictures/tools/rake.svg", R"(<svg width="1" height="1"/>)");
    File("pictures/tools/rake.png", Png(1, 1));
    // The extension is not part of the id, so both files claim "tools/rake". This throws from the
    // constructor, unlike an unreadable file, which is noted in problems() and loading goes on.
    const std::string error = ErrorOf([&] { Assets a(dir); });
    EXPECT_MENTIONS(error, "tools/rake");
    EXPECT_MENTIONS(error, "rake.svg");
    EXPECT_MENTIONS(error, "rake.png");
}

TEST_F(AssetsFolder, BadWavPlaysSilenceWithALineNamingTheFile) {
    File("sounds/ok.wav", Wav({}));
    // The tags at the start are right but no usable format chunk follows, so the failure comes
    // from the contents and not from the first bytes.
    File("sounds/bad.wav", "RIFF....WAVEnothing useful");
    Assets a(dir);
    ASSERT_EQ(a.problems().size(), 1u);
    EXPECT_MENTIONS(a.problems()[0], (dir / "sounds/bad.wav").string());
    EXPECT_MENTIONS(a.problems()[0], "plays silence");
    ASSERT_NE(a.FindClip("bad"), nullptr);
    EXPECT_TRUE(a.FindClip("bad")->missing);
    EXPECT_EQ(a.FindClip("bad")->length, 0.0f);
    EXPECT_FALSE(a.FindClip("ok")->missing);
}

struct WavCase {
    const char* name;
    std::string bytes;
    float seconds;
};

TEST(WavLength, ReadsTheRiffHeader) {
    // The header declares 4000 bytes but only 500 * 2 = 1000 follow. At 2000 bytes a second that
    // is 0.5 seconds; believing the header would give 2.
    std::string truncated = Wav({.channels = 1, .rate = 1000, .bits = 16, .frames = 500, .declaredDataBytes = 4000});
    std::string noData = Wav({});
    // Cuts the file right before its data chunk and leaves a complete format chunk.
    noData.resize(noData.find("data"));
    // Here the data chunk comes with no format before it, so there is no rate to work out a length
    // from.
    std::string dataFirst = "RIFF";
    Put32(dataFirst, 16);
    dataFirst += "WAVEdata";
    Put32(dataFirst, 0);
    // The expected length is frames over rate for PCM and float: 22050 / 44100 = 0.5 and 12000 /
    // 48000 = 0.25. Other formats, odd sample sizes and broken layouts give 0 instead of an error.
    const WavCase cases[] = {
        {"pcm16 stereo", Wav({.channels = 2, .rate = 44100, .bits = 16, .frames = 22050}), 0.5f},
        {"pcm24 mono", Wav({.channels = 1, .rate = 48000, .bits = 24, .frames = 12000}), 0.25f},
        {"pcm8", Wav({.channels = 1, .rate = 8000, .bits = 8, .frames = 24000}), 3.0f},
        {"float32", Wav({.format = 3, .channels = 2, .rate = 1000, .bits = 32, .frames = 1500}), 1.5f},
        {"extensible pcm", Wav({.channels = 2, .rate = 2000, .bits = 16, .frames = 1000, .extensible = true}), 0.5f},
        {"list chunk first", Wav({.rate = 4000, .frames = 1000, .listChunkFirst = true}), 0.25f},
        {"empty data", Wav({.frames = 0}), 0.0f},
        {"truncated data plays what it holds", truncated, 0.5f},
        {"adpcm", Wav({.format = 2, .bits = 16}), 0.0f},
        {"extensible non-pcm", Wav({.extensible = true, .subFormat = 2}), 0.0f},
        {"odd bits", Wav({.bits = 12}), 0.0f},
        {"no data chunk", noData, 0.0f},
        {"data before fmt", dataFirst, 0.0f},
        {"not riff", "RIFX\x10\0\0\0WAVEfmt ", 0.0f},
        {"empty file", "", 0.0f},
    };
    testing::TempDir t;
    for (const auto& c : cases) {
        const fs::path p = t.path() / "case.wav";
        // Opening the file for writing truncates it, so a short case is not followed by leftovers
        // of a longer one before it.
        Write(p, c.bytes);
        EXPECT_FLOAT_EQ(WavLength(p), c.seconds) << c.name;
    }
    EXPECT_EQ(WavLength(t.path() / "missing.wav"), 0.0f);
}

TEST_F(AssetsFolder, ManifestAddsAliasesAndOverrides) {
    File("pictures/tools/rake.svg", R"(<svg width="120" height="80"/>)");
    File("pictures/flower.svg", R"(<svg width="50" height="50"/>)");
    File("extra/logo.svg", R"(<svg width="30" height="10"/>)");
    File("sounds/click.wav", Wav({.rate = 1000, .frames = 250}));
    // The entries cover four situations: a second name for a discovered picture, new values for an
    // id that discovery already found, a file outside the "pictures" folder, and a second name
    // with a size of its own.
    File("manifest.json", R"({
        "pictures": {
            "rakeAlias": {"file": "pictures/tools/rake.svg"},
            "flower": {"file": "pictures/flower.svg", "size": [10, 20], "pixelsPerUnit": 50},
            "logo": {"file": "extra/logo.svg"},
            "bigRake": {"file": "pictures/tools/rake.svg", "size": [240, 160]}
        },
        "sounds": {"buttonClick": {"file": "sounds/click.wav"}}
    })");
    Assets a(dir);
    const Sprite* rake = a.FindSprite("tools/rake");
    ASSERT_NE(rake, nullptr);
    EXPECT_EQ(a.FindSprite("rakeAlias"), rake);  // an alias is the same picture
    const Sprite* big = a.FindSprite("bigRake");
    ASSERT_NE(big, nullptr);
    // The override makes this a separate sprite, so the size of the shared picture stays as its
    // file says.
    EXPECT_NE(big, rake);
    EXPECT_EQ(big->size, (Vec2{240, 160}));
    EXPECT_EQ(a.FindSprite("flower")->size, (Vec2{10, 20}));
    EXPECT_EQ(a.FindSprite("flower")->pixelsPerUnit, 50);
    EXPECT_EQ(a.FindSprite("logo")->size, (Vec2{30, 10}));
    EXPECT_EQ(a.FindClip("buttonClick"), a.FindClip("click"));
    EXPECT_FLOAT_EQ(a.FindClip("click")->length, 0.25f);
    // The four are "tools/rake", "flower", "logo" and "bigRake"; "rakeAlias" points to the first
    // and is not counted.
    EXPECT_EQ(a.AllSprites().size(), 4u);  // aliases are not extra pictures
}

struct ManifestCase {
    const char* json;
    std::vector<std::string> mentions;
};

TEST_F(AssetsFolder, BadManifestNamesTheManifestEntryAndFile) {
    // Each manifest is paired with texts its problem line must contain. An empty list, as for the
    // array at the top level, leaves only the manifest's path to be checked.
    const ManifestCase cases[] = {
        {R"({"pictures": {"rake": {"file": "pictures/gone.svg"}}})", {"rake", "pictures/gone.svg"}},
        {R"({"sounds": {"music": {"file": "sounds/gone.wav"}}})", {"music", "sounds/gone.wav"}},
        {R"({"pictures": {"rake": )", {"JSON"}},
        {R"([1, 2])", {}},
        {R"({"pictures": {"rake": {"file": "pictures/ok.svg", "sise": [1, 2]}}})", {"rake", "sise"}},
        {R"({"pictures": {"rake": {"file": "pictures/ok.svg", "size": [1]}}})", {"rake", "size"}},
        {R"({"pictures": {"rake": {"file": "pictures/ok.svg", "pixelsPerUnit": 0}}})", {"rake", "pixelsPerUnit"}},
        {R"({"pictures": {"rake": {"size": [1, 2]}}})", {"rake", "file"}},
        {R"({"pictures": {"rake": "pictures/ok.svg"}})", {"rake"}},
        {R"({"sprites": {}})", {"sprites"}},
        {R"({"sounds": {"bad": {"file": "pictures/ok.svg"}}})", {"bad", "ok.svg"}},
        {R"({"pictures": {"rake": {"file": "pictures/ok.svg", "length": 2}}})",
         {"unknown key \"length\" (expected \"file\", \"size\" or \"pixelsPerUnit\")"}},
        {R"({"sounds": {"click": {"file": "sounds/click.wav", "size": [1, 2]}}})",
         {"sounds entry \"click\"", "unknown key \"size\" (expected \"file\")"}},
        {R"({"sounds": []})", {"\"sounds\" must be an object"}},
        {R"({"music": {}})", {"unknown section \"music\" (expected \"pictures\" or \"sounds\")"}},
    };
    // This file exists so that entries naming it fail for their keys or values and not for a
    // missing file. "sounds/click.wav" is never written, yet its case expects the unknown key to
    // be the one problem reported.
    File("pictures/ok.svg", R"(<svg width="1" height="1"/>)");
    for (const auto& c : cases) {
        // Each round overwrites the manifest and then makes a new Assets, since the folder is read
        // on construction.
        File("manifest.json", c.json);
        Assets a(dir);
        ASSERT_EQ(a.problems().size(), 1u) << c.json;
        const std::string& problem = a.problems()[0];
        EXPECT_MENTIONS(problem, (dir / "manifest.json").string());
        for (const auto& m : c.mentions) EXPECT_MENTIONS(problem, m);
        // The discovered files are there whatever the manifest holds.
        ASSERT_NE(a.FindSprite("pictures/ok") ? a.FindSprite("pictures/ok") : a.FindSprite("ok"), nullptr) << c.json;
    }
}

TEST_F(AssetsFolder, ManifestEntryForAMissingFileGivesAPlaceholder) {
    File("manifest.json", R"({"pictures": {"rake": {"file": "pictures/gone.svg"}}, "sounds": {"music": {"file": "sounds/gone.wav"}}})");
    Assets a(dir);
    ASSERT_EQ(a.problems().size(), 2u);
    // The problem from the pictures section comes before the one from sounds, and the indexes here
    // depend on that.
    EXPECT_MENTIONS(a.problems()[0], "no such file; drawn as a placeholder");
    EXPECT_MENTIONS(a.problems()[1], "no such file; plays silence");
    ASSERT_NE(a.FindSprite("rake"), nullptr);
    EXPECT_TRUE(a.FindSprite("rake")->missing);
    ASSERT_NE(a.FindClip("music"), nullptr);
    EXPECT_TRUE(a.FindClip("music")->missing);
}

TEST(Assets, UnknownIdsFailUnlessTheGameAsksForPlaceholders) {
    Assets a;
    EXPECT_FALSE(a.degradesUnknownIds());
    std::vector<std::string> lines;
    // The line arrives as a view, so it is copied into a string to be kept after the call.
    a.DegradeUnknownIds([&](std::string_view l) { lines.emplace_back(l); });
    const Sprite& rose = a.MissingSprite("flowers/rose");
    EXPECT_TRUE(rose.missing);
    EXPECT_EQ(&a.MissingSprite("flowers/rose"), &rose) << "one placeholder per id";
    EXPECT_EQ(a.FindSprite("flowers/rose"), &rose);
    EXPECT_TRUE(a.MissingClip("sfx/boom").missing);
    a.MissingClip("sfx/boom");
    // Four requests give two lines: asking again for an id that already has its placeholder
    // reports nothing new.
    EXPECT_EQ(lines, (std::vector<std::string>{"picture \"flowers/rose\" is missing; drawn as a placeholder",
                                               "sound \"sfx/boom\" is missing; plays silence"}));
}

TEST(Assets, TheGamesOwnAssetsLoad) {
    // The strict check: nothing shipped may be missing or unreadable.
    Assets a(GARDEN_ASSETS_DIR);
    EXPECT_TRUE(a.problems().empty()) << a.problems().front();
    EXPECT_FALSE(a.AllSprites().empty());
    // Beyond the empty problem list, each sprite must have a real area and a file on disk.
    for (const Sprite* s : a.AllSprites()) {
        EXPECT_GT(s->size.x, 0) << s->id;
        EXPECT_GT(s->size.y, 0) << s->id;
        EXPECT_TRUE(fs::exists(s->file)) << s->id;
        EXPECT_FALSE(s->missing) << s->id;
    }
}

TEST(Assets, AddSpriteReplacesInPlace) {
    Assets a;
    Sprite s;
    s.id = "shot";
    s.size = {10, 10};
    const Sprite* first = &a.AddSprite(s);
    // The same id is added again with another size; the entry is overwritten where it stands, so
    // its address does not change.
    s.size = {20, 30};
    const Sprite* second = &a.AddSprite(s);
    EXPECT_EQ(first, second);  // a field holding the picture keeps a valid pointer
    EXPECT_EQ(a.FindSprite("shot")->size, (Vec2{20, 30}));
    const AudioClip& clip = a.AddClip(AudioClip{"beep", {}, 1.5f});
    EXPECT_EQ(a.FindClip("beep"), &clip);
    // Adding twice under one id leaves one picture, and the clip is not counted among the sprites.
    EXPECT_EQ(a.AllSprites().size(), 1u);
}

// A misspelt id in a scene is met with the id that was most likely meant.
TEST(Assets, AnUnknownIdIsOfferedTheNearestKnownOneAsItsFix) {
    Assets a;
    for (const char* id : {"backgrounds/transition", "backgrounds/garden", "ui/button-round", "ui/coin"}) {
        Sprite s;
        s.id = id;
        a.AddSprite(s);
    }
    Sprite broken;
    broken.id = "ui/coins";
    // "ui/coinz" is one letter away from both "ui/coin" and "ui/coins", so this flag decides which
    // of them is offered.
    broken.missing = true;  // a known id whose file is gone is no fix
    a.AddSprite(broken);
    struct Case {
        const char* unknown;
        const char* nearest;
    };
    for (const Case& c : std::vector<Case>{
             {"backgrounds/transitoin", "backgrounds/transition"},  // two letters swapped
             {"backgrounds/gardn", "backgrounds/garden"},           // a letter dropped
             {"ui/buton-round", "ui/button-round"},
             {"ui/coinz", "ui/coin"},                               // not the missing "ui/coins"
             {"flowers/rose", ""},                                  // nothing near: no guess
             {"ui/star", ""},
         }) {
        // An empty answer means no known id is close enough to suggest.
        EXPECT_EQ(a.NearestId(AssetKind::Picture, c.unknown), c.nearest) << c.unknown;
    }
    // The search stays within one kind: no sound was added, so a near picture id does not count.
    EXPECT_EQ(a.NearestId(AssetKind::Sound, "backgrounds/transitoin"), "") << "pictures are no fix for a sound";

    std::vector<std::string> lines;
    a.DegradeUnknownIds([&](std::string_view l) { lines.emplace_back(l); });
    // The second argument says where the id was used. The line is put together from the
    // placeholder message, that place in brackets, and the nearest known id as a question.
    a.FindForContent<Sprite>("backgrounds/transitoin", "Scenes/TransitionScene.json: object \"Canvas/Curtain\"");
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "picture \"backgrounds/transitoin\" is missing; drawn as a placeholder "
                         "(Scenes/TransitionScene.json: object \"Canvas/Curtain\") "
                         "(did you mean \"backgrounds/transition\"?)"}));
}

}  // namespace
}  // namespace garden
