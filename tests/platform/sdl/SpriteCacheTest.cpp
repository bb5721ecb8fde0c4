// The sprites' cache past its budget, with SDL's software renderer drawing into memory.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/Services.h"
#include "platform/sdl/SpriteCache.h"

namespace cr {
namespace {

constexpr int kSide = 100;  // every picture is 100 x 100: 10,000 pixels
constexpr long kPicture = kSide * kSide;

class SpriteCacheTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { IMG_Init(IMG_INIT_PNG); }
    void SetUp() override {
        std::filesystem::remove_all(art);
        std::filesystem::create_directories(art / "skins");
        for (const char* name : {"a", "b", "c", "d"}) {
            SDL_Surface* s =
                SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
            SDL_FillRect(s, nullptr, 0xFF336699);
            IMG_SavePNG(s, (art / "skins" / (std::string(name) + ".png")).string().c_str());
            SDL_FreeSurface(s);
        }
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        // Room for two and a half pictures.
        sprites = std::make_unique<SpriteCache>(renderer, art, services->log, 5 * kPicture / 2);
    }
    void TearDown() override {
        sprites.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }
    // One frame that draws these pictures.
    void Frame(std::initializer_list<const char*> drawn) {
        for (const char* name : drawn) {
            const auto* sprite = sprites->Get(std::string("skins/") + name);
            ASSERT_TRUE(sprite) << name;
            EXPECT_EQ(sprite->width, kSide);
        }
        sprites->EndFrame();
    }
    std::string Held() const {
        std::string held;
        for (const char* name : {"a", "b", "c", "d"})
            if (sprites->Known(std::string("skins/") + name)) held += name;
        return held;
    }

    std::unique_ptr<Services> services = Services::InMemory();
    std::filesystem::path art = std::filesystem::path(CASEROLL_BINARY_DIR) / "test-art" /
                                ::testing::UnitTest::GetInstance()->current_test_info()->name();
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    std::unique_ptr<SpriteCache> sprites;
};

TEST_F(SpriteCacheTest, PastTheBudgetThePictureDrawnLongestAgoGoesFirst) {
    Frame({"a"});
    Frame({"b"});
    Frame({"a"});
    EXPECT_EQ(Held(), "ab");
    Frame({"c"});
    EXPECT_EQ(Held(), "ac") << "b was drawn before a";
    EXPECT_EQ(sprites->heldPixels(), 2 * kPicture);
    Frame({"b"});  // loaded again
    EXPECT_EQ(Held(), "bc");
    EXPECT_EQ(sprites->heldPixels(), 2 * kPicture);
}

TEST_F(SpriteCacheTest, PicturesDrawnInTheFrameStayWhateverTheBudget) {
    Frame({"a", "b", "c", "d"});
    EXPECT_EQ(Held(), "abcd");
    EXPECT_EQ(sprites->heldPixels(), 4 * kPicture);
    Frame({"b", "c", "d"});
    EXPECT_EQ(Held(), "bcd") << "only the one off screen goes";
    Frame({"c", "d"});
    EXPECT_EQ(Held(), "cd");
    EXPECT_EQ(sprites->heldPixels(), 2 * kPicture);
}

// Were the pictures on screen to fill the budget alone, a picture decoded ahead would be let go
// at the end of the next frame and asked for again: nothing is decoded ahead then.
TEST_F(SpriteCacheTest, NothingIsDecodedAheadWhileThePicturesOnScreenFillTheBudget) {
    Frame({"a", "b", "c"});
    EXPECT_FALSE(sprites->Prefetch("skins/d"));
    EXPECT_FALSE(sprites->Known("skins/d"));
    Frame({"a"});
    EXPECT_TRUE(sprites->Prefetch("skins/d"));
    EXPECT_TRUE(sprites->Known("skins/d"));
}

}  // namespace
}  // namespace cr
