// Draws fixture scenes with SDL's software renderer into a picture in memory (no window) and
// reads the pixels back.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/LayoutGroup.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/sdl/CacheTools.h"
#include "platform/sdl/LayerPictures.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/ShapeCache.h"
#include "platform/sdl/SpriteCache.h"
#include "platform/sdl/TextCache.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/CachedLayer.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/UIGradient.h"

namespace cr {
namespace {

constexpr int kWidth = 540, kHeight = 960;  // half the canvas: one pixel is two layout units

struct Rgb {
    int r, g, b;
};

// A picture of square cells of the given colours, and the JSON of its cells beside it.
void WriteSheet(const std::filesystem::path& dir, const std::string& name,
                std::initializer_list<Uint32> colors) {
    std::filesystem::create_directories(dir / "sheets");
    const int cell = 16, n = static_cast<int>(colors.size());
    // The surface has the layout of the colours passed in, 0xAARRGGBB, so SDL_FillRect can take
    // them as they are.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, cell * n, cell, 32, SDL_PIXELFORMAT_ARGB8888);
    // For two colours this writes {"cells": [[0, 0, 16, 16], [16, 0, 16, 16]]}: x, y, width and
    // height of each cell, in pixels from the picture's top left.
    std::ofstream json(dir / "sheets" / (name + ".json"));
    json << "{\"cells\": [";
    int i = 0;
    for (Uint32 c : colors) {
        SDL_Rect r{i * cell, 0, cell, cell};
        SDL_FillRect(s, &r, c);
        json << (i ? ", " : "") << "[" << i * cell << ", 0, " << cell << ", " << cell << "]";
        ++i;
    }
    json << "]}";
    IMG_SavePNG(s, (dir / "sheets" / (name + ".png")).string().c_str());
    SDL_FreeSurface(s);
}

// Owns the whole drawing chain for one test: a scene, a surface in memory, a software renderer
// that paints into it, the caches, and the SceneRenderer that ties them together. A test builds
// objects, calls Draw for one frame and reads colours with At or CountNear, or asks the caches'
// counters how much work the frame took.
class SceneDrawTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. SDL_ttf has to be initialised before a font
    // can be opened, which the text cache made in SetUp depends on.
    static void SetUpTestSuite() {
        TTF_Init();
        IMG_Init(IMG_INIT_PNG);
    }
    std::unique_ptr<Services> services = Services::InMemory();
    Scene scene{*services};
    // Each test has an art folder under its own name, so pictures written by one test cannot turn
    // up in another, even when they run at the same time.
    std::filesystem::path art = std::filesystem::path(CASEROLL_BINARY_DIR) / "test-art" /
                                ::testing::UnitTest::GetInstance()->current_test_info()->name();
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    // The renderer keeps drawing into the surface above, so the surface has to be created first
    // and freed last.
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    std::unique_ptr<SpriteCache> sprites;
    std::unique_ptr<TextCache> texts;
    std::unique_ptr<ShapeCache> shapes;
    std::unique_ptr<Painter> painter;
    std::unique_ptr<LayerPictures> layers;
    std::unique_ptr<SceneRenderer> drawer;

    void SetUp() override {
        // Clears what an earlier run left. The sheets written next have known colours that the
        // sprite tests rely on: smiley cell 0 is red and cell 1 green, and the one status cell is
        // blue.
        std::filesystem::remove_all(art);
        WriteSheet(art, "smileys", {0xFFFF0000, 0xFF00FF00});
        WriteSheet(art, "status", {0xFF0000FF});
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        // Built from the bottom up: the text cache takes the sprite cache for sprites inside text,
        // and the SceneRenderer takes the painter and both caches by reference. The shape cache
        // and the layer pictures are handed over as plain pointers, so this fixture keeps owning
        // them.
        sprites = std::make_unique<SpriteCache>(renderer, art, services->log);
        texts =
            std::make_unique<TextCache>(renderer,
                                        TextCache::Fonts{CASEROLL_FONT_DIR "/DejaVuSans.ttf",
                                                         CASEROLL_FONT_DIR "/DejaVuSans-Bold.ttf"},
                                        *sprites, services->log);
        shapes = std::make_unique<ShapeCache>(renderer);
        painter = std::make_unique<Painter>(renderer);
        painter->SetShapeCache(shapes.get());
        drawer = std::make_unique<SceneRenderer>(*painter, *sprites, *texts);
        layers = std::make_unique<LayerPictures>(renderer);
        drawer->SetLayerPictures(layers.get());
    }
    void TearDown() override {
        // Takes things down in an order where users go before what they use: the drawer before the
        // layers and the painter, the painter before the shapes, the texts before the sprites. The
        // caches must be gone before the renderer, because SDL destroys a renderer's textures
        // along with it.
        drawer.reset();
        layers.reset();
        painter.reset();
        shapes.reset();
        texts.reset();
        sprites.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }

