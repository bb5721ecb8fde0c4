// The skin pictures of the 3D preview: only the catalogue's picture names are served, read
// once at start; every other path under /skins/ is refused without touching the disk.
#include <fstream>

#include "HubFixture.h"

namespace cr::hub::test {
namespace {

namespace fs = std::filesystem;

class SkinRouteTest : public HubFixture {
protected:
    void Adjust(HubOptions& options) override {
        const fs::path skins = dir_ / "skins";
        fs::create_directories(skins);
        std::ofstream(dir_ / "catalogue.json") << R"({"colors": [], "item": [
                 {"name": "AK-47 | Ember", "urlNameSkinsTexture": "ak_ember"},
                 {"name": "Bad", "urlNameSkinsTexture": "../secret"},
                 {"name": "Gone", "urlNameSkinsTexture": "no_file"}]})";
        std::ofstream(skins / "ak_ember.jpg", std::ios::binary) << kPicture;
        // Beside the served pictures, but not named by the catalogue.
        std::ofstream(skins / "other.jpg", std::ios::binary) << kPicture;
        std::ofstream(dir_ / "secret.jpg", std::ios::binary) << "secret";
        options.catalogue = (dir_ / "catalogue.json").string();
        options.skins = skins.string();
    }
    RawReply Get(const std::string& target, const std::string& method = "GET") {
        return RawHttp(hub_->Port(), method, target);
    }
    static constexpr const char* kPicture = "\xFF\xD8\xFF\xE0 not really a picture \xFF\xD9";
};

TEST_F(SkinRouteTest, ACataloguePictureIsServedAsJpegWithItsLengthAndAValidator) {
    const RawReply reply = Get("/skins/ak_ember.jpg");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, kPicture);
    EXPECT_EQ(reply.headers.at("content-type"), "image/jpeg");
    EXPECT_EQ(reply.headers.at("content-length"), std::to_string(std::string(kPicture).size()));
    ASSERT_TRUE(reply.headers.count("etag"));
    EXPECT_EQ(reply.headers.at("etag").front(), '"');
    EXPECT_EQ(Get("/skins/ak_ember.jpg").headers.at("etag"), reply.headers.at("etag"))
        << "the same picture keeps its validator";
}

TEST_F(SkinRouteTest, EverythingElseIsRefusedAndNothingOutsideIsRead) {
    const struct {
        const char* method;
        std::string target;
        int status;
    } cases[] = {
        {"GET", "/skins/other.jpg", 404},    // a file, but not a catalogue name
        {"GET", "/skins/no_file.jpg", 404},  // a catalogue name without a file
        {"GET", "/skins/../secret.jpg", 404},
        {"GET", "/skins/..%2Fsecret.jpg", 404},
        {"GET", "/skins/%2E%2E%2Fsecret.jpg", 404},
        {"GET", "/skins/..%5Csecret.jpg", 404},
        {"GET", "/skins/" + (dir_ / "secret.jpg").string(), 404},
        {"GET", "/skins//etc/passwd", 404},
        {"GET", "/skins/ak_ember.jpg%00.png", 404},
        {"GET", "/skins/ak_ember%00.jpg", 404},
        {"GET", "/skins/" + std::string(5000, 'a') + ".jpg", 404},
        {"GET", "/skins/ak_ember", 404},
        {"GET", "/skins/AK_EMBER.jpg", 404},
        {"GET", "/skins/", 404},
        {"POST", "/skins/ak_ember.jpg", 405},
        {"PUT", "/skins/ak_ember.jpg", 405},
        {"DELETE", "/skins/ak_ember.jpg", 405},
    };
    for (const auto& c : cases) {
        const RawReply reply = Get(c.target, c.method);
        EXPECT_EQ(reply.status, c.status) << c.method << " " << c.target.substr(0, 80);
        EXPECT_EQ(reply.body.find("secret"), std::string::npos) << c.target.substr(0, 80);
        EXPECT_NE(reply.body, kPicture) << c.method << " " << c.target.substr(0, 80);
    }
}

TEST_F(SkinRouteTest, PicturesAreReadAtStartSoAFileChangedLaterIsNotFollowed) {
    // A picture swapped for a link to elsewhere after the start is never read.
    fs::remove(dir_ / "skins" / "ak_ember.jpg");
    fs::create_symlink(dir_ / "secret.jpg", dir_ / "skins" / "ak_ember.jpg");
    EXPECT_EQ(Get("/skins/ak_ember.jpg").body, kPicture);
}

}  // namespace
}  // namespace cr::hub::test
