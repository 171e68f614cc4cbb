// The icon tool as a real process: `toy-rumble --render-icons DIR` draws every picture a
// catalogue record names, items on a clear background, each map wide with its own sky.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "NamedPictures.h"
#include "ProcessRunner.h"
#include "engine/window/Window.h"

namespace uitest {
namespace {

namespace fs = std::filesystem;

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    unsigned char Alpha(int x, int y) const { return rgba[(y * width + x) * 4 + 3]; }
};

Picture Read(const fs::path& path) {
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(path.string().c_str(), &p.width, &p.height, &channels, 4);
    if (!data) return p;
    p.rgba.assign(data, data + p.width * p.height * 4);
    stbi_image_free(data);
    return p;
}

// The tool's pictures, removed when the test program ends.
struct ToolDir {
    fs::path path;
    ~ToolDir() {
        std::error_code ignored;
        if (!path.empty()) fs::remove_all(path, ignored);
    }
};
ToolDir toolDir;

class IconTool : public ::testing::Test {
protected:
    // One run of the tool for every test here; its pictures go when the program ends.
    static void SetUpTestSuite() {
        std::string why;
        if (tried || !engine::Window::DisplayAvailable(why)) return;
        tried = true;
        toolDir.path = fs::temp_directory_path() / ("tr-icon-tool-" + std::to_string(::getpid()));
        const fs::path& dir = toolDir.path;
        nettest::ProcessRunner tool({TR_GAME_PATH, "--content",
                                     std::string(TR_SOURCE_DIR) + "/content", "--quiet",
                                     "--render-icons", dir.string()});
        ran = tool.Started() && tool.Wait(120);
        exitCode = tool.ExitCode();
        output = tool.Output() + tool.Errors();
    }
    void SetUp() override {
        std::string why;
        if (!engine::Window::DisplayAvailable(why)) GTEST_SKIP() << "no display: " << why;
        ASSERT_TRUE(ran) << output;
        ASSERT_EQ(exitCode, 0) << output;
    }
    static inline bool tried = false, ran = false;
    static inline int exitCode = -1;
    static inline std::string output;
};

TEST_F(IconTool, DrawsEveryPictureACatalogueRecordNames) {
    std::set<std::string> records;
    for (const Named& n : NamedSprites(std::string(TR_SOURCE_DIR) + "/content"))
        if (n.record) records.insert(n.sprite);
    ASSERT_GT(records.size(), 100u);
    std::string missing;
    for (const std::string& sprite : records)
        if (!fs::exists(toolDir.path / (sprite + ".png"))) missing += " " + sprite;
    EXPECT_EQ(missing, "");
    EXPECT_NE(output.find("icons drawn"), std::string::npos) << output;
    EXPECT_EQ(output.find("could not be"), std::string::npos) << output;
}

struct Shape {
    const char* icon;
    int width, height;
    bool clearCorners;  // an item on its own, or a map with its sky all over
};

void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.icon;
}

class IconShape : public IconTool, public ::testing::WithParamInterface<Shape> {};

TEST_P(IconShape, HasItsSizeAndBackground) {
    Picture p = Read(toolDir.path / (std::string(GetParam().icon) + ".png"));
    ASSERT_EQ(p.width, GetParam().width);
    ASSERT_EQ(p.height, GetParam().height);
    int corners = p.Alpha(0, 0) + p.Alpha(p.width - 1, 0) + p.Alpha(0, p.height - 1) +
                  p.Alpha(p.width - 1, p.height - 1);
    EXPECT_EQ(corners, GetParam().clearCorners ? 0 : 4 * 255);
    // Something is drawn: the item, the character or the map covers a good part of the frame.
    int opaque = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) opaque += p.Alpha(x, y) == 255;
    EXPECT_GT(opaque, p.width * p.height / 20);
}

INSTANTIATE_TEST_SUITE_P(
    Icons, IconShape,
    ::testing::Values(Shape{"Icon_weapon_pistol", 256, 256, true},
                      Shape{"Icon_skin_classic", 256, 256, true},  // worn by the character
                      Shape{"Icon_car_tractor", 256, 256, true},
                      Shape{"Icon_prop_crate", 256, 256, true}, Shape{"TeamIcon_B", 256, 256, true},
                      Shape{"MapIcon_City", 256, 128, false},
                      Shape{"MapIcon_SpaceStation", 256, 128, false}),
    [](const auto& info) { return std::string(info.param.icon); });

}  // namespace
}  // namespace uitest