    void Draw() {
        // The tick lays the scene out, so changes a test made since the last frame take effect
        // here. Clearing to opaque black is what lets tests read 0, 0, 0 as "nothing drawn".
        scene.Tick(1.0 / 60);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        painter->Begin(CanvasView::Fit(kWidth, kHeight));
        drawer->Draw(scene);
        // Frame ends are reported after the drawing, when each cache has seen which of its
        // pictures this frame used.
        texts->EndFrame();
        shapes->EndFrame();
        sprites->EndFrame();
        layers->EndFrame();
        // SDL may hold draw commands back in a batch; without the flush the surface could still
        // show an older state when At reads it.
        SDL_RenderFlush(renderer);
    }
    // The pixel at a canvas point (y up).
    Rgb At(Vec2 canvas) const {
        Vec2 p = CanvasView::Fit(kWidth, kHeight).ToPixels(canvas);
        // Canvas y 0 maps to pixel row 960, one past the last, so the clamp keeps edge points
        // inside the surface. Away from the edges nothing is clamped: {540, 10} becomes pixel 270,
        // 955.
        int x = std::clamp(static_cast<int>(p.x), 0, kWidth - 1);
        int y = std::clamp(static_cast<int>(p.y), 0, kHeight - 1);
        // The pitch is in bytes and a pixel takes four, so a quarter of it is the step from one
        // row to the next.
        Uint32 v = static_cast<Uint32*>(target->pixels)[y * (target->pitch / 4) + x];
        return {static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                static_cast<int>(v & 0xFF)};
    }
    // Pixels of a canvas box whose colour is near `want`.
    int CountNear(Rect box, Rgb want) const {
        int n = 0;
        // A step of 2 units is one pixel at this size, so the result is close to a true pixel
        // count. A box of 1000 x 200 gives 50,000 samples.
        for (float y = box.y; y < box.y + box.h; y += 2)
            for (float x = box.x; x < box.x + box.w; x += 2) {
                Rgb c = At({x, y});
                // The channel differences are added up, so the limit of 60 is for the three
                // together. Blended edge pixels mostly fall outside it, which is why tests ask for
                // a minimum count and not an exact one.
                if (std::abs(c.r - want.r) + std::abs(c.g - want.g) + std::abs(c.b - want.b) < 60)
                    ++n;
            }
        return n;
    }
    GameObject& Place(GameObject& parent, std::string name, Vec2 at, Vec2 size) {
        GameObject& o = parent.AddChild(std::move(name));
        // The position is the object's centre, measured from the parent's bottom left. In a parent
        // of 600 x 600, {450, 300} with size {300, 600} covers the right half.
        o.rect().Place({0, 0}, at, size);
        return o;
    }
    // A scroll view across the canvas, `height` high round its middle, whose content lays its
    // items out in rows of three cards 360 x 200.
    ScrollRect& Grid(float height) {
        GameObject& viewport = Place(scene.root(), "List", {540, 960}, {1080, height});
        auto& scroll = viewport.AddComponent<ScrollRect>();
        GameObject& content = viewport.AddChild("Content");
        content.rect().anchorMin = {0, 1};
        content.rect().anchorMax = {1, 1};
        content.rect().pivot = {0.5f, 1};
        // Three cells of 360 fill the 1080 across. The content's height is not set here: the
        // caller sets sizeDelta once it knows how many items it adds, or the list cannot scroll
        // through them.
        auto& grid = content.AddComponent<GridLayout>();
        grid.columns = 3;
        grid.cellSize = {360, 200};
        scroll.content = content;
        return scroll;
    }
    Text& Label(std::string text, Vec2 at = {540, 960}) {
        // With the default position the label's box is x 40 to 1040 and y 860 to 1060, the same
        // box the text tests pass to CountNear.
        auto& t = Place(scene.root(), "Label", at, {1000, 200}).AddComponent<Text>(std::move(text));
        t.fontSize = 80;
        t.color = {1, 1, 1, 1};
        return t;
    }
};

// A macro, so that a failure is reported at the line of the test that used it. The limit of 24 is
// for the three channel differences added up. The first argument is evaluated several times, so it
// has to be an expression without side effects, as a call to At is.
#define EXPECT_RGB_NEAR(got, R, G, B)                                                          \
    EXPECT_LE(std::abs((got).r - (R)) + std::abs((got).g - (G)) + std::abs((got).b - (B)), 24) \
        << "got " << (got).r << "," << (got).g << "," << (got).b

TEST_F(SceneDrawTest, GradientRunsFromColor2ToColor1AlongTheAngle) {
    struct Case {
        float angle;
        Vec2 color2At, color1At;
    } cases[] = {
        {0, {540, 10}, {540, 1910}},    // bottom to top
        {90, {10, 960}, {1070, 960}},   // left to right
        {180, {540, 1910}, {540, 10}},  // top to bottom
    };
    GameObject& panel = Place(scene.root(), "Panel", {540, 960}, {1080, 1920});
    panel.AddComponent<Image>(Color{1, 1, 1, 1});
    auto& gradient = panel.AddComponent<UIGradient>();
    gradient.m_color1 = {1, 0, 0, 1};
    gradient.m_color2 = {0, 0, 1, 1};
    // The samples lie 10 units inside the edges, where the blend has barely begun: across 1080
    // units that is about 2 of 255 per channel, well within the tolerance. The middle is half of
    // each colour, so 128, 0, 128 at any of the angles.
    for (const Case& c : cases) {
        gradient.m_angle = c.angle;
        Draw();
        SCOPED_TRACE(c.angle);
        EXPECT_RGB_NEAR(At(c.color2At), 0, 0, 255);
        EXPECT_RGB_NEAR(At(c.color1At), 255, 0, 0);
        EXPECT_RGB_NEAR(At({540, 960}), 128, 0, 128);
    }
}

TEST_F(SceneDrawTest, ObjectsTurnAboutTheScreenAxis) {
    // A point 250 from the centre is inside the bar along its length (half is 300) and outside it
    // across (half is 30), so a quarter turn swaps which of the two points is green.
    GameObject& bar = Place(scene.root(), "Bar", {540, 960}, {600, 60});
    bar.AddComponent<Image>(Color{0, 1, 0, 1});
    Draw();
    EXPECT_RGB_NEAR(At({540 + 250, 960}), 0, 255, 0);
    EXPECT_RGB_NEAR(At({540, 960 + 250}), 0, 0, 0);
    bar.rect().rotation = 90;
    Draw();
    EXPECT_RGB_NEAR(At({540 + 250, 960}), 0, 0, 0);
    EXPECT_RGB_NEAR(At({540, 960 + 250}), 0, 255, 0);
}

// A disc of two half-moon panels under a turning object, drawn once into a picture: turning it
// turns the picture, and a change inside it is drawn anew.
TEST_F(SceneDrawTest, ACachedLayerTurnsAsAWholeAndShowsChangesInside) {
    GameObject& disc = Place(scene.root(), "Disc", {540, 960}, {600, 600});
    disc.AddComponent<CachedLayer>();
    // On the canvas the disc spans x 240 to 840. The red panel takes 540 to 840 and the blue one
    // 240 to 540, so 200 to either side of the centre is well inside one of them. Its top is at y
    // 1260, just under the sample at 1270.
    GameObject& right = Place(disc, "Right", {450, 300}, {300, 600});
    auto& red = right.AddComponent<Image>(Color{1, 0, 0, 1});
    Place(disc, "Left", {150, 300}, {300, 600}).AddComponent<Image>(Color{0, 0, 1, 1}, 40);
    Draw();
    EXPECT_RGB_NEAR(At({540 + 200, 960}), 255, 0, 0);
    EXPECT_RGB_NEAR(At({540 - 200, 960}), 0, 0, 255);
    EXPECT_RGB_NEAR(At({540 + 200, 960 + 310}), 0, 0, 0) << "nothing beyond the panels";
    EXPECT_EQ(layers->rendered(), 1);

    for (float turn : {90.f, 30.f, 180.f}) {
        SCOPED_TRACE(turn);
        disc.rect().rotation = turn;
        Draw();
        // Turns the offset of the red sample by the same angle as the disc. At 180 it is {-200,
        // 0}, so red is expected on the left and blue on the right; 30 checks an angle that is not
        // a multiple of 90.
        const Vec2 toRed = Affine::RotateScale(turn, {1, 1}).ApplyVector({200, 0});
        EXPECT_RGB_NEAR(At(Vec2{540, 960} + toRed), 255, 0, 0);
        EXPECT_RGB_NEAR(At(Vec2{540, 960} - toRed), 0, 0, 255);
    }
    EXPECT_EQ(layers->rendered(), 1) << "turning the layer is no change inside it";

    // The loop left the disc turned by 180, so the panel named Right now shows on the left, at x
    // 340. Its new colour and its hiding are two changes inside the layer, each worth one more
    // rendering: 1 + 2 = 3.
    red.color = {0, 1, 0, 1};
    Draw();
    EXPECT_RGB_NEAR(At({540 - 200, 960}), 0, 255, 0);
    right.SetActive(false);
    Draw();
    EXPECT_RGB_NEAR(At({540 - 200, 960}), 0, 0, 0);
    EXPECT_EQ(layers->rendered(), 3);
}

// Upright, a layer's picture gives the pixels its parts give drawn one by one, soft edges
// and see-through colours over what lies below included.
TEST_F(SceneDrawTest, ACachedLayerLooksAsItsPartsDrawnDirectly) {
    // Builds the same parts under whichever root it is given, so the two objects differ in nothing
    // but the CachedLayer.
    auto build = [&](GameObject& root) {
        root.AddComponent<Image>(Color{0.2f, 0.4f, 0.3f, 1}, 30);
        Place(root, "Glass", {200, 150}, {300, 200}).AddComponent<Image>(Color{1, 1, 1, 0.5f}, 24);
        Place(root, "Dot", {300, 200}, {60, 60}).AddComponent<Image>(Color{1, 0, 0, 0.75f}, 30);
    };
    const Rect box{140, 660, 400, 300};
    GameObject& direct = Place(scene.root(), "Direct", {340, 810}, {400, 300});
    build(direct);
    Draw();
    std::vector<Rgb> expected;
    // Samples the object's box and 20 units beyond it, so a picture that is shifted or spills over
    // its edge is noticed too.
    for (float y = box.y - 20; y < box.y + box.h + 20; y += 2)
        for (float x = box.x - 20; x < box.x + box.w + 20; x += 2) expected.push_back(At({x, y}));
    // Hidden before the second drawing, or the see-through parts would blend over the first copy
    // instead of the black background.
    direct.SetActive(false);
    GameObject& cached = Place(scene.root(), "Cached", {340, 810}, {400, 300});
    cached.AddComponent<CachedLayer>();
    build(cached);
    Draw();
    ASSERT_EQ(layers->rendered(), 1);
    int far = 0;
    std::size_t i = 0;
    for (float y = box.y - 20; y < box.y + box.h + 20; y += 2)
        for (float x = box.x - 20; x < box.x + box.w + 20; x += 2) {
            // The running index pairs samples correctly because both loops visit the points in the
            // same order; change one and the other has to follow.
            const Rgb a = At({x, y}), b = expected[i++];
            // Blending into a picture and then onto the screen rounds more often than blending
            // once, so a summed difference of up to 6 is accepted.
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 6) ++far;
        }
    EXPECT_EQ(far, 0);
}

