// Shared by the filter chain and filter pass tests: the real decoder and
// filter libraries loaded by name, a trace window as the chain sees it, and
// record builders.
#pragma once

#include "decodetext.h"
#include "filterall.h"
#include "trace_files.h"

#include "testkit/testkit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace filter_fixture {

// Device ids of the tests: A and B differ in byte 1; A2 is A's byte-2 twin.
constexpr DEVICE_ID kDevA = 0x01000100, kDevA2 = 0x01020100, kDevB = 0x01000200;

// A Q.931 SETUP and a CONNECT in I frames, user to network (data byte 0 is
// the line byte).
inline const std::vector<BYTE> kSetupFrame = {0x00, 0x02, 0x01, 0x00, 0x00, 0x08, 0x01, 0x05,
                                              0x05, 0xA1, 0x04, 0x03, 0x80, 0x90, 0xA3, 0x18,
                                              0x01, 0x89, 0x70, 0x04, 0x81, 0x31, 0x32, 0x33};
inline const std::vector<BYTE> kConnectFrame = {0x00, 0x02, 0x01, 0x00, 0x00, 0x08, 0x01, 0x85, 0x07};
// A TEI-management UI frame (SAPI 63).
inline const std::vector<BYTE> kTeiFrame = {0x00, 0xFC, 0xFF, 0x03, 0x0F, 0x12, 0x34, 0x01, 0xFF};

// TRACE_TIME of a date and time with milliseconds.
inline TRACE_TIME Time(int year, int month, int day, int hour, int minute, int second, int ms = 0) {
    TRACE_TIME t{};
    t.dw[0] = DWORD(year) | DWORD(month) << 12 | DWORD(day) << 16 | DWORD(hour) << 21 | DWORD(minute) << 26;
    t.dw[1] = DWORD(second) | DWORD(ms) << 6;
    return t;
}

struct RecordShape {
    BYTE type = 0x50;
    std::vector<BYTE> data = kSetupFrame;
    DEVICE_ID dev = kDevA;
    DWORD number = 0;
    TRACE_TIME time = Time(2024, 3, 5, 10, 20, 30);
    BYTE flag = 0;
};

inline _STRACE MakeRecord(const RecordShape& r) {
    _STRACE rec = trace_files::MakeRecord({r.type, r.data, r.flag, r.dev, r.time});
    rec.dwNr = r.number;
    return rec;
}

inline _STraceDevice Device(DEVICE_ID id, const char* name, const char* line) {
    _STraceDevice d{};
    d.dwDevId = id;
    std::strncpy(d.szName, name, sizeof d.szName);
    std::strncpy(d.szLine, line, sizeof d.szLine);
    return d;
}

// A trace window as the chain reads it: protocol, direction table, the
// document's devices and a decode pane.
class TestWindow : public IFilterHost {
public:
    BYTE FilterProtocol() override { return protocol; }
    const TraceDirEntry* FilterDirections(size_t* pCount) override {
        *pCount = directions.size();
        return directions.data();
    }
    std::vector<_STraceDevice> FilterDevices() override { return devices; }
    BOOL FilterDecodePane(DWORD* pStoredMask, CDecodeDLL** ppDecoder) override {
        *pStoredMask = paneMask;
        *ppDecoder = paneDecoder;
        return hasPane;
    }

    BYTE protocol = 0;
    std::vector<TraceDirEntry> directions = std::vector<TraceDirEntry>(CChildFrame::kDirectionEntries);
    std::vector<_STraceDevice> devices = {Device(kDevA, "COM1", "S0 1"), Device(kDevB, "COM2", "S0 2")};
    BOOL hasPane = TRUE;
    DWORD paneMask = DCAT_TEXT | DCAT_L3;
    CDecodeDLL* paneDecoder = nullptr;
};

// The libraries are found in the build's binary folder.
class FilterLibraries : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("QX_DLL_PATH", QX_TEST_BIN_DIR, 1);
        setenv("QX_DISPLAY", "headless", 1);
        ASSERT_TRUE(paneDecoder_.Load());
        window_.paneDecoder = &paneDecoder_;
        chain_ = std::make_unique<CFilterAll>();
        ASSERT_TRUE(chain_->HasFilterLibrary());
        ASSERT_NE(chain_->Decoder(), nullptr);
        chain_->SetHost(&window_);
        // The filter library's defaults with every host criterion off.
        std::memset(&chain_->Settings(), 0, sizeof(FILTER_SETTINGS));
        chain_->ResetFilter();
        Settings().filterActive = 1;
    }
    void TearDown() override { chain_.reset(); }

    FILTER_SETTINGS& Settings() { return chain_->Settings(); }

    // Pass, and the snapshot form on the same state, which must agree.
    BOOL Judge(const _STRACE& rec) {
        if (Settings().textActive) chain_->PrepareTextSearch();
        const BOOL direct = chain_->Pass(&rec, window_.protocol);
        chain_->ReleaseTextSearch();
        CFilterSnapshot snap;
        chain_->TakeSnapshot(window_.protocol, snap);
        auto pattern = CFilterAll::MakeTextPattern(snap.settings);
        const BOOL snapshot = CFilterAll::PassSnapshot(snap, &rec, pattern.get());
        EXPECT_EQ(direct, snapshot) << "the snapshot form differs from Pass";
        return direct;
    }

    // The filter editor's file dialogs change it.
    qx::testkit::WorkingDirectoryKeeper cwd_;
    CDecodeDLL paneDecoder_;
    TestWindow window_;
    std::unique_ptr<CFilterAll> chain_;
};

} // namespace filter_fixture
