// The graph tool bar on a live recording: trace files of a BERT test and of a
// VDSL line trace replayed by the tester simulator over a pseudo-terminal
// into a recording trace; the graph grows and repaints as the records
// arrive, its CSV export holds the live form; the saved trace opened again
// gives the loaded form.
#include "graphtbdlg.h"
#include "graphviewadsl.h"
#include "graphviewsr.h"
#include "resource.h"
#include "testersim.h"
#include "trace_fixture.h"
#include "tracemdiview.h"
#include "tracericheditview.h"

#include "testkit/drawrecorder.h"
#include "testkit/testkit_filedialog.h"

#include <algorithm>
#include <fstream>
#include <functional>

using namespace trace_test;

namespace graph_live_test {

namespace {

namespace tk = qx::testkit;

// A stamp of a record in the replayed file.
TRACE_TIME Stamp(int year, int month, int day, int hour, int minute, int second, int ms) {
    SYSTEMTIME st{};
    st.wYear = (WORD)year;
    st.wMonth = (WORD)month;
    st.wDay = (WORD)day;
    st.wHour = (WORD)hour;
    st.wMinute = (WORD)minute;
    st.wSecond = (WORD)second;
    st.wMilliseconds = (WORD)ms;
    TRACE_TIME t{};
    PackTraceTime(&t, st);
    return t;
}

void Put32(std::vector<BYTE>& d, int at, DWORD v) {
    for (int i = 0; i < 4; ++i)
        d[(size_t)at + i] = (BYTE)(v >> (8 * i));
}
void Put16(std::vector<BYTE>& d, int at, int16_t v) {
    d[(size_t)at] = (BYTE)v;
    d[(size_t)at + 1] = (BYTE)((uint16_t)v >> 8);
}

// A D-channel frame, which no graph takes.
trace_files::Rec DchFrame(TRACE_TIME t) {
    trace_files::Rec r{STRACE_DCH_TN, {0x02, 0x01, 0x01, 0x7F}};
    r.time = t;
    return r;
}

// A Sarnic BERT record of instance 1 on a framed channel, no start reference.
struct Bert {
    BYTE info;         // 0 start, 1 result, 2 stop
    int elapsed;       // seconds since the test started, as the tester counts
    TRACE_TIME time;   // the stamp
    DWORD counters[5]; // bit, CRC, E-bit, code, frame errors
    BYTE states[5];    // Signal, CRC4, FAS, A-Bit, AIS
    BYTE status;       // 4: not synchronous
};
trace_files::Rec Make(const Bert& b) {
    trace_files::Rec r{0xCC, std::vector<BYTE>(51, 0)};
    std::vector<BYTE>& d = r.data;
    d[1] = 2;
    d[2] = b.info;
    d[3] = 1;
    d[12] = 2;
    Put32(d, 13, 0xFFFFFFFEu);
    d[17] = (BYTE)(b.elapsed % 60);
    d[18] = (BYTE)(b.elapsed / 60 % 60);
    d[19] = (BYTE)(b.elapsed / 3600);
    d[20] = (BYTE)(b.elapsed / 3600 >> 8);
    d[21] = b.status;
    std::copy(b.states, b.states + 5, d.begin() + 22);
    Put32(d, 27, b.counters[0]);
    Put32(d, 31, 2048);
    for (int i = 1; i < 5; ++i)
        Put32(d, 31 + 4 * i, b.counters[i]);
    r.time = b.time;
    return r;
}

// A VDSL line trace record of line 1.
struct Vdsl {
    BYTE type; // 0 start, 1 result, 2 stop
    TRACE_TIME time;
    BYTE sync = 1;
    // Result values by data offset (u32 and i16 fields), start: the rated rates.
    std::vector<std::pair<int, DWORD>> u32;
    std::vector<std::pair<int, int16_t>> i16;
};
trace_files::Rec Make(const Vdsl& v) {
    const size_t length = v.type == 0 ? 53 : v.type == 1 ? 73 : 8;
    trace_files::Rec r{0xE7, std::vector<BYTE>(length, 0)};
    std::vector<BYTE>& d = r.data;
    d[0] = 1;
    d[1] = 1;
    d[6] = v.type;
    d[7] = v.type == 1 ? v.sync : 2;
    if (v.type == 1) d[8] = 2;
    for (const auto& [at, x] : v.u32)
        Put32(d, at, x);
    for (const auto& [at, x] : v.i16)
        Put16(d, at, x);
    r.time = v.time;
    return r;
}

std::string Utf16(const std::string& text) {
    std::string out;
    for (char c : text)
        out += {c, '\0'};
    return out;
}

std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// What a family shows: its sample count and the points of one of its series.
struct Shown {
    size_t samples;
    int points;
};

class GraphLiveTest : public SimulatorFixture {
protected:
    GraphLiveTest() : SimulatorFixture(kCom, u"Zodov Graph Port") {}

