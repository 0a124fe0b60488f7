// Traces for the tool bar's tests: real trace files written with the trace
// file class, read back through the graphs' record interface; stand-ins for
// the trace table and decode pane; and a scripted graph family that builds
// one series from data byte 0 of its records and records what it is asked.
#pragma once

#include "graphtbdlg.h"
#include "tracefile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace graphtest {

// Owns one temporary file for its whole life. The constructor cannot report a failed open, so a
// test checks Opened() before it appends.
class QtfTrace : public CGraphTraceSource {
public:
    explicit QtfTrace(const std::string& name) {
        static int serial = 0;
        // The process id keeps test programs running side by side apart, and the serial number
        // keeps traces within one process apart, even when they share a name.
        path_ = std::filesystem::temp_directory_path() / ("mgraph_" + std::to_string(::getpid()) + "_" +
                                                          std::to_string(serial++) + "_" + name + ".qtf");
        _STraceDevice dev{};
        dev.dwDevId = 0x01000100u;
        // Six letters are copied without a terminator; the rest of the name stays zero from dev{}.
        std::memcpy(dev.szName, "Tester", 6);
        _STraceDevice* devs[] = {&dev};
        int count = 1;
        const std::string narrow = path_.string();
        const std::u16string wide(narrow.begin(), narrow.end());
        opened_ = file_.Open(wide.c_str(), devs, &count, FALSE, FALSE, FALSE);
        title_ = CString(wide.c_str());
    }
    ~QtfTrace() override {
        // The body of the destructor runs before file_ is destroyed, so the file is closed here
        // explicitly to have it shut before its path is removed.
        file_.Close();
        // With an error code, remove() reports a failure without throwing, which a destructor must
        // not do.
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    bool Opened() const { return opened_; }
    // Appends a record of this type with these data bytes, one second after
    // the one before.
    void Append(BYTE type, std::vector<BYTE> data) {
        _STRACE r{};
        r.dwDevId = 0x01000100u;
        SYSTEMTIME st{};
        st.wYear = 2026;
        st.wMonth = 6;
        st.wDay = 1;
        st.wHour = 12;
        // The stamp is 12:00:00 plus seconds_, so the 76th record (seconds_ 75) gets 12:01:15. The
        // hour is fixed: times rise through 3600 records and then start again at 12:00:00.
        st.wMinute = (WORD)(seconds_ / 60 % 60);
        st.wSecond = (WORD)(seconds_ % 60);
        ++seconds_;
        PackTraceTime(&r.stTime, st);
        r.bType = type;
        r.wLen = (WORD)data.size();
        // An empty vector may give a null data pointer, which memcpy does not accept even for zero
        // bytes. The record then has length 0 and zeroed data.
        if (!data.empty()) std::memcpy(r.abData, data.data(), data.size());
        EXPECT_TRUE(file_.AppendRecord(&r));
    }
    // Appends a record as it is given (device, stamp and all).
    void AppendRaw(_STRACE r) { EXPECT_TRUE(file_.AppendRecord(&r)); }
    void SetLive(bool live) { live_ = live; }
    BOOL ReadRecord(UINT nRecord, _STRACE* buf, UINT bufSize) override {
        // Counts failed reads too. Reads made directly on the file from BulkFile() do not pass
        // through here and leave the count alone.
        ++reads;
        return file_.ReadRecord(nRecord, buf, bufSize);
    }
    UINT GetRecordCount() override { return file_.GetRecordCount(); }
    BOOL IsLive() override { return live_; }
    CString GetTitle() override { return title_; }
    // The pointer refers to a member, so it is good only as long as this trace lives.
    CTraceFile* BulkFile() override { return bulk ? &file_ : nullptr; }

    int reads = 0;
    // Offers the trace file for block reading.
    bool bulk = false;

private:
    std::filesystem::path path_;
    CTraceFile file_;
    bool opened_ = false;
    bool live_ = true;
    CString title_;
    int seconds_ = 0;
};

struct TableStub : CGraphTableTarget {
    void SetCurrentRow(int nRow) override { row = nRow; }
    BOOL SelectRow(int nRow, int) override {
        selected = nRow;
        return TRUE;
    }
    // Both start at -1, so a test can tell an untouched stub from one that was sent to row 0.
    int row = -1, selected = -1;
};

struct DecodeStub : CGraphDecodeTarget {
    UINT GetShownRecord() override { return shown; }
    BOOL ShowRecord(UINT n) override {
        shown = n;
        return TRUE;
    }
    UINT shown = 0;
};

// A family that plots data byte 0 of its records (kind 0, a second each)
// and zooms to the band's time range.
class TestFamily : public CGraphFamilyView {
public:
    explicit TestFamily(BYTE type) : type_(type) {}
    CGraphCtrl* Ctrl() override { return &ctrl; }
    int Init(const CGraphStart& start) override {
        // Noted before the refusal below, so refused starts are listed as well.
        inits.push_back(start.nRecord);
        last = start;
        // A refused start leaves the control with the series it had.
        if (initResult == 0) return 0;
        Rebuild(start.pDoc);
        // The kind is written back only when a test has set a nonzero kindToSet and the caller
        // passed somewhere to put it.
        if (start.pKind && kindToSet) *start.pKind = kindToSet;
        return initResult;
    }
    int AddTraceRecord(int nRecord, CGraphTraceSource* pDoc, CGraphTbDlg*) override {
        // Every offered record is noted, including those turned down below.
        added.push_back(nRecord);
        _STRACE r{};
        // The order matters: the type is looked at only after a successful read has filled r.
        if (!pDoc || !pDoc->ReadRecord((UINT)nRecord, &r, STRACE_BUFFER_SIZE) || r.bType != type_) return 0;
        Add(r, nRecord);
        return 1;
    }
    void Clear() override {
        ++clears;
        ctrl.RemoveSeries(0, nullptr, nullptr);
    }
    BOOL ToggleZoomMode() override { return zoom = !zoom; }
    void SetZoomMode(BOOL bZoom) override { zoom = bZoom; }
    BOOL ToggleAutoShift() override { return autoShift = !autoShift; }
    BOOL SetCursor(int nRecord, const CTime*) override {
        cursorRecord = nRecord;
        return TRUE;
    }
    void OnLButtonDown(UINT, CPoint point, BOOL* pBand, POINT* pAnchor, POINT* pCorner) override {
        // Outside zoom mode the band flag is left as it was, so a release without a band returns 0
        // from OnLButtonUp.
        if (!zoom) return;
        *pBand = TRUE;
        *pAnchor = *pCorner = point;
    }
    int OnLButtonUp(UINT, CPoint point, BOOL* pBand, POINT* pAnchor, POINT*) override {
        if (!*pBand) return 0;
        *pBand = FALSE;
        int lo = 0, hi = 0;
        CTime from, to;
        // The corners are sorted, so the direction of the drag makes no difference: from (80, 20)
        // to (30, 90) asks for (30, 90) to (80, 20). A band without a valid range adds no zoom,
        // yet the release still returns 1.
        if (ctrl.GetRangeAt(std::min<int>(pAnchor->x, point.x), std::max<int>(pAnchor->y, point.y),
                            std::max<int>(pAnchor->x, point.x), std::min<int>(pAnchor->y, point.y), &lo, &hi,
                            &from, &to))
            zooms.push_back({from, to});
        return 1;
    }
    // The dirty rectangle has one pixel to spare on each side; right and bottom get 2 because a
    // RECT excludes those edges. Anchor (10, 10) and point (30, 20) give {9, 9, 32, 22}.
    void OnMouseMove(UINT, CPoint point, RECT* pDirty, POINT* pAnchor, POINT* pCorner) override {
        *pCorner = point;
        *pDirty = {std::min(pAnchor->x, point.x) - 1, std::min(pAnchor->y, point.y) - 1,
                   std::max(pAnchor->x, point.x) + 2, std::max(pAnchor->y, point.y) + 2};
        ++moves;
    }
    int OnRButtonUp(UINT, CPoint) override { return 0; }
    // Both shift directions add to the same counter, so it tells how often but not which way.
    void ShiftLeft() override { ++shifts; }
    void ZoomReset() override { ++resets; }
    void ShiftRight() override { ++shifts; }
    int ExportSamples() override { return ++exports; }

