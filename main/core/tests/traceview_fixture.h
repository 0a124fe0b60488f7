// The started program with a trace file written by code and opened in a
// trace window: its table view, decode pane and split view.
#pragma once

#include "filter_fixture.h"
#include "resource.h"
#include "trace_fixture.h"
#include "tracemdiview.h"
#include "tracericheditview.h"

#include <algorithm>
#include <vector>

namespace traceview_test {

using filter_fixture::kConnectFrame;
using filter_fixture::kSetupFrame;
using filter_fixture::kTeiFrame;

// A record of each kind the table colours differently, by index.
// The device of the records: the one trace_files::Write names "COM1".
constexpr DEVICE_ID kTraceDevice = 0x01000100;

inline trace_files::Rec MixedRecord(size_t i) {
    switch (i % 8) {
    case 0:
        return {STRACE_DCH_TN, kSetupFrame, 0, kTraceDevice};
    case 1:
        return {STRACE_DCH_NT, kConnectFrame, 0, kTraceDevice};
    case 2:
        return {STRACE_DCH_TN, kTeiFrame, 0, kTraceDevice};
    case 3:
        return {STRACE_L1_ON, {}, 0, kTraceDevice};
    case 4:
        return {STRACE_INFO_TEXT, {'h', 'e', 'l', 'l', 'o', 0}, 0, kTraceDevice};
    case 5:
        return {STRACE_DCH_NT, kSetupFrame, 0, kTraceDevice};
    case 6:
        return {STRACE_L1_OFF, {}, 0, kTraceDevice};
    default:
        return {STRACE_BERT, {0, 0, 1, 0, 0, 0}, 0, kTraceDevice};
    }
}

inline std::vector<trace_files::Rec> MixedRecords(size_t n) {
    std::vector<trace_files::Rec> out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i)
        out.push_back(MixedRecord(i));
    return out;
}

class TraceViewFixture : public trace_test::TraceFixture {
protected:
    // Writes the records to a trace file and opens it; the table view of
    // its window, or none.
    CTraceMDIView* OpenTrace(const std::vector<trace_files::Rec>& records, const char* name = "view.qtf") {
        const std::filesystem::path path = root_ / name;
        if (!trace_files::Write(path, records)) return nullptr;
        CDocument* doc = app_->GetTraceTemplate()->OpenDocumentFile(startup_test::WinPath(path).c_str());
        qx::testkit::Pump();
        doc_ = dynamic_cast<CTraceMDIDoc*>(doc);
        child_ = dynamic_cast<CChildFrame*>(Frame()->MDIGetActive());
        if (child_) {
            Frame()->MoveWindow(0, 0, 1400, 1100);
            child_->MoveWindow(0, 0, 1100, 900);
            // The split position again, for the new size.
            child_->SendMessage(WM_COMMAND, ID_TRACE_AND_DECODE);
            qx::testkit::Pump();
        }
        return child_ ? child_->SplitView().TableView() : nullptr;
    }
    CTraceRichEditView* Pane() const { return child_ ? child_->SplitView().DecodeView() : nullptr; }

    // The key of window set n's "Window" values.
    static std::u16string WindowKey(int set) {
        return startup_test::kVersionKey + u"\\" + qx::FromUtf8(std::to_string(set)) + u"\\Window";
    }
    static void PutBinary(const std::u16string& key, const char16_t* name, const void* data, DWORD size) {
        HKEY k = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                                  nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(k, name, 0, REG_BINARY, (const BYTE*)data, size);
        RegCloseKey(k);
    }

    // Row heights of the record rows.
    static std::vector<int> Heights(CTraceMDIView* view) {
        std::vector<int> out;
        for (int r = view->GetFixedRowCount(); r < view->GetRowCount(); ++r)
            out.push_back(view->GetRowHeight(r));
        return out;
    }

    CTraceMDIDoc* doc_ = nullptr;
    CChildFrame* child_ = nullptr;
};

} // namespace traceview_test