    // A recording trace of the simulator's port, the tester connected and
    // the graph bar shown.
    CTraceMDIDoc* StartRecording() {
        if (!Start()) return nullptr;
        tk::OnNextModal([](HWND dlg) {
            auto* chooser = dynamic_cast<CChooseDevDlg*>(CWnd::FromHandlePermanent(dlg));
            if (chooser) {
                CDeviceTree& tree = chooser->Tree();
                for (HTREEITEM leaf : tree.Leaves())
                    tree.SetCheck(leaf, tree.GetItemText(leaf).Find(u"COM47") == 0 ? CDeviceTree::kCheck
                                                                                   : CDeviceTree::kUncheck);
            }
            ::PostMessageW(dlg, WM_COMMAND, IDOK, 0);
        });
        Frame()->SendMessage(WM_COMMAND, ID_FILE_NEW);
        auto traces = Traces();
        if (traces.size() != 1 || !traces[0]->IsRecording()) return nullptr;
        if (!sim.Connect()) return nullptr;
        Frame()->ShowControlBar(&Frame()->GraphBar(), TRUE, FALSE);
        tk::Pump();
        return traces[0];
    }

    // Replays a trace file made of these records and waits until the
    // recording holds count records of the graph's type.
    bool Replay(const char* name, const std::vector<trace_files::Rec>& records, CTraceMDIDoc* doc, BYTE type,
                size_t count) {
        const fs::path path = root_ / name;
        std::string error;
        if (!trace_files::Write(path, records)) return false;
        if (!sim.ReplayTraceFile(path.string(), false, &error)) {
            ADD_FAILURE() << error;
            return false;
        }
        return WaitUntil([&] { return CountType(DocRecords(doc), type) == count; }, 60000);
    }

    // Waits until the bar took every record of the trace it shows.
    bool Fed(CTraceMDIDoc* doc) {
        CGraphTbDlg& bar = Frame()->GraphDialog();
        return WaitUntil(
            [&] { return bar.m_nCurSlot >= 0 && bar.m_nTaken[bar.m_nCurSlot] == doc->GetRecordCount(); },
            60000);
    }

    // The graph's CSV through the frame's export command (32890) and its
    // save dialog.
    std::string ExportCsv(const char* name) {
        const fs::path csv = root_ / name;
        tk::AnswerFileDialog(WinPath(csv));
        EXPECT_TRUE(tk::ChooseMenu(Frame()->m_hWnd, ID_EXPORT_GRAPH_CSV));
        return FileBytes(csv);
    }

    // Makes the document the bar's trace with the selection set, as
    // activating its window does.
    void ShowGraph(CTraceMDIDoc* doc, std::initializer_list<int> flags) {
        CGraphTbDlg& bar = Frame()->GraphDialog();
        bar.m_Selection = GRAPH_SIGNAL_SELECTION{};
        for (int f : flags)
            bar.m_Selection.nFlag[f] = 1;
        CTraceMDIView* view = doc->FirstTableView();
        ASSERT_NE(view, nullptr);
        bar.SetActiveTrace(doc, view, view->DecodePane());
    }