    CGraphCtrl ctrl;
    std::vector<int> inits, added;
    CGraphStart last;
    int initResult = 1, kindToSet = 0;
    int clears = 0, moves = 0, shifts = 0, resets = 0, exports = 0, cursorRecord = -1;
    BOOL zoom = FALSE, autoShift = FALSE;
    std::vector<std::pair<CTime, CTime>> zooms;

private:
    void Rebuild(CGraphTraceSource* pDoc) {
        ctrl.RemoveSeries(0, nullptr, nullptr);
        // The series is handed to the control and is not deleted here.
        auto* s = new CGraphSeries;
        s->SetScale(0, 100, 5);
        ctrl.AddSeries(s);
        ctrl.m_nGraphCount = 1;
        _STRACE r{};
        // Reading stops at the first record that fails. Without a document the loop does not run
        // and the series stays empty.
        for (UINT n = 0; pDoc && pDoc->ReadRecord(n, &r, STRACE_BUFFER_SIZE); ++n)
            if (r.bType == type_) Add(r, (int)n);
    }
    void Add(const _STRACE& r, int nRecord) {
        // A record can arrive after Clear() or before the first Init(), when there may be no
        // series to take it.
        if (ctrl.m_pSeriesList->IsEmpty()) return;
        CGraphSeries& s = *ctrl.m_pSeriesList->GetHead();
        const __time64_t t = GraphRecordTime(r).GetTime();
        const __time64_t first = s.GetCount() ? s.GetTime(0).GetTime() : t;
        // The 64-bit time goes in as low and high halves, and x is the seconds since the first
        // point. A first record at 12:00:00 and one at 12:00:07 with data byte 42 give x 0 and
        // then x 7 with value 42; a record without data counts as 0.
        s.AddPoint((DWORD)t, (DWORD)(t >> 32), r.wLen ? r.abData[0] : 0, 0, (int)(t - first), nRecord);
        s.m_nPoints = s.GetCount();
        // The axis covers at least a minute: a last point at 45 s gives 60, one at 75 s gives 75.
        ctrl.m_nTimeSpan = (unsigned)std::max<__time64_t>(60, t - first);
    }
    BYTE type_;
};

} // namespace graphtest
