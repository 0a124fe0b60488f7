// The graph tool bar with the program's own families, on real trace files
// written record by record: records stamped in seconds after
// 2026-06-01 12:00:00 local time, the window painted, the series and rows
// on the control, and the CSV export through the save dialog.
#pragma once

#include "graph_test_host.h"
#include "graph_trace_fixture.h"

#include <afxext.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace graphtest {

constexpr DWORD kFamilyDev = 0x01000100u;

inline void PutU32(BYTE* p, DWORD v) {
    for (int i = 0; i < 4; ++i)
        p[i] = (BYTE)(v >> (8 * i));
}

// Stamps a record: seconds after noon; a month of 13 is no time.
inline void StampRecord(_STRACE& r, int seconds, bool bad = false) {
    SYSTEMTIME st{};
    st.wYear = 2026;
    st.wMonth = bad ? 13 : 6;
    st.wDay = 1;
    st.wHour = (WORD)(12 + seconds / 3600);
    st.wMinute = (WORD)(seconds / 60 % 60);
    st.wSecond = (WORD)(seconds % 60);
    PackTraceTime(&r.stTime, st);
}

// A D-channel record: not for the graphs.
inline _STRACE DchRecord(int stamp = 0) {
    _STRACE r{};
    r.dwDevId = kFamilyDev;
    r.bType = 0x10;
    r.wLen = 3;
    StampRecord(r, stamp);
    return r;
}

class FamilyGraph : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(
            host.CreateEx(0, AFX_WND, u"frame", WS_POPUP | WS_VISIBLE, 0, 0, 1400, 520, nullptr, nullptr));
        ASSERT_TRUE(bar.Create(CGraphTbDlg::IDD, &host));
        bar.ShowWindow(SW_SHOW);
        bar.MoveWindow(0, 0, 1400, 520);
        tk::Pump();
        dir = std::filesystem::temp_directory_path() / ("graph_csv_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        if (bar.m_hWnd) bar.DestroyWindow();
        if (host.m_hWnd) host.DestroyWindow();
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(dir, ec);
        EXPECT_TRUE(tk::TakeProblems().empty());
    }
    // The control of the family under test.
    virtual CGraphCtrl& Ctrl() = 0;
    std::unique_ptr<QtfTrace> Trace(const std::vector<_STRACE>& records) {
        auto t = std::make_unique<QtfTrace>("family");
        EXPECT_TRUE(t->Opened());
        for (const _STRACE& r : records)
            t->AppendRaw(r);
        return t;
    }
    int StartAt(QtfTrace& t, int n) { return bar.m_wndGraph.StartGraph(n, &t, &bar, &table, &decode); }
    void Select(std::initializer_list<int> flags) {
        for (int f : flags)
            bar.m_Selection.nFlag[f] = 1;
    }
    std::vector<int> SeriesIds() {
        std::vector<int> ids;
        for (POSITION pos = Ctrl().m_pSeriesList->GetHeadPosition(); pos;)
            ids.push_back(Ctrl().m_pSeriesList->GetNext(pos)->m_nId);
        return ids;
    }
    std::vector<int> SignalIds() {
        std::vector<int> ids;
        for (POSITION pos = Ctrl().m_pSignalList->GetHeadPosition(); pos;)
            ids.push_back(Ctrl().m_pSignalList->GetNext(pos)->m_nId);
        return ids;
    }
    CGraphSeries* SeriesById(int id) {
        for (POSITION pos = Ctrl().m_pSeriesList->GetHeadPosition(); pos;) {
            CGraphSeries* s = Ctrl().m_pSeriesList->GetNext(pos);
            if (s->m_nId == id) return s;
        }
        return nullptr;
    }
    CGraphSeries& FirstSeries() { return *Ctrl().m_pSeriesList->GetHead(); }
    // Every point on the control: per series, then per state row, its id
    // and each point's time, x, value and (for series) record.
    std::vector<std::vector<int64_t>> AllPoints() {
        std::vector<std::vector<int64_t>> all;
        auto add = [&all](int id, const CGraphPointList& pts, int count, bool records) {
            std::vector<int64_t> one{id, count};
            for (int n = 0; n < std::min(count, pts.GetCount()); ++n) {
                const CGraphDataSet p = pts[n];
                one.insert(one.end(), {p.GetTime(), p.GetX(), p.GetValue(), records ? p.GetRecord() : 0});
            }
            all.push_back(std::move(one));
        };
        for (POSITION pos = Ctrl().m_pSeriesList->GetHeadPosition(); pos;) {
            const CGraphSeries* s = Ctrl().m_pSeriesList->GetNext(pos);
            add(s->m_nId, s->Points(), s->m_nPoints, true);
        }
        for (POSITION pos = Ctrl().m_pSignalList->GetHeadPosition(); pos;) {
            const CGraphSignal* g = Ctrl().m_pSignalList->GetNext(pos);
            add(g->m_nId, g->Points(), g->m_nPoints, false);
        }
        return all;
    }
    // The window x of a time of the graph shown, after a paint.
    int XAt(__time64_t t) {
        CGraphSeries& s = FirstSeries();
        const __time64_t first = s.Points()[0].GetTime();
        const double p = (double)Ctrl().m_nPlotWidth / (double)std::max(1u, Ctrl().m_nTimeSpan);
        return s.m_nLeft + (int)((double)(t - first) * p);
    }
    int PlotY() {
        CGraphSeries& s = FirstSeries();
        return s.m_nBottom - s.m_nPlotHeight / 2;
    }
    // The first state row after a paint: its middle row of pixels and the
    // x of a second of the graph.
    struct Row {
        int y;
        double p;
        int left;
        int X(int second) const { return left + (int)(second * p); }
    };
    Row FirstRow() {
        const CGraphSignal& g = *Ctrl().m_pSignalList->GetHead();
        return {g.m_nBottom - g.m_nPlotHeight / 2, (double)Ctrl().m_nPlotWidth / Ctrl().m_nTimeSpan,
                g.m_nLeft};
    }
    void Paint() {
        bar.m_wndGraph.Invalidate(TRUE);
        bar.m_wndGraph.UpdateWindow();
        tk::Pump();
    }
    static __time64_t T0() { return CTime(2026, 6, 1, 12, 0, 0).GetTime(); }

    // Runs the export, choosing path in the save dialog (empty: Cancel);
    // seen receives the message box that follows.
    // replace: the answer to the question about a file of that name already
    // there (0: none is expected).
    int Export(const std::filesystem::path& path, tk::MessageBoxSeen* seen = nullptr, int replace = 0,
               tk::MessageBoxSeen* question = nullptr) {
        tk::OnNextModal([path](HWND dlg) {
            if (path.empty()) {
                tk::Click(::GetDlgItem(dlg, IDCANCEL));
                return;
            }
            const std::string s = path.string();
            ::SetDlgItemTextW(dlg, edt1, std::u16string(s.begin(), s.end()).c_str());
            tk::Click(::GetDlgItem(dlg, IDOK));
        });
        if (replace) tk::AnswerMessageBox(replace, question);
        if (seen) tk::AnswerMessageBox(IDOK, seen);
        return bar.ExportSamples();
    }
    static std::string Bytes(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // ASCII text as UTF-16LE bytes.
    static std::string Utf16(const std::string& ascii) {
        std::string out;
        for (char c : ascii) {
            out.push_back(c);
            out.push_back('\0');
        }
        return out;
    }

    CWnd host;
    CGraphTbDlg bar;
    TableStub table;
    DecodeStub decode;
    std::filesystem::path dir;
};

} // namespace graphtest
