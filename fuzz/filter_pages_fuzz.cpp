// Arbitrary bytes as the editor's working copy (63891 bytes, missing ones
// zero), then every page of both tree shapes created headless, loaded from
// it and stored into it, every codeset tab of the information-element pages
// shown in turn: no crash, no access outside the record. Refused values make
// the framework's range messages, which the test kit closes.
#include "../filter/filter_dlg.h"
#include "../filter/filter_page_table.h"
#include "../filter/pages/element_pages.h"
#include "../filter/resource.h"

#include "testkit/testkit.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" const void* const tFilterInfo[];

namespace {

void RunPages(const FILTER_SETTINGS& input, BYTE protocol) {
    FILTER_TREE_STATE states[kFilterTreeStates] = {};
    CFilterDlg editor;
    editor.SetSettings(&input);
    editor.Working().protocol = protocol;
    editor.SetFilterInfo(tFilterInfo);
    editor.SetRecordCount(input.recordCount);
    editor.SetTreeStates(states);
    if (!editor.Create(IDD_FILTER, nullptr)) return;
    for (const FilterPageEntry& entry : kFilterPages) {
        if (!entry.create) continue;
        std::unique_ptr<CFilterChDlg> page(entry.create());
        if (!page->CreatePage(&editor)) continue;
        page->LoadFromSettings(&editor.Working(), input.recordCount, tFilterInfo);
        if (auto* elements = dynamic_cast<CFiltElementPage*>(page.get()))
            for (int codeset = 1; codeset <= CFiltElementPage::kCodesets; ++codeset)
                elements->ShowCodesetPage(codeset % CFiltElementPage::kCodesets);
        page->StoreToSettings(&editor.Working());
        page->LoadFromSettings(&editor.Working(), input.recordCount, tFilterInfo);
        page->DestroyWindow();
    }
    editor.Tree().SaveState();
    editor.DestroyWindow();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        setenv("QX_DISPLAY", "headless", 1);
        qx::testkit::SetUnansweredTimeout(1);
        return true;
    }();
    (void)ready;
    auto record = std::make_unique<FILTER_SETTINGS>();
    std::memset(record.get(), 0, sizeof *record);
    std::memcpy(record.get(), data, std::min(size, sizeof *record));
    RunPages(*record, 0);
    RunPages(*record, 1);
    qx::testkit::TakeProblems();
    return 0;
}
