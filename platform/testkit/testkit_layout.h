// The test kit's check of dialog templates as a user would read them: every
// static text, button, check box, radio button and group box lies inside its
// dialog, and its text fits its control at the dialog font's metrics (a text
// that may wrap has room for its lines); a time picker shows its whole time.
//
//   for (const auto& t : qx::testkit::ModuleDialogTemplates(module))
//       for (const std::string& p : qx::testkit::TemplateLayoutProblems(*t.dialog))
//           ADD_FAILURE() << t.name << ": " << p;
//   EXPECT_THAT(qx::testkit::WindowLayoutProblems(dialog), ::testing::IsEmpty());
#pragma once
#pragma GCC visibility push(default)

#include "ui/res_tables.h"

#include <string>
#include <vector>

namespace qx::testkit {

struct NamedTemplate {
    std::string name; // "1234" or the template's name
    const qx::DialogTemplate* dialog;
};
// The dialog templates the module registered.
std::vector<NamedTemplate> ModuleDialogTemplates(HMODULE module);

// What a user would find cut or out of reach in the template, one line per
// control ("\"OK\" (id 1): text 62 px wide, room for 55").
std::vector<std::string> TemplateLayoutProblems(const qx::DialogTemplate& t);

// The same for a window as it shows now, with the fonts and pictures its
// code gave the controls at run time: every visible control below `window`
// lies inside each window that holds it (up to one that scrolls), and its
// text fits the room its control leaves it; a grid's cell texts (its fixed
// rows and the first rows below) fit their columns.
std::vector<std::string> WindowLayoutProblems(HWND window);

} // namespace qx::testkit

#pragma GCC visibility pop
