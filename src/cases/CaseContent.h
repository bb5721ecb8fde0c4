#pragma once

#include <string>
#include <vector>

namespace cr {

class Items;

// One case of content/cases.json: what a case button of the case list is set up with.
struct CaseContent {
    std::string id;  // its picture is "cases/<id>" unless "picture" says otherwise
    std::string nameCaseRU;
    std::string nameCaseEN;
    float pricentCase = 0;
    int lvlOpenCase = 0;
    std::string picture;
    std::vector<int> itemsCase;
};

// Reads the cases into `cases`; returns an error text naming the file, the case and what is
// wrong, or empty. A case must name skins of `catalogue` only and hold at least one skin priced
// at most the case (the strip falls back to those). On error `cases` keeps what it had.
std::string LoadCases(const std::string& path, const Items& catalogue,
                      std::vector<CaseContent>& cases);

}  // namespace cr
