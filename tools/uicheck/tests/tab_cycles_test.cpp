// Every dialog of the main program, the result viewer, the configuration
// editor, the transfer and the remote program, run modally: Tab from its
// first tab stop goes round every enabled tab stop once and back to the
// first, and Shift+Tab goes round them too. A group of radio buttons is one
// stop (the arrow keys move inside it). Controls of the programs' own
// classes are left out, as the walk does not make them.
#include "testkit/testkit.h"
#include "testkit/testkit_layout.h"

#include <afxwin.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace tab_cycles_test {
namespace {

namespace kit = qx::testkit;

const struct {
    const char16_t* library;
    const char* what;
} kPrograms[] = {
    {u"uicheck_main", "main program"},
    {u"QXMeasProt", "result viewer"},
    {u"hcfg", "configuration editor"},
    {u"HxCtrl", "configuration transfer"},
    {u"uicheck_remote", "remote operation"},
};

INT_PTR CALLBACK DialogProc(HWND h, UINT m, WPARAM wp, LPARAM) {
    if (m == WM_COMMAND && (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL)) EndDialog(h, LOWORD(wp));
    return m == WM_INITDIALOG;
}

bool IsRadio(HWND h) {
    WCHAR name[32] = {};
    ::GetClassNameW(h, name, 32);
    const LONG type = ::GetWindowLongW(h, GWL_STYLE) & BS_TYPEMASK;
    return std::u16string(name) == u"Button" && (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON);
}

// Each input stands for itself, a radio button for the first of its group.
std::map<HWND, HWND> Stops(const std::vector<HWND>& inputs) {
    std::map<HWND, HWND> stop;
    HWND group = nullptr;
    for (HWND h : inputs) {
        const bool radio = IsRadio(h);
        if (!radio || !group || (::GetWindowLongW(h, GWL_STYLE) & WS_GROUP)) group = radio ? h : nullptr;
        stop[h] = radio ? group : h;
    }
    return stop;
}

// What is wrong with one cycle: stops missed or met twice.
std::string CycleFault(const std::vector<HWND>& inputs, const std::vector<HWND>& cycle) {
    const std::map<HWND, HWND> stop = Stops(inputs);
    std::map<HWND, int> met;
    // The cycle ends on the control it started on.
    for (size_t i = 0; i + 1 < cycle.size() || (cycle.size() == 1 && i == 0); ++i) {
        auto it = stop.find(cycle[i]);
        ++met[it == stop.end() ? nullptr : it->second];
    }
    std::string fault;
    for (const auto& [input, first] : stop) {
        if (input != first) continue;
        const int n = met.count(first) ? met.at(first) : 0;
        if (n != 1) fault += " control " + std::to_string(::GetDlgCtrlID(first)) + " met " + std::to_string(n) + "x;";
    }
    if (met.count(nullptr)) fault += " the keys left the dialog's inputs;";
    if (cycle.empty() || cycle.back() != cycle.front()) fault += " Tab did not come round;";
    return fault;
}

class TabCycles : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setenv("QX_DLL_PATH", QX_UICHECK_DIR ":" QX_TEST_BIN_DIR, 1); }
    static void TearDownTestSuite() { unsetenv("QX_DLL_PATH"); }
    void TearDown() override { kit::Reset(); }
};

TEST_F(TabCycles, EveryInputOfEveryDialogIsReachedOnceEachWay) {
    for (const auto& program : kPrograms) {
        HMODULE module = LoadLibraryW(program.library);
        ASSERT_NE(module, nullptr) << program.what;
        int walked = 0;
        for (const auto& t : kit::ModuleDialogTemplates(module)) {
            if (t.dialog->style & WS_CHILD) continue; // a page or pane: walked with its window
            qx::DialogTemplate shown = *t.dialog;
            shown.style |= DS_NOFAILCREATE;
            shown.menu = nullptr;
            shown.windowClass = nullptr;
            std::vector<HWND> inputs, forward, backward;
            std::string fault;
            kit::OnNextModal([&](HWND dlg) {
                // The inputs Tab stops at: those the template marks so, and
                // the radio buttons of a group that is a stop.
                const std::vector<HWND> all = kit::DialogInputs(dlg);
                bool groupStops = false;
                for (HWND h : all) {
                    const LONG style = ::GetWindowLongW(h, GWL_STYLE);
                    if (!IsRadio(h) || (style & WS_GROUP)) groupStops = (style & WS_TABSTOP) != 0;
                    if ((style & WS_TABSTOP) || (IsRadio(h) && groupStops)) inputs.push_back(h);
                }
                if (inputs.size() < 2) {
                    ::PostMessageW(dlg, WM_COMMAND, IDCANCEL, 0);
                    return;
                }
                ++walked;
                kit::TabCyclesInModal(dlg, inputs, 200, [&, dlg](std::vector<HWND> tab, std::vector<HWND> back) {
                    fault = CycleFault(inputs, tab);
                    if (const std::string b = CycleFault(inputs, back); !b.empty()) fault += " Shift+Tab:" + b;
                    ::PostMessageW(dlg, WM_COMMAND, IDCANCEL, 0);
                });
            });
            DialogBoxIndirectParamW(nullptr, &shown, nullptr, DialogProc, 0);
            if (!fault.empty()) ADD_FAILURE() << program.what << ", dialog " << t.name << ":" << fault;
        }
        EXPECT_GT(walked, 0) << program.what << ": no dialog with two stops";
        printf("%s: %d dialogs walked\n", program.what, walked);
        FreeLibrary(module);
    }
    for (const std::string& p : kit::TakeProblems())
        ADD_FAILURE() << p;
}

} // namespace
} // namespace tab_cycles_test