TEST_F(SceneDrawTest, PicturesKeepTheirShapeAndFillFromTheLeft) {
    // A 2:1 picture, green, in a square box: letter-boxed above and below.
    std::filesystem::create_directories(art / "skins");
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(picture, nullptr, 0xFF00FF00);
    IMG_SavePNG(picture, (art / "skins" / "wide.png").string().c_str());
    SDL_FreeSurface(picture);
    auto& image =
        Place(scene.root(), "Picture", {540, 960}, {800, 800}).AddComponent<Image>("skins/wide");
    Draw();
    EXPECT_RGB_NEAR(At({540, 960}), 0, 255, 0);
    EXPECT_RGB_NEAR(At({540, 960 + 300}), 0, 0, 0) << "the picture is 400 high, not 800";
    EXPECT_RGB_NEAR(At({540 - 380, 960}), 0, 255, 0);

    // The picture spans x 140 to 940, so a quarter of it ends at 340: the sample at 240 is filled
    // and the one at 540 is empty.
    image.fillAmount = 0.25f;
    Draw();
    EXPECT_RGB_NEAR(At({540 - 300, 960}), 0, 255, 0) << "the first quarter";
    EXPECT_RGB_NEAR(At({540, 960}), 0, 0, 0) << "the rest is empty";

    auto& bar = Place(scene.root(), "Bar", {540, 200}, {800, 100})
                    .AddComponent<Image>(Color{1, 0, 0, 1}, 20);
    // Half of a bar from 140 to 940 ends at 540; the samples are 200 to either side of that. The
    // same rule holds for a plain colour with rounded corners as for a picture.
    bar.fillAmount = 0.5f;
    Draw();
    EXPECT_RGB_NEAR(At({540 - 200, 200}), 255, 0, 0);
    EXPECT_RGB_NEAR(At({540 + 200, 200}), 0, 0, 0);
}

