/*
 * Checks the case loader against the shipped content and against small broken files. LoadCatalogue
 * must come first, because cases name skins by catalogue id and are checked against skin prices.
 * Both loaders return an error text, and an empty one means success.
 */
#include <gtest/gtest.h>

#include "cases/CaseContent.h"
#include "items/InventoryFixture.h"
#include "items/Items.h"

namespace cr {
namespace {

TEST(CaseContentTest, TheShippedCasesLoadWithTheirLevelsAndContents) {
    Items catalogue;
    ASSERT_EQ(LoadCatalogue(CASEROLL_CONTENT_DIR "/catalogue.json", catalogue), "");
    std::vector<CaseContent> cases;
    ASSERT_EQ(LoadCases(CASEROLL_CONTENT_DIR "/cases.json", catalogue, cases), "");
    ASSERT_GE(cases.size(), 12u);
    int gated = 0;
    for (auto& c : cases) {
        EXPECT_FALSE(c.nameCaseRU.empty() || c.nameCaseEN.empty()) << c.id;
        EXPECT_GE(c.itemsCase.size(), 10u) << c.id;
        EXPECT_LE(c.itemsCase.size(), 25u) << c.id;
        EXPECT_EQ(c.picture, "cases/" + c.id);
        // The comparison adds 1 for a case with a level requirement and 0 for an open one.
        gated += c.lvlOpenCase > 0;
    }
    // An exact count: gating or freeing a shipped case means changing this number too.
    EXPECT_EQ(gated, 3);
}

TEST(CaseContentTest, ADamagedCaseFileIsNamedWithWhatIsWrongAndKeepsTheCasesLoaded) {
    Items catalogue;
    test::FillTestCatalogue(catalogue);  // skin 0 costs 1, skin 12 costs 0.75
    // The rows with a case break one rule each. In the price row the case costs 0.5 while its
    // skins cost 1 and 0.75, so none is cheap enough.
    struct Row {
        const char* json;
        const char* error;
    } rows[] = {
        {"[", "is not valid JSON"},
        {R"({"list": []})", "has no \"cases\" list"},
        {R"({"cases": [{"nameCaseRU": "a", "nameCaseEN": "a", "pricentCase": 1, "itemsCase": [0]}]})",
         "case 0 has no text \"id\""},
        {R"({"cases": [{"id": "a", "nameCaseRU": "a", "nameCaseEN": "a", "pricentCase": 1, "itemsCase": [0, 13]}]})",
         "case 0 names a skin that is not in the catalogue: 13"},
        {R"({"cases": [{"id": "a", "nameCaseRU": "a", "nameCaseEN": "a", "pricentCase": 0.5, "itemsCase": [0, 12]}]})",
         "case 0 has no skin priced at most the case"},
        {R"({"cases": [{"id": "a", "nameCaseRU": "a", "nameCaseEN": "a", "pricentCase": 1, "lvlOpenCase": "3", "itemsCase": [0]}]})",
         "case 0 has a \"lvlOpenCase\" that is not a whole number"},
    };
    test::TempDir dir;
    for (auto& row : rows) {
        auto path = dir.path() / "cases.json";
        test::WriteFile(path, row.json);
        // Starts with one blank case, so a loader that cleared the list before failing would be
        // caught by the size check below.
        std::vector<CaseContent> cases(1);
        std::string error = LoadCases(path.string(), catalogue, cases);
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
        EXPECT_NE(error.find(row.error), std::string::npos) << error;
        EXPECT_EQ(cases.size(), 1u) << "nothing changes on an error";
    }
}

}  // namespace
}  // namespace cr
