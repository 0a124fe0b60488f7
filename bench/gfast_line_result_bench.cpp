// G.fast line result, headless: a protocol of eight line pairs, each with a
// pair result and the bits, SNR, QLN and HLOG records of both directions
// (4096 tones each), written to a .hmp file and opened as a document. Times
// opening "Line Result", which creates every container and page window at
// once (target 1 s); a pair switch and a sub-tab switch clicked on their
// tabs, a zoom button and a Ctrl+Right cursor step on a 4096-tone page, each
// with its repaint (medians, target 16 ms); and the protocol's CSV export
// (pair results and the tone table) against plain writes of as many bytes
// (at least half their rate), besides the export through the view, which
// also shows "Line Result" again.
#include "bench_args.h"
#include "bench_timing.h"
#include "headless_viewer.h"
#include "hmp5.h"
#include "mpcsvexport.h"
#include "mppaircontainers.h"
#include "mptypes.h"
#include "linequalresource.h"
#include "measprotdoc.h"
#include "measprotview.h"
#include "pages/parcontainers.h"
#include "protocol_files.h"
#include "tabcontainers.h"
#include "tone_records.h"
#include "tonegraphpage.h"

#include <afxwin.h>
#include <testkit/testkit.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kPairs = 8;
constexpr int kRounds = 31;

const char* Verdict(bool ok) {
    return ok ? "ok" : "SLOW";
}

// Per pair: the pair result (587), then bits, SNR, QLN and HLOG up and
// down. Record byte 6 holds the pair, byte 7 the direction (1 up).
std::vector<bench::Bytes> Records() {
    std::vector<bench::Bytes> records;
    for (int pair = 0; pair < kPairs; ++pair) {
        bench::Bytes result(514, 0);
        result[0] = BYTE(pair);
        records.push_back(bench::Record(587, result));
        for (BYTE up = 0; up < 2; ++up)
            for (auto& [record, page] : bench::GfastRecords(UINT(pair * 10 + up * 5))) {
                if (page == TonePage::VdslNoise) continue;
                record[6] = BYTE(pair);
                record[7] = up;
                records.push_back(record);
            }
    }
    return records;
}

// The tab that shows the page (its item data), or -1.
int TabOf(CTabCtrl& tabs, const CWnd* page) {
    TCITEM item{};
    item.mask = TCIF_PARAM;
    for (int i = 0; i < tabs.GetItemCount(); ++i)
        if (page && tabs.GetItem(i, &item) && item.lParam == reinterpret_cast<LPARAM>(page)) return i;
    return -1;
}

// The tab of the container's page of that record type and direction, or -1.
int TabOfType(CMpTabContainer& container, WORD type, BYTE up) {
    for (INT_PTR i = 0; i < container.m_arrPages.GetSize(); ++i) {
        const CMDlgView* page = container.m_arrPages[i];
        const auto* record = page ? reinterpret_cast<const BYTE*>(page->m_pRecord) : nullptr;
        if (record && page->m_pRecord->wType == type && record[7] == up)
            return TabOf(container.m_wndTabs, page);
    }
    return -1;
}

// The view's "Line Result" tab: the tab of the line-result group, or -1.
int LineResultTab(CMeasProtView* view) {
    for (size_t i = 0; i < view->m_aTabs.size(); ++i) {
        const BYTE group = view->m_aTabs[i].nGroup;
        if (group < MP_GROUP_COUNT && std::string(MpGroupTable()[group].pszClass) == "CParLineResult")
            return int(i);
    }
    return -1;
}

// Clicks the tab as a user does; the messages it posts, paints included,
// are handled before it returns.
void ClickTab(CTabCtrl& tabs, int index) {
    CRect item;
    if (!tabs.GetItemRect(index, &item)) return;
    qx::testkit::ClickAt(tabs.GetSafeHwnd(), item.CenterPoint().x, item.CenterPoint().y);
    qx::testkit::Pump();
}

// Selects the view's tab as its tab control's notification does.
void SelectViewTab(CMeasProtView* view, int index) {
    view->m_wndTabs.SetCurSel(index);
    NMHDR notify{view->m_wndTabs.GetSafeHwnd(), UINT_PTR(view->m_wndTabs.GetDlgCtrlID()),
                 UINT(TCN_SELCHANGE)};
    view->SendMessage(WM_NOTIFY, view->m_wndTabs.GetDlgCtrlID(), reinterpret_cast<LPARAM>(&notify));
    qx::testkit::Pump();
}