    // The live run: the first phase is recorded before the graph starts
    // (the graph loads it), the later ones arrive while it is shown and
    // each grows and repaints it. Then the export, and the saved trace
    // opened again.
    struct Phase {
        std::vector<trace_files::Rec> records;
        size_t recordsOfType;     // in the recording after the phase
        size_t samples;           // in the graph after the phase
        std::u16string lastLabel; // the time axis' last label after the phase
    };
    // What the family of view type View shows now.
    template <class View> std::function<Shown()> ShownBy(CGraphWnd::Family family) {
        return [this, family] {
            auto& view = *static_cast<View*>(Frame()->GraphDialog().m_wndGraph.GetFamily(family));
            CGraphCtrl& ctrl = *view.Ctrl();
            const int points = ctrl.m_pSeriesList->IsEmpty() ? 0 : ctrl.m_pSeriesList->GetHead()->m_nPoints;
            return Shown{view.Samples().size(), points};
        };
    }
    void RunLive(BYTE type, std::initializer_list<int> flags, const std::vector<Phase>& phases,
                 const std::function<Shown()>& shown, int kind, const std::string& liveCsv,
                 const std::string& loadedCsv) {
        CTraceMDIDoc* doc = StartRecording();
        ASSERT_NE(doc, nullptr);
        CGraphTbDlg& bar = Frame()->GraphDialog();
        ASSERT_TRUE(Replay("phase0.qtf", phases[0].records, doc, type, phases[0].recordsOfType));
        ShowGraph(doc, flags);
        ASSERT_EQ(bar.m_wndGraph.m_nKind, kind);
        ASSERT_TRUE(bar.m_wndGraph.m_bShown);
        Shown before = shown();
        EXPECT_EQ(before.samples, phases[0].samples);
        ASSERT_TRUE(Fed(doc));

        for (size_t i = 1; i < phases.size(); ++i) {
            SCOPED_TRACE("phase " + std::to_string(i));
            tk::DrawRecorder drawn;
            const std::string name = "phase" + std::to_string(i) + ".qtf";
            ASSERT_TRUE(Replay(name.c_str(), phases[i].records, doc, type, phases[i].recordsOfType));
            ASSERT_TRUE(Fed(doc));
            // The repaint the new records asked for: the time axis reaches
            // the last of them.
            EXPECT_TRUE(WaitUntil([&] {
                const auto texts = tk::TextsDrawn(drawn.Calls());
                return std::find(texts.begin(), texts.end(), phases[i].lastLabel) != texts.end();
            })) << qx::ToUtf8(phases[i].lastLabel);
            const Shown now = shown();
            EXPECT_EQ(now.samples, phases[i].samples);
            EXPECT_GT(now.points, before.points) << "the series grew with the records";
            before = now;
        }
        EXPECT_TRUE(doc->IsRecording());
        EXPECT_EQ(ExportCsv("live.csv"), liveCsv);

        // Saved, the recording closed and the saved trace opened again.
        const fs::path saved = root_ / "saved.qtf";
        tk::AnswerFileDialog(WinPath(saved));
        Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
        ASSERT_TRUE(fs::exists(saved));
        doc->OnCloseDocument();
        tk::Pump();
        EXPECT_EQ(bar.m_wndGraph.m_pCurCtrl ? bar.m_wndGraph.m_pCurCtrl->m_nGraphCount : 0, 0);
        EXPECT_TRUE(IsSelectionEmpty(bar.m_Selection)) << "the bar's first trace closed";

        auto* opened = dynamic_cast<CTraceMDIDoc*>(app_->OpenDocumentFile(WinPath(saved).c_str()));
        ASSERT_NE(opened, nullptr);
        EXPECT_FALSE(opened->IsLive());
        tk::Pump();
        ShowGraph(opened, flags);
        ASSERT_EQ(bar.m_wndGraph.m_nKind, kind);
        EXPECT_EQ(shown().samples, phases.back().samples);
        EXPECT_EQ(ExportCsv("loaded.csv"), loadedCsv);
    }

