#pragma once

#include <vector>

#include "cases/CaseContent.h"

namespace cr {

class CaseBttn;
class Connector;
class GameObject;
class Inventory;
class OpenCase;
struct MenuShell;

struct CasesSection {
    GameObject* list = nullptr;  // "Canvas/Center/Cases/CaseList"
    OpenCase* panel = nullptr;   // the case panel, among the shell's modals
    std::vector<CaseBttn*> buttons;
};

// The Cases section, the home section: the list of cases, two to a row, and the case panel
// with its roll view and prize panel, which reports every roll to `connector`.
CasesSection BuildCasesSection(MenuShell& shell, const std::vector<CaseContent>& cases,
                               Connector& connector);

// A case roll the last run left under way is finished at start with its recorded prize: its
// case panel then opens on the strip where it stopped, with the prize panel.
void ShowRollsFinishedAtStart(const CasesSection& section, Inventory& inventory);

// The case panel with the case view, the contents, the strip and the prize panel, hidden, as a
// full-screen child of `parent`.
OpenCase& BuildCasePanel(GameObject& parent);

}  // namespace cr