TEST_F(SceneDrawTest, AScrollViewClipsItsContentAndSkipsWhatIsOutOfView) {
    // The viewport spans canvas y 660..1260; rows of three cards 200 high, coloured by row % 3.
    ScrollRect& scroll = Grid(600);
    GameObject& content = *scroll.content;
    const Color kRowColors[] = {{1, 1, 0, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}};
    // Rounded up, so a last row that is not full still counts: (10000 + 2) / 3 = 3334 rows, with a
    // single card in the last.
    constexpr int kCards = 10000, kRows = (kCards + 2) / 3;
    for (int i = 0; i < kCards; ++i) {
        GameObject& card = content.AddChild("Card");
        card.AddComponent<Image>(kRowColors[(i / 3) % 3]);
        Place(card, "Mark", {180, 100}, {40, 40}).AddComponent<Image>(Color{1, 0, 0, 1});
    }
    content.rect().sizeDelta = {0, 200.f * kRows};
    auto expectRow = [&](Vec2 at, int row) {
        const Color c = kRowColors[row % 3];
        EXPECT_RGB_NEAR(At(at), static_cast<int>(c.r * 255), static_cast<int>(c.g * 255),
                        static_cast<int>(c.b * 255));
    };
    // With the viewport's top edge in the middle of row k, row k shows above y 1160 and row k+1
    // below it.
    for (int k : {0, 1, 1000, kRows - 4}) {  // the last one near the end of the list
        SCOPED_TRACE(k);
        // ScrollBy is relative, so each case first goes back to the start of the list. For k =
        // 1000 the offset is then 200,100. For the last k, 3330, it is 666,100, still below the
        // largest possible offset of 666,800 - 600 = 666,200, so it is not cut short.
        scroll.SetVerticalPosition(0);
        scroll.ScrollBy({0, 200.f * static_cast<float>(k) + 100});
        Draw();
        // x 300 lies in the first card (0 to 360) and clear of its red mark (160 to 200), so the
        // row's own colour is read.
        expectRow({300, 1250}, k);
        expectRow({300, 1100}, k + 1);
        EXPECT_RGB_NEAR(At({300, 1280}), 0, 0, 0) << "content above the viewport is clipped";
        EXPECT_RGB_NEAR(At({300, 640}), 0, 0, 0) << "and below it";
        // Half a row, two whole rows and another half are in view: 4 rows of 3 cards with 2
        // objects each make 24. The bound leaves room for a fifth row, against 20,000 objects in
        // the list.
        EXPECT_LE(drawer->drawnObjects(), 3 * 5 * 2) << "only the cards that show are drawn";
        EXPECT_LE(drawer->placedObjects(), 100) << "and the walk does not touch the others";
    }
}

