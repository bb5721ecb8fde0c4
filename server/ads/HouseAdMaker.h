#pragma once

#include <random>
#include <string>
#include <vector>

namespace cr::hub {

// One house ad spot: pictures of the game's own art shown in turn, with a caption.
struct AdSpot {
    std::vector<std::string> pictures;
    std::string captionRu, captionEn;
    int seconds = 0;
};

// Makes spots from the game's cases and skins (content/cases.json, content/catalogue.json):
// a case, then a few of its dearest skins, then the case again.
class HouseAdMaker {
public:
    static constexpr int kShortest = 5, kLongest = 15;

    // Empty on success; otherwise what is wrong with the content.
    std::string Load(const std::string& contentDir);
    bool empty() const { return cases_.empty(); }
    AdSpot Make(std::mt19937& random) const;

private:
    struct Skin {
        std::string name, picture;
        double price = 0;
    };
    struct Case {
        std::string nameRu, nameEn, picture;
        std::vector<Skin> dearest;  // dearest first
    };
    std::vector<Case> cases_;
};

}  // namespace cr::hub