struct Opened {
    CMeasProtDoc* doc = nullptr;
    CMeasProtView* view = nullptr;
    int lineResultTab = -1;
};

Opened Open(CDocTemplate* pTemplate, const std::filesystem::path& path) {
    Opened o;
    o.doc = dynamic_cast<CMeasProtDoc*>(pTemplate->OpenDocumentFile(CString(path.u16string().c_str())));
    POSITION pos = o.doc ? o.doc->GetFirstViewPosition() : nullptr;
    o.view = pos ? dynamic_cast<CMeasProtView*>(o.doc->GetNextView(pos)) : nullptr;
    if (o.view) o.lineResultTab = LineResultTab(o.view);
    qx::testkit::Pump();
    return o;
}

// "Line Result" opened on a freshly opened document, every container and
// page window created and painted (median of 5 documents).
double OpenLineResult(CDocTemplate* pTemplate, const std::filesystem::path& path) {
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        Opened o = Open(pTemplate, path);
        if (o.lineResultTab < 0) {
            if (o.doc) o.doc->OnCloseDocument();
            std::printf("no \"Line Result\" tab\n");
            return -1;
        }
        const auto t0 = bench::Clock::now();
        SelectViewTab(o.view, o.lineResultTab);
        o.view->UpdateWindow();
        times.push_back(bench::Ms(bench::Clock::now() - t0));
        o.doc->OnCloseDocument();
        qx::testkit::Pump();
    }
    return bench::Median(times);
}

void Report(const char* what, double ms, double target) {
    std::printf("%-52s %8.2f ms  (target < %g ms)  %s\n", what, ms, target, Verdict(ms >= 0 && ms < target));
}