// The pictures of a list's next rows are decoded ahead, a few at a time, before they scroll in.
TEST_F(SceneDrawTest, PicturesOfTheItemsNextToAListsViewAreLoadedAhead) {
    // 590 and not 600, so the view ends 10 units before the fourth row and cards 0 to 8 are the
    // ones that show.
    ScrollRect& scroll = Grid(590);
    GameObject& content = *scroll.content;
    constexpr int kCards = 60;
    for (int i = 0; i < kCards; ++i) {
        // Each card has a picture file of its own, so Known tells for each card whether its
        // picture was loaded.
        WriteSheet(art, "card" + std::to_string(i), {0xFF00FF00});
        GameObject& card = content.AddChild("Card");
        card.AddComponent<Image>(Color{0.2f, 0.2f, 0.2f, 1});
        Place(card, "Picture", {180, 100}, {100, 100}).AddComponent<Image>().sprite =
            "sheets/card" + std::to_string(i);
    }
    content.rect().sizeDelta = {0, 200.f * kCards / 3};
    auto known = [&](int from, int to) {
        int n = 0;
        for (int i = from; i < to; ++i) n += sprites->Known("sheets/card" + std::to_string(i));
        return n;
    };
    Draw();
    EXPECT_EQ(known(0, 9), 9) << "the three rows in view, drawn";
    EXPECT_TRUE(sprites->Known("sheets/card9")) << "the first picture below them";
    // Decoding takes its own time on other threads; frames go on meanwhile.
    for (int i = 0; i < 2000 && known(9, 17) < 8; ++i) {
        Draw();
        SDL_Delay(1);
    }
    EXPECT_EQ(known(9, 17), 8) << "two rows and more ahead";
    EXPECT_EQ(known(17, kCards), 0) << "but not the whole list";
}

// A screen that opens on many new pictures has them decoded on other threads side by side,
// before the frame draws them, rather than one after another in the drawing.
TEST_F(SceneDrawTest, PicturesShownForTheFirstTimeAreDecodedAheadOfTheirDrawing) {
    WriteSheet(art, "beneath", {0xFFFF0000});
    Place(scene.root(), "Beneath", {540, 960}, {80, 80}).AddComponent<Image>("sheets/beneath");
    // Children added later are drawn on top: this opaque cover hides the picture beneath it, while
    // the twelve added after it stay visible.
    Place(scene.root(), "Cover", {540, 960}, {1080, 1920}).AddComponent<Image>(Color{0, 0, 0, 1});
    for (int i = 0; i < 12; ++i) {
        WriteSheet(art, "new" + std::to_string(i), {0xFF00FF00});
        Place(scene.root(), "Picture", {60 + 90.f * static_cast<float>(i), 400}, {80, 80})
            .AddComponent<Image>()
            .sprite = "sheets/new" + std::to_string(i);
    }
    Draw();
    EXPECT_EQ(sprites->decodedWhileDrawing(), 0);
    for (int i = 0; i < 12; ++i)
        EXPECT_RGB_NEAR(At({60 + 90.f * static_cast<float>(i), 400}), 0, 255, 0);
    EXPECT_FALSE(sprites->Known("sheets/beneath")) << "nothing is decoded for what is covered";
}