    static constexpr DWORD kCom = 47;
};

// ---- the BERT test ---------------------------------------------------------------------------

// Elapsed times of the tester and stamps of the PC part ways: the results
// come two to four seconds after the tester's count says.
TRACE_TIME BertAt(int hour, int minute, int second, int ms) {
    return Stamp(2025, 11, 20, hour, minute, second, ms);
}

TEST_F(GraphLiveTest, ABertTestGrowsWithItsRecordsAndExportsStampsLiveElapsedTimesLoaded) {
    const std::vector<Phase> phases = {
        {{DchFrame(BertAt(9, 59, 50, 0)), Make(Bert{0, 0, BertAt(9, 59, 58, 500), {}, {}, 2}),
          Make(Bert{1, 10, BertAt(10, 0, 9, 120), {5, 1, 0, 2, 0}, {0, 2, 0, 0, 0}, 3}),
          Make(Bert{1, 20, BertAt(10, 0, 19, 730), {0, 0, 7, 0, 1}, {1, 0, 0, 0, 0}, 4})},
         3,
         3,
         u""},
        {{Make(Bert{1, 30, BertAt(10, 0, 31, 40), {12, 3, 0, 0, 0}, {3, 1, 0, 2, 0}, 4}),
          Make(Bert{1, 40, BertAt(10, 0, 41, 990), {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 3})},
         5,
         5,
         u"10:00:41"},
        // An hour later; the stop's totals are no errors of a second; a
        // result after the stop is not this measurement's.
        {{Make(Bert{1, 3605, BertAt(11, 0, 7, 500), {1, 0, 0, 0, 0}, {0, 0, 0, 0, 2}, 3}),
          Make(Bert{2, 3610, BertAt(11, 0, 13, 250), {99, 98, 97, 96, 95}, {1, 1, 1, 1, 1}, 0}),
          Make(Bert{1, 3620, BertAt(11, 0, 23, 0), {50, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 3})},
         8,
         7,
         u"11:00"},
    };
    const std::string header =
        "No;Date/Time;Bit Error;Crc Error;E-Bit Count;Code Error;Frame Error;Signal;CRC4;FAS;A-Bit;AIS\n";
    // Samples loaded when the graph started carry the start's time plus
    // the elapsed time, those that came later their stamps.
    const std::string live = header + "1;20.11.2025 9:59:58;0;0;0;0;0;0;0;0;0;0\n"
                                      "2;20.11.2025 10:0:8;5;1;0;2;0;0;2;0;0;0\n"
                                      "3;20.11.2025 10:0:18;0;0;7;0;1;1;0;0;0;0\n"
                                      "4;20.11.2025 10:0:31;12;3;0;0;0;3;1;0;2;0\n"
                                      "5;20.11.2025 10:0:41;0;0;0;0;0;0;0;0;0;0\n"
                                      "6;20.11.2025 11:0:7;1;0;0;0;0;0;0;0;0;2\n"
                                      "7;20.11.2025 11:0:13;0;0;0;0;0;0;0;0;0;0\n";
    const std::string loaded = header + "1;20.11.2025 9:59:58;0;0;0;0;0;0;0;0;0;0\n"
                                        "2;20.11.2025 10:0:8;5;1;0;2;0;0;2;0;0;0\n"
                                        "3;20.11.2025 10:0:18;0;0;7;0;1;1;0;0;0;0\n"
                                        "4;20.11.2025 10:0:28;12;3;0;0;0;3;1;0;2;0\n"
                                        "5;20.11.2025 10:0:38;0;0;0;0;0;0;0;0;0;0\n"
                                        "6;20.11.2025 11:0:3;1;0;0;0;0;0;0;0;0;2\n"
                                        "7;20.11.2025 11:0:8;0;0;0;0;0;0;0;0;0;0\n";
    const auto shown = ShownBy<CGraphViewSR>(CGraphWnd::kSarnic);
    RunLive(0xCC, {0, 231}, phases, shown, kGraphSarnic, Utf16(live), Utf16(loaded));
}

// ---- the VDSL line trace ---------------------------------------------------------------------

TRACE_TIME VdslAt(int second, int ms) {
    return Stamp(2025, 11, 21, 14, 0, second, ms);
}

// A VDSL result: bit rates, attainable rates, SNR margins of the bands,
// output powers and error counts.
Vdsl VdslResult(TRACE_TIME t, BYTE sync, DWORD down, DWORD up, int16_t snr, DWORD errors) {
    Vdsl v{1, t, sync, {}, {}};
    v.u32 = {{13, down}, {27, down + 20000}, {31, 145}, {35, up},         {49, up + 5000},
             {53, 60},   {57, errors},       {61, 1},   {65, errors * 2}, {69, 0}};
    for (int band = 0; band < 5; ++band) {
        v.i16.push_back({17 + 2 * band, (int16_t)(snr + band)});
        v.i16.push_back({39 + 2 * band, (int16_t)(snr - band)});
    }
    return v;
}

TEST_F(GraphLiveTest, AVdslLineTraceGrowsWithItsRecordsAndItsStopSampleDiffersLiveAndLoaded) {
    Vdsl start{0, VdslAt(2, 0), 1, {}, {}};
    start.u32 = {{9, 100000}, {31, 40000}};
    const std::vector<Phase> phases = {
        {{DchFrame(VdslAt(0, 0)), Make(start), Make(VdslResult(VdslAt(5, 250), 1, 98000, 38000, 61, 3)),
          Make(VdslResult(VdslAt(6, 800), 0, 0, 0, -12, 0))},
         3,
         3,
         u""},
        {{Make(VdslResult(VdslAt(8, 100), 1, 97000, 37000, 55, 7)),
          Make(VdslResult(VdslAt(9, 0), 1, 99000, 39000, 58, 0))},
         5,
         5,
         u"14:00:09"},
        {{Make(Vdsl{2, VdslAt(11, 500), 1, {}, {}})}, 6, 6, u"14:00:11"},
    };
    const std::string header =
        "No;Date/Time;Bitrate down;Bitrate up;Att.Bitrate down;Att.Bitrate up;NoiseMargin1 down;NoiseMargin2 "
        "down;\t\t\t\tNoiseMargin3 down;NoiseMargin4 down;NoiseMargin5 down;NoiseMargin1 up;NoiseMargin2 "
        "up;NoiseMargin3 up;NoiseMargin4 up;NoiseMargin5 up;\t\t\t\tOutputPower down;OutputPower up;CRC "
        "near;CRC "
        "far;FEC near;FEC far;Sync.\n";
    // 21 values a line.
    auto zeros = [](int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += ";0";
        return out;
    };
    const std::string results = "1;21.11.2025 14:0:2" + zeros(21) + "\n" +
                                "2;21.11.2025 14:0:5;98000;38000;118000;43000;61;62;63;64;65;61;60;59;58;57;"
                                "145;60;1;0;3;6;1\n"
                                "3;21.11.2025 14:0:6;0;0;20000;5000;-12;-11;-10;-9;-8;-12;-13;-14;-15;-16;"
                                "145;60;1;0;0;0;0\n"
                                "4;21.11.2025 14:0:8;97000;37000;117000;42000;55;56;57;58;59;55;54;53;52;51;"
                                "145;60;1;0;7;14;1\n"
                                "5;21.11.2025 14:0:9;99000;39000;119000;44000;58;59;60;61;62;58;57;56;55;54;"
                                "145;60;1;0;0;0;1\n";
    // Arriving, the stop is the first sample's values with its interface
    // as the sync byte; loaded from the file it repeats the sample before.
    const std::string live = header + results + "6;21.11.2025 14:0:11" + zeros(20) + ";2\n";
    const std::string loaded =
        header + results +
        "6;21.11.2025 14:0:11;99000;39000;119000;44000;58;59;60;61;62;58;57;56;55;54;145;60;1;0;0;0;1\n";
    const auto shown = ShownBy<CGraphViewADSL>(CGraphWnd::kXdsl);
    std::initializer_list<int> flags = {61, 245};
    RunLive(0xE7, flags, phases, shown, kGraphVdsl, Utf16(live), Utf16(loaded));
}

} // namespace

} // namespace graph_live_test
