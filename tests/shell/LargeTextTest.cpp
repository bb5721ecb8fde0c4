/*
 * Checks which label sizes the large text setting raises, and that a scene keeps the setting it
 * started with.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/Scene.h"
#include "platform/Services.h"
#include "ui/Ui.h"

namespace cr {
namespace {

TEST(LargeTextTest, BodyTextsGrowAndHeadingsKeepTheirSizeForTheWholeRun) {
    // The smaller sizes grow by a quarter: 28 to 35, 40 to 50. At 46 a quarter more would be 57.5,
    // but the result is held at 52, so enlarged text never passes the section names.
    struct Case {
        float size, usual, larger;
    } cases[] = {
        {ui::kSmall, 28, 35},       {ui::kCardName, 32, 40}, {ui::kBody, 40, 50},
        {ui::kSectionName, 52, 52}, {ui::kTitle, 64, 64},    {46, 46, 52},
    };
    for (bool large : {false, true}) {
        auto services = Services::InMemory();
        services->prefs().SetBool("LargeText", large);
        Scene scene(*services);
        for (const Case& c : cases) {
            Text& label = ui::Label(scene.root(), "Label", "Text", c.size);
            EXPECT_FLOAT_EQ(label.fontSize, large ? c.larger : c.usual) << c.size;
        }
        // A change waits for the next start: one run never mixes the two sizes.
        services->prefs().SetBool("LargeText", !large);
        // Without a size argument Label uses the body size, hence 50 or 40.
        EXPECT_FLOAT_EQ(ui::Label(scene.root(), "Later", "Text").fontSize, large ? 50 : 40);
    }
}

}  // namespace
}  // namespace cr