TEST_F(SceneDrawTest, RoundedShapesOfOneSizeAndColourShareOnePicture) {
    const Color colors[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {1, 0, 0, 1}};
    for (int i = 0; i < 3; ++i) {
        auto& card =
            Place(scene.root(), "Card", {200.f + 340.f * static_cast<float>(i), 960}, {300, 200})
                .AddComponent<Image>(colors[i], 16);
        card.outlineColor = {1, 1, 1, 1};
        card.outlineWidth = 4;
    }
    Draw();
    // The second frame must find its pictures in the cache, so the count below stays at 3: a red
    // fill, a green fill and the white outline. The third card reuses the red one.
    Draw();
    EXPECT_EQ(shapes->rendered(), 3) << "a fill per colour and one outline, each set once";
    EXPECT_RGB_NEAR(At({200, 960}), 255, 0, 0);
    EXPECT_RGB_NEAR(At({540, 960}), 0, 255, 0);
    EXPECT_RGB_NEAR(At({880, 960}), 255, 0, 0);
    // The card's left edge is at x 390, so 391 falls within the outline, which is 4 units or 2
    // pixels wide. The next sample is the outermost pixel of the top left corner, which a radius
    // of 16 cuts away.
    EXPECT_RGB_NEAR(At({540 - 149, 960}), 255, 255, 255) << "the outline";
    EXPECT_RGB_NEAR(At({540 - 150, 1059}), 0, 0, 0) << "outside the rounded corner";
}

TEST_F(SceneDrawTest, TextIsSetOncePerColourAndKeptWhileDrawn) {
    Text& label = Label("Кейсы");
    Draw();
    const long first = texts->rendered();
    EXPECT_EQ(first, 1);
    EXPECT_GT(CountNear({40, 860, 1000, 200}, {255, 255, 255}), 20);
    label.color = {0, 1, 0, 1};
    Draw();
    // The second frame in the same colour must add nothing to the count.
    Draw();
    EXPECT_EQ(texts->rendered(), first + 1) << "the new colour is set once";
    EXPECT_GT(CountNear({40, 860, 1000, 200}, {0, 255, 0}), 20);
    EXPECT_EQ(CountNear({40, 860, 1000, 200}, {255, 255, 255}), 0);
    // Half-opaque white over black reads as 128. The white picture from the first frame is still
    // held here, although the frames between drew the green one.
    label.color = {1, 1, 1, 0.5f};
    Draw();
    EXPECT_EQ(texts->rendered(), first + 1) << "opacity alone reuses the white picture";
    EXPECT_GT(CountNear({40, 860, 1000, 200}, {128, 128, 128}), 20);
    label.SetText("Инвентарь");
    Draw();
    EXPECT_EQ(texts->rendered(), first + 2);
}

// The cache copies the bands round a shape and fills or skips its inside: what it shows must be
// what drawing the shape directly shows, corners, soft edges and what lies beneath included.
TEST_F(SceneDrawTest, CachedShapesLookAsShapesDrawnDirectly) {
    struct Case {
        Vec2 at, size;
        float radius, outline;
        Color color;
    } cases[] = {
        {{150, 1500}, {252, 172}, 24, 0, {0.2f, 0.4f, 0.9f, 1}},      // opaque fill
        {{450, 1500}, {252, 172}, 40, 0, {0.9f, 0.3f, 0.3f, 0.5f}},   // translucent fill
        {{750, 1500}, {252, 172}, 16, 3, {1, 0.8f, 0.1f, 1}},         // thin outline
        {{200, 1100}, {332, 208}, 60, 14, {0.3f, 0.9f, 0.5f, 0.8f}},  // thick, translucent
        {{550, 1100}, {92, 60}, 30, 0, {1, 1, 1, 1}},                 // all corners
        {{800, 1100}, {200, 100}, 16, 5, {0.5f, 0.5f, 1, 1}},         // small corners
    };
    // Edges on whole pixels, where a shape drawn directly and its copy land alike.
    // A backdrop that is not black, so a band that wipes what is beneath shows.
    Place(scene.root(), "Backdrop", {540, 960}, {1080, 1920})
        .AddComponent<Image>(Color{0.25f, 0.2f, 0.3f, 1});
    for (const Case& c : cases) {
        // With an outline the fill is fully transparent, so the case's colour shows in the outline
        // alone; without one the colour is the fill. The first case spans x 24 to 276, which is
        // pixels 12 to 138 exactly.
        auto& image =
            Place(scene.root(), "Shape", c.at, c.size)
                .AddComponent<Image>(c.outline > 0 ? Color{0, 0, 0, 0} : c.color, c.radius);
        image.outlineColor = c.color;
        image.outlineWidth = c.outline;
    }
    auto pixels = [&] {
        Draw();
        const Uint32* p = static_cast<const Uint32*>(target->pixels);
        // Copies the surface as one run of pixels, which needs rows without padding: a pitch of
        // 540 x 4 = 2160 bytes.
        return std::vector<Uint32>(p, p + kWidth * kHeight);
    };
    const std::vector<Uint32> cached = pixels();
    ASSERT_GT(shapes->rendered(), 0);
    // Without a cache the painter draws the shapes itself. The check above makes sure the first
    // picture really went through the cache; otherwise this would compare direct drawing with
    // itself.
    painter->SetShapeCache(nullptr);
    const std::vector<Uint32> direct = pixels();
    int off = 0, worst = 0;
    for (std::size_t i = 0; i < cached.size(); ++i) {
        int d = 0;
        // Compares blue, green and red, and keeps the largest difference of the three; alpha is
        // left out.
        for (int shift : {0, 8, 16})
            d = std::max(d, std::abs(static_cast<int>((cached[i] >> shift) & 0xFF) -
                                     static_cast<int>((direct[i] >> shift) & 0xFF)));
        worst = std::max(worst, d);
        if (d > 3) ++off;
    }
    EXPECT_EQ(off, 0) << "pixels that differ by more than rounding; the worst by " << worst;
}