void Measure(CWinApp& app, CDocTemplate* pTemplate, const std::filesystem::path& dir,
             const std::filesystem::path& path) {
    Report("open \"Line Result\" (8 containers, 72 pages)", OpenLineResult(pTemplate, path), 1000);

    Opened o = Open(pTemplate, path);
    if (o.lineResultTab < 0) return;
    SelectViewTab(o.view, o.lineResultTab);
    auto* group = dynamic_cast<CParLineResult*>(o.view->m_pPage);
    if (!group) {
        std::printf("\"Line Result\" shows no line-result group\n");
        o.doc->OnCloseDocument();
        return;
    }
    // The pairs' tabs in pair order.
    std::vector<int> pairTabs(kPairs, -1);
    for (INT_PTR i = 0; i < group->m_arrPages.GetSize(); ++i) {
        const int pair = MpLinePairOf(group->m_arrPages[i]->m_pRecord);
        if (pair >= 0) pairTabs[size_t(pair)] = TabOf(group->m_wndTabs, group->m_arrPages[i]);
    }
    int made = 0;
    for (INT_PTR i = 0; i < group->m_arrPages.GetSize(); ++i)
        if (auto* c = dynamic_cast<CVdslEx2*>(group->m_arrPages[i])) made += 1 + int(c->m_arrPages.GetSize());
    std::printf("  %d tabs in \"Line Result\", %d containers and pages\n", group->m_wndTabs.GetItemCount(),
                made);

    // Pair switches round the eight pair tabs: onto containers that show
    // their pair result, then onto containers that show their down-stream
    // SNR page.
    int round = 0;
    auto pairSwitch = [&] {
        return bench::MedianMs(
            [&] {
                const int tab = pairTabs[size_t(++round % kPairs)];
                if (tab >= 0) ClickTab(group->m_wndTabs, tab);
            },
            kRounds);
    };
    Report("pair switch onto pair results (tab click, repaint)", pairSwitch(), 16);
    for (int tab : pairTabs) {
        ClickTab(group->m_wndTabs, tab);
        if (auto* shown = dynamic_cast<CVdslEx2*>(group->m_pActivePage))
            ClickTab(shown->m_wndTabs, TabOfType(*shown, 495, 0));
    }
    Report("pair switch onto SNR pages (tab click, repaint)", pairSwitch(), 16);

    ClickTab(group->m_wndTabs, pairTabs[0]);
    auto* pair = dynamic_cast<CVdslEx2*>(group->m_pActivePage);
    if (!pair) {
        std::printf("\"Line Pair1\" shows no line-pair container\n");
        o.doc->OnCloseDocument();
        return;
    }
    // Sub-tab switches: round the pair's tabs (the pair result and the
    // eight per-tone pages).
    const int subTabs = pair->m_wndTabs.GetItemCount();
    const double subSwitch =
        bench::MedianMs([&] { ClickTab(pair->m_wndTabs, ++round % std::max(subTabs, 1)); }, kRounds);
    Report("sub-tab switch (tab click, repaint)", subSwitch, 16);

    // The down-stream SNR page, three curves of 4096 tones.
    ClickTab(pair->m_wndTabs, TabOfType(*pair, 495, 0));
    auto* page = dynamic_cast<CToneGraphPage*>(pair->ShownPage());
    if (page) {
        page->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        std::printf("  SNR/Tone Down: %u tones\n", page->GetData().tones);
        int button = 0;
        const double zoom = bench::MedianMs(
            [&] {
                qx::testkit::Click(page->GetDlgItem((button++ % 2) ? IDC_TONE_ZOOM_LEFT : IDC_TONE_ZOOM_RIGHT)
                                       ->GetSafeHwnd());
                qx::testkit::Pump();
                page->Overview().UpdateWindow();
                page->Zoom().UpdateWindow();
            },
            kRounds);
        Report("zoom step on a 4096-tone page (both graphs painted)", zoom, 16);

        // Ctrl+Right with the container's tabs focused, through the
        // application's message filter as the main program takes keys.
        qx::testkit::SetPreTranslate([&app](MSG& m) { return app.PreTranslateMessage(&m) != FALSE; });
        pair->m_wndTabs.SetFocus();
        const UINT before = page->GetCursorTone();
        const double step = bench::MedianMs(
            [&] {
                qx::testkit::PressKey(VK_RIGHT, qx::testkit::kCtrl);
                qx::testkit::Pump();
                page->Overview().UpdateWindow();
                page->Zoom().UpdateWindow();
            },
            kRounds);
        qx::testkit::SetPreTranslate(nullptr);
        std::printf("  cursor tone %u -> %u\n", before, page->GetCursorTone());
        Report("Ctrl+Right cursor step (both graphs painted)", step, 16);
    }

    // The protocol's CSV file: pair results, then the tone table. Through
    // the view, which shows the selected tab's page again (all of "Line
    // Result") once the file exists; then the file's export alone.
    const std::filesystem::path csv = dir / "line_result.csv";
    const double viewExport = bench::MedianMs(
        [&] {
            o.view->ExportMPinCSV(3, CString(csv.u16string().c_str()));
            qx::testkit::Pump();
        },
        5);
    // The export alone, each run beside plain writes of as many bytes made
    // right after it, so that both see the same load on the machine.
    std::vector<double> exports, plains, rates;
    size_t bytes = 0;
    for (int i = 0; i < 9; ++i) {
        const auto t0 = bench::Clock::now();
        MpExportProtocolCsvFile(CString(csv.u16string().c_str()), o.doc->m_pContainer, {}, {});
        exports.push_back(bench::Ms(bench::Clock::now() - t0));
        bytes = std::filesystem::exists(csv) ? size_t(std::filesystem::file_size(csv)) : 0;
        plains.push_back(bench::PlainWritesMs(dir / "plain.bin", bytes));
        rates.push_back(exports.back() > 0 ? plains.back() / exports.back() : 0);
    }
    const double rate = bench::Median(rates);
    std::printf("CSV export through the view, \"Line Result\" shown again: %.2f ms\n", viewExport);
    std::printf(
        "CSV export: %zu bytes in %.2f ms, plain writes %.2f ms: %.2f of their rate (target >= 0.5)  %s\n",
        bytes, bench::Median(exports), bench::Median(plains), rate, Verdict(bytes > 0 && rate >= 0.5));
    o.doc->OnCloseDocument();
    qx::testkit::Pump();
}

} // namespace

const char kUsage[] = "usage: gfast_line_result_bench\n"
                      "A G.fast protocol of eight line pairs opened, its tabs switched, zoomed and stepped,\n"
                      "and its CSV export against plain writes, headless.\n";

int main(int argc, char** argv) {
    bench::Args(argc, argv, kUsage);
    bench::HeadlessViewer viewer(u"GfastLineResultBench", "gfast_line_result_bench");
    if (!viewer.Template()) return 1;
    // Shown, so that clicks reach the tabs and pages paint.
    viewer.Frame()->ShowWindow(SW_SHOW);
    const std::filesystem::path path = viewer.Dir() / "gfast8.hmp";
    protocol_files::WriteFile(path, protocol_files::Image(6, Records()));
    std::printf("G.fast protocol of %d pairs x (pair result + 8 per-tone records of 4096 tones): %ju bytes\n",
                kPairs, uintmax_t(std::filesystem::file_size(path)));
    Measure(viewer.App(), viewer.Template(), viewer.Dir(), path);
    return 0;
}
