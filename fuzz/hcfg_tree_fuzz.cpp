// Arbitrary configuration file images built into the editor's tree
// headless, as the live configuration and as a file: every node's title
// and page made and destroyed, every item selected, Apply, Discard and
// IsModified on every root, the profile names collected and one profile
// copied, group renames. No crash, no access outside a block, body or
// buffer. The unknown-block message is closed by the test kit.
#include "for_the_run.h"
#include "hcfgtreectrl.h"
#include "page_pane.h"
#include "profilecopy.h"

#include "testkit/testkit.h"
#include "temporary_wrappers.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// The editor's frame and the pane its pages are shown in, made once for the
// run; each input builds a tree of its own in the frame.
struct Editor {
    CWnd frame, pane;
};

std::vector<HTREEITEM> AllItems(CHcfgTreeCtrl& tree) {
    std::vector<HTREEITEM> items;
    for (HTREEITEM item = tree.GetRootItem(); item;) {
        items.push_back(item);
        HTREEITEM next = tree.GetChildItem(item);
        while (!next && item) {
            next = tree.GetNextSiblingItem(item);
            if (!next) item = tree.GetParentItem(item);
        }
        item = next;
    }
    return items;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        setenv("QX_DISPLAY", "headless", 1);
        qx::testkit::SetUnansweredTimeout(1);
        return true;
    }();
    (void)ready;
    CHxcfgConfigWrap image;
    image.m_strName = u"fuzz";
    if (!image.LoadFileImage(data, size)) return 0;

    static Editor* const editor = MakeForTheRun([]() -> Editor* {
        auto* made = new Editor;
        if (made->frame.CreateEx(0, AfxRegisterWndClass(0), u"fuzz", WS_POPUP, 0, 0, 800, 600, nullptr,
                                 nullptr) &&
            made->pane.CreateEx(0, AfxRegisterWndClass(0), u"", WS_CHILD | WS_VISIBLE, 305, 0, 490, 600,
                                made->frame.m_hWnd, nullptr))
            return made;
        delete made;
        return nullptr;
    });
    if (!editor) return 0;
    CWnd& frame = editor->frame;
    CHcfgTreeCtrl tree;
    tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 600), &frame, 1000);
    tree.m_pPane = &editor->pane;
    tree.BuildTree(&image, TRUE);
    tree.BuildTree(&image, FALSE);

    const std::vector<HTREEITEM> items = AllItems(tree);
    size_t visited = 0;
    for (HTREEITEM item : items) {
        if (++visited > 400) break;
        CHcfgTreeNode* node = tree.NodeOf(item);
        if (!node) continue;
        CString text;
        node->GetText(text);
        if (auto* group = dynamic_cast<CHcfgGroupNode*>(node)) group->SetName(text + u"+");
        tree.SelectItem(item);
        node->IsModified();
    }
    tree.SelectItem(nullptr);
    for (HTREEITEM root = tree.GetRootItem(); root; root = tree.GetNextSiblingItem(root)) {
        auto* node = dynamic_cast<CHcfgConfigNode*>(tree.NodeOf(root));
        if (!node) continue;
        // A profile copied inside the working copy, then both ways back.
        const std::vector<tagHCFG_COPY_PROFILE_ARRAY_TYPE> kinds = CollectCopyProfiles(node->m_WorkConfig);
        if (!kinds.empty() && kinds[0].nNames > 1)
            CopyProfileBlocks(node->m_WorkConfig, kinds[0].wRubricId, kinds[0].abProfileIndex[0],
                              kinds[0].abProfileIndex[1]);
        node->IsModified();
        node->Apply();
        node->Discard();
        node->IsModified();
    }
    tree.IsAnyModified();
    tree.DestroyWindow();
    DestroyChildWindows(editor->pane.m_hWnd);
    qx::testkit::Pump();
    qx::testkit::Reset();
    DeleteTemporaryWrappers();
    return 0;
}