// A full-screen view over the menus hides them: they are not drawn. Only a plain, square,
// opaque fill of the whole canvas hides what lies beneath; anything less leaves it drawn.
TEST_F(SceneDrawTest, NothingIsDrawnBeneathAnOpaquePictureCoveringTheCanvas) {
    struct Case {
        const char* what;
        Color color;
        float radius;
        Vec2 at, size;
        bool hides;
    } cases[] = {
        {"opaque, whole canvas", {0.1f, 0.3f, 0.2f, 1}, 0, {540, 960}, {1080, 1920}, true},
        {"larger than the canvas", {0.1f, 0.3f, 0.2f, 1}, 0, {540, 960}, {1300, 2100}, true},
        {"translucent", {0.1f, 0.3f, 0.2f, 0.9f}, 0, {540, 960}, {1080, 1920}, false},
        {"rounded corners", {0.1f, 0.3f, 0.2f, 1}, 40, {540, 960}, {1080, 1920}, false},
        {"short of one edge", {0.1f, 0.3f, 0.2f, 1}, 0, {540, 964}, {1080, 1912}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one scene, so what earlier cases added is switched off; otherwise it
        // would count among the drawn or hidden objects.
        for (auto& child : scene.root().children()) child.SetActive(false);
        GameObject& menu = Place(scene.root(), "Menu", {540, 960}, {1080, 1920});
        menu.AddComponent<Image>(Color{1, 0, 0, 1});
        Place(menu, "Card", {300, 300}, {200, 200}).AddComponent<Image>(Color{0, 0, 1, 1}, 20);
        GameObject& view = Place(scene.root(), "View", c.at, c.size);
        view.AddComponent<Image>(c.color, c.radius);
        // Children are placed from their parent's bottom left, so taking this corner away keeps
        // the title at canvas {540, 1500} for any view. For the view of 1300 x 2100 the corner is
        // {-110, -90} and the title goes to {650, 1590} inside it.
        const Vec2 corner = c.at - c.size * 0.5f;  // the view's bottom left on the canvas
        Place(view, "Title", Vec2{540, 1500} - corner, {400, 100})
            .AddComponent<Image>(Color{1, 1, 0, 1});
        Draw();
        // The menu and its card are the two that can be hidden; the view and its title are drawn
        // in either case. The last case leaves 8 units free at the bottom, which is enough for the
        // menu to be drawn.
        EXPECT_EQ(drawer->hiddenObjects(), c.hides ? 2 : 0);
        EXPECT_EQ(drawer->drawnObjects(), c.hides ? 2 : 4);
        EXPECT_RGB_NEAR(At({540, 1500}), 255, 255, 0);
        if (c.hides) {
            // The view's own colour shows where the card would be: 0.1, 0.3 and 0.2 of 255,
            // rounded.
            EXPECT_RGB_NEAR(At({300, 300}), 26, 77, 51);
        }
    }
}

TEST_F(SceneDrawTest, ATextAndAShapeThatChangeEveryFrameDoNotPileUpPictures) {
    Text& counter = Label("0");
    // Keeps the growing text on one line, so that its picture gets wider with each frame.
    counter.wrap = false;
    GameObject& bar = Place(scene.root(), "Bar", {540, 960}, {1000, 60});
    bar.AddComponent<Image>(Color{1, 1, 1, 1}, 30);
    constexpr int kFrames = 300;
    for (int frame = 1; frame <= kFrames; ++frame) {
        counter.SetText(std::string(static_cast<std::size_t>(frame), '8'));  // ever wider
        bar.rect().sizeDelta = {1000, static_cast<float>(frame) * 6};        // ever taller
        Draw();
    }
    // Each frame has a text and a bar height not seen before, so nothing can be reused and each
    // cache renders 300 times. What is limited is how much they keep.
    EXPECT_EQ(texts->rendered(), kFrames);
    EXPECT_EQ(shapes->rendered(), kFrames);
    // At most the budget plus what one frame draws (the last text is about 6600 × 50 pixels).
    EXPECT_LE(texts->heldPixels(), kCachePixelBudget + 400'000);
    // The tallest bar is 1000 x 1800 units, or 500 x 900 = 450,000 pixels, which the allowance
    // covers.
    EXPECT_LE(shapes->heldPixels(), kCachePixelBudget + 600'000);
    EXPECT_LT(texts->size(), static_cast<std::size_t>(kFrames) / 2);
}

TEST_F(SceneDrawTest, RichTextColoursRunsAndShowsUnknownTagsAsWritten) {
    Label("<color=red>Red</color> <color=#00FF00>green</color>");
    Draw();
    EXPECT_GT(CountNear({40, 860, 1000, 200}, {255, 0, 0}), 20);
    EXPECT_GT(CountNear({40, 860, 1000, 200}, {0, 255, 0}), 20);

    TextStyle rich, plain;
    rich.pixelSize = plain.pixelSize = 40;
    // The two styles differ in nothing else, so equal widths mean the rich style left the tags in
    // the text. Had it removed them, its picture would be narrower.
    plain.rich = false;
    const std::string unknown = "<b>bold?</b> <size=90>x</size>";
    const TextPicture* asRich = texts->Get(unknown, rich);
    const TextPicture* asPlain = texts->Get(unknown, plain);
    ASSERT_TRUE(asRich && asPlain);
    EXPECT_EQ(asRich->width, asPlain->width) << "unknown tags are text, not markup";
}

TEST_F(SceneDrawTest, InlineSpritesComeFromTheSmileyAndStatusSheets) {
    // The first tag names no sheet and falls back to the smileys. The second finds the sheet
    // stored as "status", though the tag writes it with a capital.
    Label("<sprite index=1><sprite=\"Status\" index=0><sprite=\"Nope\" index=0>");
    Draw();
    const Rect area{40, 860, 1000, 200};
    EXPECT_GT(CountNear(area, {0, 255, 0}), 20) << "cell 1 of the smiley sheet";
    EXPECT_EQ(CountNear(area, {255, 0, 0}), 0) << "not cell 0";
    EXPECT_GT(CountNear(area, {0, 0, 255}), 20) << "the Status sheet";
    EXPECT_GT(CountNear(area, {0xA7, 0xAE, 0xC2}), 20) << "an unknown sheet gets a placeholder";
}

TEST_F(SceneDrawTest, AMissingPictureIsDrawnAsAPlaceholderAndLoggedOnce) {
    Place(scene.root(), "A", {300, 960}, {200, 200}).AddComponent<Image>("skins/none_a");
    Place(scene.root(), "B", {800, 960}, {200, 200}).AddComponent<Image>("skins/none_b");
    Place(scene.root(), "C", {540, 400}, {200, 200}).AddComponent<Image>("../outside");
    Draw();
    // The second frame meets the same missing pictures again and must not log them a second time.
    Draw();
    EXPECT_NE(At({300, 960}).r, 0) << "a stand-in, not nothing";
    EXPECT_NE(At({800, 960}).r, 0);
    int placeholderNotes = 0;
    // Counts the lines, because Contains would be satisfied by one note or by many.
    for (auto& line : services->log.Lines())
        if (line.find("drawn as plain placeholders") != std::string::npos) ++placeholderNotes;
    EXPECT_EQ(placeholderNotes, 1) << "the first missing picture is announced, not every one";
    EXPECT_TRUE(services->log.Contains("\"../outside\" is not a picture of the art folder"));
}

TEST_F(SceneDrawTest, AButtonTintsItsTargetImageWhilePressedAndWhenDisabled) {
    GameObject& object = Place(scene.root(), "Button", {540, 960}, {400, 200});
    auto& button = object.AddComponent<Button>();
    auto& icon =
        Place(object, "Icon", {200, 100}, {200, 100}).AddComponent<Image>(Color{1, 1, 1, 1});
    // The button's own object has no image, so the pixel at the centre is the icon's. The icon is
    // white, so the colour read back is the tint itself: 209 is about 0.82 of 255.
    button.targetGraphic = icon;
    Draw();
    EXPECT_RGB_NEAR(At({540, 960}), 255, 255, 255);
    button.pressed = true;
    Draw();
    EXPECT_RGB_NEAR(At({540, 960}), 209, 209, 209);
    // Released first, so that the next frame shows the disabled tint and not the pressed one.
    button.pressed = false;
    button.interactable = false;
    Draw();
    EXPECT_LT(At({540, 960}).r, 150);
}

}  // namespace
}  // namespace cr
