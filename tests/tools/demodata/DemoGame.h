// The sample game the build makes from demo/ for the tests that only read it (a target gets it with
// corvel_use_demo_game), what the maker's manifest says of its pictures, and a fixture with the checks that a
// picture or a sound the game loads is there.
#pragma once

#include "engine/base/graphics2d/ImageFile.h"
#include "engine/base/sound/AudioFile.h"
#include "tools/demodata/GameFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace CorvelTest {

inline std::filesystem::path DemoGame() {
    return CORVEL_DEMO_GAME;
}

// A cell's fill as the maker's manifest in the game folder gives it, opaque; 0 when it is not listed.
inline uint32_t ManifestFill(const std::filesystem::path& game, const std::string& picture, int cell) {
    std::ifstream file(game / Tools::DemoData::kManifestName, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    Tools::DemoData::Manifest manifest;
    std::string error;
    if (!Tools::DemoData::ParseManifest(text, &manifest, &error)) {
        ADD_FAILURE() << error;
        return 0;
    }
    for (const Tools::DemoData::Manifest::Cell& listed : manifest.cells) {
        if (listed.picture == picture && listed.index == cell) {
            return 0xFF000000u | listed.colour;
        }
    }
    return 0;
}

class DemoGameTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::is_regular_file(DemoGame() / Tools::DemoData::kManifestName))
            << "the build makes the sample game in " << DemoGame().string();
    }

    // Loads through the paks as the game does; the picture's width divides into the grid's columns.
    static void ExpectPicture(const std::string& file, int cols) {
        QuonGameSDK4th::Base::Graphics::Graphics2D::CImageFile image;
        ASSERT_TRUE(image.Load(file)) << file;
        EXPECT_GT(image.GetSize().cy, 0) << file;
        EXPECT_EQ(image.GetSize().cx % cols, 0) << file;
    }
    static void ExpectSound(const std::string& file) {
        QuonGameSDK4th::Base::Sound::CAudioFileOGG ogg;
        ASSERT_TRUE(ogg.Open(file)) << file;
        EXPECT_GT(ogg.GetLength(), 0.0) << file;
    }
};

} // namespace CorvelTest
