// A test host of the filter editor, as a trace view uses it: QXDecode and
// QXFilter loaded by name, the decoder bound through the program's binder
// base, a record prepared as the host prepares it (reset, source slots,
// trace extent and record count), and the editor opened headless through
// EditQxFilter and driven with the test kit, one step per idle turn of its
// modal loop.
#pragma once

#include "filter_test_support.h"

#include "../../common/dyndll.h"
#include "../filter_tree_state.h"

#include "testkit/test_windows.h"
#include "testkit/testkit.h"

#include <functional>
#include <memory>

namespace filtertest {

namespace kit = qx::testkit;

class DecoderBinding : public CDynDLL {
public:
    BOOL Load() override { return LoadLibrary(u"QXDecode.dll") && CheckVersion(QX_SUITE_VERSION); }
};

using EditFn = int (*)(CDynDLL*, FILTER_SETTINGS*, const void* const*, DWORD, HWND, FILTER_TREE_STATE*,
                       LPCWSTR, BYTE);
using ResDataFn = void (*)(FILTER_SETTINGS*, const void* const*, HWND);
using LoadFiltFn = void (*)(FILTER_SETTINGS*, LPCWSTR);

// Path of a tree node from the root, ISDN or V5 shape.
using NodePath = std::vector<std::u16string>;

// TRACE_TIME word 0 of a date and time.
constexpr DWORD TraceWord(int year, int month, int day, int hour, int minute) {
    return DWORD(year) | DWORD(month) << 12 | DWORD(day) << 16 | DWORD(hour) << 21 | DWORD(minute) << 26;
}

class EditorHost : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("QX_DLL_PATH", QX_TEST_BIN_DIR, 1);
        setenv("QX_DISPLAY", "headless", 1);
        kit::Reset();
        ASSERT_TRUE(decoder_.Load());
        info_ = reinterpret_cast<const void* const*>(GetProcAddress(decoder_.GetModule(), "tFilterInfo"));
        ASSERT_NE(info_, nullptr);
        filter_ = LoadLibraryW(u"QXFilter.dll");
        ASSERT_NE(filter_, nullptr);
        edit_ = reinterpret_cast<EditFn>(GetProcAddress(filter_, "EditQxFilter"));
        resData_ = reinterpret_cast<ResDataFn>(GetProcAddress(filter_, "ResData"));
        loadFilt_ = reinterpret_cast<LoadFiltFn>(GetProcAddress(filter_, "LoadFilt"));
        ASSERT_TRUE(edit_ && resData_ && loadFilt_);
        ResetStates();
        Prepare(0);
    }
    // The host's tree-state array as a new view starts it.
    void ResetStates() {
        for (FILTER_TREE_STATE& state : states_) {
            std::memset(&state, 0, sizeof state);
            state.expanded = 1;
        }
    }
    void TearDown() override {
        EXPECT_EQ(kit::PendingAnswers(), 0u);
        for (const std::string& problem : kit::TakeProblems())
            ADD_FAILURE() << problem;
        if (filter_) FreeLibrary(filter_);
    }

    // The view's record as the host sets it up: reset, the slots of three
    // devices, the trace's extent and its record count.
    void Prepare(BYTE protocol, DWORD records = 500) {
        std::memset(rec.get(), 0, sizeof *rec);
        rec->protocol = protocol;
        resData_(rec.get(), info_, nullptr);
        for (FILTER_SOURCE& slot : rec->sources)
            slot = FILTER_SOURCE{kFilterUnusedSource, {}, 0};
        const char16_t* names[] = {u"Tester A \\ S0 1", u"Tester A \\ S0 2", u"Tester B \\ U"};
        for (int i = 0; i < 3; ++i) {
            rec->sources[i].devId = 0x00010100u + DWORD(i);
            std::u16string name = names[i];
            std::memcpy(rec->sources[i].name, name.c_str(), name.size() * sizeof(char16_t));
            rec->sources[i].selected = 1;
        }
        rec->traceFirst = rec->timeFrom = {{TraceWord(2024, 3, 5, 10, 20), 7}};
        rec->traceLast = rec->timeTo = {{TraceWord(2024, 3, 5, 11, 45), 30}};
        rec->recordCount = rec->lastRecord = records;
        records_ = records;
        protocol_ = protocol;
    }

    // Queues a step for the editor (or whatever modal window is innermost).
    // A step that only looks queues no input, and the modal loop would wait
    // for input before it runs the next one: a null message wakes it.
    void Step(std::function<void(HWND)> step) {
        kit::OnNextModal([step = std::move(step)](HWND modal) {
            step(modal);
            PostMessageW(modal, WM_NULL, 0, 0);
        });
    }
    // Queues the steps that select a node; the page shown is found later
    // with PageOf.
    void Select(const NodePath& path) {
        Step(
            [path](HWND dlg) { EXPECT_NE(kit::ChooseTreeItem(kit::FindControl(dlg, 1081), path), nullptr); });
    }
    void PressButton(int id) {
        Step([id](HWND dlg) { kit::Click(kit::FindControl(dlg, id)); });
    }
    static HWND PageOf(HWND dlg, int templateId) {
        kit::Query q;
        q.templateId = templateId;
        return kit::Find(q, dlg);
    }
    // Opens the editor on the record; the queued steps drive it.
    int Edit(LPCWSTR folder = u"") {
        return edit_(&decoder_, rec.get(), info_, records_, nullptr, states_, folder, protocol_);
    }

    DecoderBinding decoder_;
    const void* const* info_ = nullptr;
    HMODULE filter_ = nullptr;
    EditFn edit_ = nullptr;
    ResDataFn resData_ = nullptr;
    LoadFiltFn loadFilt_ = nullptr;
    std::unique_ptr<FILTER_SETTINGS> rec = std::make_unique<FILTER_SETTINGS>();
    FILTER_TREE_STATE states_[kFilterTreeStates];
    DWORD records_ = 0;
    BYTE protocol_ = 0;
};

// Paths of the nodes this library gives a page, in both tree shapes.
inline NodePath IsdnPath(std::initializer_list<const char16_t*> tail) {
    NodePath path{u"Filter"};
    for (const char16_t* t : tail)
        path.push_back(t);
    return path;
}

inline const NodePath kLayer1 = {u"Filter", u"Data", u"Protocol oriented", u"Frame oriented", u"Layer 1"};
inline const NodePath kLayer2 = {u"Filter", u"Data", u"Protocol oriented", u"Frame oriented", u"Layer 2 DL"};
inline NodePath Layer2Child(const char16_t* leaf) {
    NodePath p = kLayer2;
    p.push_back(leaf);
    return p;
}
inline const NodePath kLayer3 = {u"Filter", u"Data", u"Protocol oriented", u"Frame oriented", u"Layer 3"};
// The basic-call subtree hangs under "Layer 3", in a V5 trace under
// "Layer 3" / "ISDN protocol".
inline NodePath BasicCall(bool v5, std::initializer_list<const char16_t*> tail = {}) {
    NodePath p = kLayer3;
    if (v5) p.push_back(u"ISDN protocol");
    p.push_back(u"Basic call");
    for (const char16_t* t : tail)
        p.push_back(t);
    return p;
}

} // namespace filtertest
