// The filter editor's pages on arbitrary bytes: the first byte chooses a
// page and a tree shape, the rest is the editor's working copy (63891
// bytes, missing ones zero), the tree of the editor (made once for the run)
// built anew from it. The page is created headless, loaded from it and
// stored into it, every codeset tab of an information-element page
// shown in turn: no crash, no access outside the record. Refused values
// make the framework's range messages, which the test kit closes.
#include "../filter/filter_dlg.h"
#include "../filter/filter_page_table.h"
#include "../filter/pages/element_pages.h"
#include "../filter/resource.h"

#include "for_the_run.h"
#include "testkit/testkit.h"
#include "temporary_wrappers.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

extern "C" const void* const tFilterInfo[];

namespace {

// The entries that build a page.
const std::vector<const FilterPageEntry*>& Pages() {
    static const std::vector<const FilterPageEntry*> pages = [] {
        std::vector<const FilterPageEntry*> out;
        for (const FilterPageEntry& entry : kFilterPages)
            if (entry.create) out.push_back(&entry);
        return out;
    }();
    return pages;
}

// The editor, made once for the run: its dialog, buttons and images do not
// depend on the input. Each input gives it a working copy and builds its
// tree anew, as the editor does when it opens.
CFilterDlg* Editor() {
    static CFilterDlg* const editor = MakeForTheRun([]() -> CFilterDlg* {
        auto* made = new CFilterDlg;
        made->SetFilterInfo(tFilterInfo);
        if (made->Create(IDD_FILTER, nullptr)) return made;
        delete made;
        return nullptr;
    });
    return editor;
}

void RunPage(const FILTER_SETTINGS& input, const FilterPageEntry& entry, BYTE protocol) {
    CFilterDlg* const editor = Editor();
    if (!editor) return;
    FILTER_TREE_STATE states[kFilterTreeStates] = {};
    editor->SetSettings(&input);
    editor->Working().protocol = protocol;
    editor->SetRecordCount(input.recordCount);
    editor->SetTreeStates(states);
    if (editor->BuildTree()) {
        std::unique_ptr<CFilterChDlg> page(entry.create());
        if (page->CreatePage(editor)) {
            page->LoadFromSettings(&editor->Working(), input.recordCount, tFilterInfo);
            // The load showed codeset 0; the others follow, each storing the
            // one before it.
            if (auto* elements = dynamic_cast<CFiltElementPage*>(page.get()))
                for (int codeset = 1; codeset < CFiltElementPage::kCodesets; ++codeset)
                    elements->ShowCodesetPage(codeset);
            page->StoreToSettings(&editor->Working());
            page->LoadFromSettings(&editor->Working(), input.recordCount, tFilterInfo);
            page->DestroyWindow();
        }
        editor->Tree().SaveState();
    }
    // The states end with the input.
    editor->SetTreeStates(nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        setenv("QX_DISPLAY", "headless", 1);
        qx::testkit::SetUnansweredTimeout(1);
        return true;
    }();
    (void)ready;
    // An empty input would run as a single zero byte does. libFuzzer's first
    // call is one, and it counts no coverage of that call: the editor made
    // then would be missing from the run's coverage.
    if (!size) return 0;
    const std::vector<const FilterPageEntry*>& pages = Pages();
    if (pages.empty()) return 0;
    // Byte 0, modulo twice the number of pages: the page, and above them the
    // tree shape.
    const size_t choice = data[0] % (2 * pages.size());
    const uint8_t* bytes = data + 1;
    const size_t count = size - 1;
    auto record = std::make_unique<FILTER_SETTINGS>();
    std::memset(record.get(), 0, sizeof *record);
    std::memcpy(record.get(), bytes, std::min(count, sizeof *record));
    RunPage(*record, *pages[choice % pages.size()], BYTE(choice / pages.size()));
    qx::testkit::TakeProblems();
    DeleteTemporaryWrappers();
    return 0;
}
