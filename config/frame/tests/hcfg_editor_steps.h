// What a user does inside the configuration editor's modal window, one step
// per turn of its loop: for the editor's own tests and for those of the
// programs that host it.
#pragma once

#include "hcfg_config_builder.h"

#include "grid/GridCtrl.h"
#include "testkit/testkit.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace hcfg_editor_steps {

// The input of a step is handled once the step has returned.
using Step = std::function<void(HWND dlg)>;
inline void RunSteps(std::vector<Step> steps, size_t first = 0) {
    if (first >= steps.size()) return;
    qx::testkit::OnNextModal([steps, first](HWND dlg) {
        steps[first](dlg);
        RunSteps(steps, first + 1);
        // The loop looks for the next step only when it wakes.
        ::PostMessageW(dlg, WM_NULL, 0, 0);
    });
}

// A configuration with a virtual line profile "Office" whose ATM page
// holds the VPI kVpi.
constexpr BYTE kVpi = 21;
inline HcfgConfigBuilder VirtualLineWithAVpi() {
    std::vector<BYTE> name = {'O', 'f', 'f', 'i', 'c', 'e'};
    name.resize(24, ' ');
    HcfgConfigBuilder b;
    b.SubBlock(0xF9, 0, 0x11, name).SubBlock(0xF9, 0, 0x02, {kVpi, 100, 0, 1, 0});
    return b;
}

// The keys a user types over the VPI: its page opened from the tree, the
// cell clicked, then Ctrl+A, Backspace, "45", Return and Ctrl+S in one
// burst; last, before closes the editor, done sees it.
inline std::vector<Step> TypeOverTheVpiAndSave(std::function<void()> beforeClose) {
    constexpr int kTree = 1000, kPlaceHolder = 1009, kPageGrid = 1021;
    namespace tk = qx::testkit;
    return {
        [](HWND dlg) {
            HWND tree = tk::FindControl(dlg, kTree);
            ASSERT_NE(tree, nullptr);
            auto item = (HTREEITEM)::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0);
            for (const char16_t* text : {u"Virtual line profiles", u"Office", u"ATM"}) {
                item = tk::ChildWithText(tree, item, text);
                ASSERT_NE(item, nullptr);
            }
            ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)item);
        },
        [](HWND dlg) {
            auto* grid = dynamic_cast<CGridCtrl*>(
                CWnd::FromHandlePermanent(tk::FindControl(tk::FindControl(dlg, kPlaceHolder), kPageGrid)));
            ASSERT_NE(grid, nullptr);
            ASSERT_EQ(grid->GetItemText(1, 1), CString(u"21"));
            CRect cell;
            ASSERT_TRUE(grid->GetCellRect(1, 1, &cell));
            tk::ClickAt(grid->m_hWnd, cell.CenterPoint().x, cell.CenterPoint().y);
        },
        [](HWND) {
            tk::PressKey('A', tk::kCtrl);
            tk::PressKey(VK_BACK);
            tk::TypeText(u"45");
            tk::PressKey(VK_RETURN);
            tk::PressKey('S', tk::kCtrl);
        },
        [beforeClose](HWND dlg) {
            beforeClose();
            ::EndDialog(dlg, IDCANCEL);
        },
    };
}

// The offsets where two images of a file differ (all of them when the
// lengths differ).
inline std::vector<size_t> ChangedOffsets(const std::vector<BYTE>& before, const std::vector<BYTE>& after) {
    std::vector<size_t> changed;
    for (size_t i = 0; i < std::max(before.size(), after.size()); ++i)
        if (i >= before.size() || i >= after.size() || before[i] != after[i]) changed.push_back(i);
    return changed;
}

} // namespace hcfg_editor_steps
