// What makes skins tell apart: the finish follows the texture name, the silhouette the model.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Finish.h"
#include "WeaponPainter.h"

namespace artgen {
namespace {

// Mean difference per channel of two pictures of the same size, 0..255.
double difference(const Image& a, const Image& b) {
    const std::vector<std::uint8_t> pa = a.toRgba8();
    const std::vector<std::uint8_t> pb = b.toRgba8();
    double sum = 0;
    for (size_t i = 0; i < pa.size(); ++i) sum += std::abs(pa[i] - pb[i]);
    return sum / static_cast<double>(pa.size());
}

Image skin(int objectGun, const char* texture, const char* name, int rarity = 3) {
    return paintWeapon(weaponModel(objectGun), makeFinish(texture, name, rarity), kSkinWidth,
                       kSkinHeight);
}

TEST(Pictures, TheSameSkinIsDrawnTheSameEveryTime) {
    EXPECT_EQ(difference(skin(11, "ak_47_rust_crest", "AK-47 | Rust Crest"),
                         skin(11, "ak_47_rust_crest", "AK-47 | Rust Crest")),
              0.0);
}

TEST(Pictures, TwoFinishesOnOneWeaponLookDifferent) {
    const Image a = skin(11, "ak_47_rust_crest", "AK-47 | Rust Crest");
    const Image b = skin(11, "ak_47_glacier_halcyon", "AK-47 | Glacier Halcyon");
    // Same silhouette, so only the paint differs; it must differ clearly, not by noise.
    EXPECT_GT(difference(a, b), 4.0);
    // Texture names the vocabulary does not know still get a finish of their own.
    EXPECT_GT(difference(skin(25, "mp9_a", "MP9 | Foo Bar"), skin(25, "mp9_b", "MP9 | Foo Bar")),
              2.0);
}

TEST(Pictures, EveryWeaponModelHasItsOwnSilhouette) {
    std::vector<std::vector<std::uint8_t>> alphas;
    for (int gun = 1; gun <= kWeaponModelCount; ++gun) {
        const std::vector<std::uint8_t> rgba = skin(gun, "plain", "X | Pewter Halcyon").toRgba8();
        std::vector<std::uint8_t> alpha;
        for (size_t i = 3; i < rgba.size(); i += 4) alpha.push_back(rgba[i] > 128);
        for (size_t other = 0; other < alphas.size(); ++other) {
            EXPECT_NE(alpha, alphas[other]) << "models " << gun << " and " << other + 1;
        }
        alphas.push_back(std::move(alpha));
    }
}

}  // namespace
}  // namespace artgen
