/*
 * Lays out one settings row at a fixed place and computes the height of the list that holds them.
 * Both use the same row height and gap, so a change to either constant moves the rows and resizes
 * the list together.
 */
#include "shell/SettingsRow.h"

#include "platform/GameObject.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "ui/Language.h"
#include "ui/Ui.h"

namespace cr {
namespace {

// The label's column holds the longest name in two lines of the larger text, a little clear of
// the controls.
constexpr float kRowHeight = 140, kRowGap = 22, kLabelWidth = 420, kLabelPadding = 36,
                kLabelGap = 20;

}  // namespace

float SettingsListHeight() {
    // Thirteen rows of 140 + 22 make 2106, and the 160 below them for the quit button brings the
    // list to 2266.
    return static_cast<float>(kSettingsRowCount) * (kRowHeight + kRowGap) + 160;
}

GameObject& SettingsRow(GameObject& list, int index, const char* name, const char* ru,
                        const char* en) {
    GameObject& row = list.AddChild(name);
    // Offsets run downwards from the list's top edge, hence the minus below: row 3 sits at -486.
    // The anchors span the list, so a width delta of 0 means its full width.
    float top = static_cast<float>(index) * (kRowHeight + kRowGap);
    row.rect().anchorMin = {0, 1};
    row.rect().anchorMax = {1, 1};
    row.rect().pivot = {0.5f, 1};
    row.rect().anchoredPosition = {0, -top};
    row.rect().sizeDelta = {0, kRowHeight};
    row.AddComponent<Image>(ui::kPanel, ui::kPanelRadius);
    auto& label = ui::Label(row, "Name", en, ui::kBody, TextAlign::Left, ui::kText, true);
    // The text gets 420 - 36 - 20 = 364 units, which ends it 20 short of the controls.
    label.gameObject().rect().Place({0, 0.5f}, {kLabelPadding, 0},
                                    {kLabelWidth - kLabelPadding - kLabelGap, kRowHeight},
                                    {0, 0.5f});
    label.gameObject().AddComponent<Language>(ru, en);
    return ui::Fill(row, "Controls", kLabelWidth, 0, 30, 0);
}

}  // namespace cr
