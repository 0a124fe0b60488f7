// Result view benchmark, headless: a .hmp of N records (10,000 and 100,000)
// opened as a document, its tabs built and its first page shown; the
// container load of the same file alone for comparison; then "next page"
// onto pages that hold a 1,000-row grid (median of 50). Every row of the
// record-type table is bound to the grid page. Prints each time and the
// ratios the view is held to: tab build within 5x the container load, 10x
// the records within 12x the time, next page under 16 ms. Last, "next page"
// onto the real VPI/VCI scan page with 500 entries (501 grid columns), and
// onto the real Kelvane auto-test page of a 20-line type-222 record, under
// the same 16 ms, and onto the real IPTV PID page of 255 PIDs with all 21
// rows inside its group tab, under 50 ms (first paint included). And onto
// the download page of a record whose rate graph holds as many samples as a
// record can (its count says 65,535), with the graph's repaint, under the
// same 16 ms each.
#include "bench_args.h"
#include "../results/ipservice/updownpage.h"
#include "../results/media/wlan/wlanscanpage.h"
#include "headless_viewer.h"
#include "hmp5.h"
#include "measprotdoc.h"
#include "measprotview.h"
#include "mdlgview.h"
#include "mpentry.h"
#include "mptypes.h"
#include "pages/parcontainers.h"
#include "spreadsheet.h"

#include <afxwin.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

enum : UINT { IDD_BENCH_PAGE = 7995 };
const qx::DialogTemplate kPage{.style = DS_SETFONT | WS_CHILD, .cx = 300, .cy = 200};
QX_DIALOG(IDD_BENCH_PAGE, kPage);

// A page with a grid of 1,000 rows, filled as a result table is.
class CGridPage : public CMDlgView {
public:
    explicit CGridPage(CWnd* parent) : CMDlgView(IDD_BENCH_PAGE, parent) {}
    BOOL OnInitDialog() override {
        CMDlgView::OnInitDialog();
        m_grid.Create(CRect(0, 0, 580, 380), this, 100);
        m_grid.SetRowCount(1000);
        m_grid.SetColumnCount(4);
        m_grid.SetFixedRowCount(1);
        CString text;
        for (int r = 0; r < 1000; ++r)
            for (int c = 0; c < 4; ++c) {
                m_grid.m_nRow = r;
                m_grid.m_nCol = c;
                text.Format(u"%d.%d", r, c);
                m_grid.SetText(text);
            }
        m_grid.AutoSizeColumns(TRUE);
        return TRUE;
    }
    CSpreadSheet m_grid;
};

void PutW(std::vector<BYTE>& b, WORD v) {
    b.push_back(BYTE(v));
    b.push_back(BYTE(v >> 8));
}

// A version-6 file around a record-list body.
void WriteFileOfBody(const std::filesystem::path& path, const std::vector<BYTE>& body) {
    std::vector<BYTE> file;
    PutW(file, 42);
    for (BYTE b : {0, 0, 3, 0})
        file.push_back(b);
    std::string name = "Tarvo GmbH Vorn.- Meas. Protocol V6";
    name.resize(36, '\0');
    file.insert(file.end(), name.begin(), name.end());
    const DWORD length = DWORD(body.size());
    for (int i = 0; i < 4; ++i)
        file.push_back(BYTE(length >> (8 * i)));
    file.insert(file.end(), body.begin(), body.end());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
}

// A version-6 file: the records cycle through the table's types, lines
// spread over a few groups.
void WriteProtocol(const std::filesystem::path& path, int count, bool unknownTypes = false) {
    std::vector<WORD> types;
    std::set<WORD> seen;
    if (unknownTypes) types.push_back(9999);
    for (UINT i = 0; i < MP_TYPE_TABLE_ROWS && !unknownTypes; ++i) {
        const tagMpTypeEntry& row = MpTypeTable()[i];
        if (row.nTitle != MP_TITLE_HEADER && row.dwType != 256 && seen.insert(WORD(row.dwType)).second)
            types.push_back(WORD(row.dwType));
    }
    std::vector<BYTE> body(25, 0);
    body[9] = 25;
    PutW(body, WORD(count)); // the walk goes by the records, not by this count
    for (int i = 0; i < count; ++i) {
        PutW(body, 6 + 16);
        PutW(body, types[size_t(i) % types.size()]);
        PutW(body, WORD(i % 4));
        body.insert(body.end(), 16, BYTE(i));
    }
    WriteFileOfBody(path, body);
}

// A version-6 file of scan records (type 271) of 500 entries each.
void WriteScanProtocol(const std::filesystem::path& path, int count) {
    std::vector<BYTE> scan(1523, 0);
    scan[0] = 1; // results present
    for (int i = 0; i < 500; ++i) {
        scan[21 + 3 * i] = BYTE(i % 256);
        scan[21 + 3 * i + 1] = BYTE(32 + i % 200);
    }
    scan[1521] = BYTE(500 & 0xFF);
    scan[1522] = BYTE(500 >> 8);
    std::vector<BYTE> body(25, 0);
    body[9] = 25;
    PutW(body, WORD(count));
    for (int i = 0; i < count; ++i) {
        PutW(body, WORD(6 + scan.size()));
        PutW(body, 271);
        PutW(body, 0);
        body.insert(body.end(), scan.begin(), scan.end());
    }
    WriteFileOfBody(path, body);
}

// The median of 50 "next page" switches between scan pages.
void MeasureScanPages(CDocTemplate* pTemplate, const std::filesystem::path& path) {
    CDocument* doc = pTemplate->OpenDocumentFile(CString(path.u16string().c_str()));
    POSITION pos = doc ? doc->GetFirstViewPosition() : nullptr;
    auto* view = pos ? dynamic_cast<CMeasProtView*>(doc->GetNextView(pos)) : nullptr;
    if (!view) return;
    view->ShowPage(0);
    // The scan page's result grid holds a column per entry besides its labels.
    CWnd* grid = view->m_pPage ? view->m_pPage->GetDlgItem(7606) : nullptr;
    auto* sheet = dynamic_cast<CSpreadSheet*>(grid);
    std::printf("  %d tabs, result grid of %d columns\n", view->m_wndTabs.GetItemCount(),
                sheet ? sheet->GetColumnCount() : 0);
    std::vector<double> next;
    for (int i = 0; i < 50; ++i) {
        const auto t0 = Clock::now();
        view->NextPage();
        next.push_back(Ms(t0));
    }
    std::sort(next.begin(), next.end());
    std::printf("  next page onto a VPI/VCI scan page of 500 entries: median %.2f ms (target < 16)\n",
                next[next.size() / 2]);
    doc->OnCloseDocument();
}

struct Result {
    double load, build, firstPage;
};

Result Measure(CDocTemplate* pTemplate, const std::filesystem::path& path) {
    Result r{};
    auto t0 = Clock::now();
    {
        CHmp5 alone;
        alone.LoadFromFile(CStringA(CString(path.u16string().c_str())));
    }
    r.load = Ms(t0);
    CDocument* doc = pTemplate->OpenDocumentFile(CString(path.u16string().c_str()));
    auto* measDoc = dynamic_cast<CMeasProtDoc*>(doc);
    POSITION pos = doc ? doc->GetFirstViewPosition() : nullptr;
    auto* view = pos ? dynamic_cast<CMeasProtView*>(doc->GetNextView(pos)) : nullptr;
    if (!measDoc || !view) return r;
    t0 = Clock::now();
    view->RebuildFromContainer(measDoc->m_pContainer, 1);
    r.build = Ms(t0);
    t0 = Clock::now();
    view->ShowPage(0);
    r.firstPage = Ms(t0);
    std::printf("  %d tabs\n", view->m_wndTabs.GetItemCount());

    std::vector<double> next;
    for (int i = 0; i < 50; ++i) {
        t0 = Clock::now();
        view->NextPage();
        next.push_back(Ms(t0));
    }
    std::sort(next.begin(), next.end());
    std::printf("  next page onto a 1,000-row grid page: median %.2f ms (target < 16)\n",
                next[next.size() / 2]);
    doc->OnCloseDocument();
    return r;
}

// A type-222 record of 20 lines with thresholds and both symmetry tables
// (capacitive on even lines, resistive on odd ones).
std::vector<BYTE> Kelvane222Body() {
    constexpr size_t kFirst = 153, kLine = 619, kItems = 111, kItem = 24, kDetail = 351;
    std::vector<BYTE> b(kFirst + 20 * kLine, 0);
    b[0] = 1;
    b[9] = 20;
    b[10] = 0x0F;
    for (size_t i = 0; i < 20; ++i) {
        BYTE* line = b.data() + kFirst + i * kLine;
        const bool cap = i % 2 == 0;
        line[1] = cap ? 5 : 3; // kind
        line[3] = 5;           // pairs
        line[4] = line[5] = 0xFB;
        for (size_t s = 6; s <= 10; ++s)
            line[s] = 0xFB;
        line[17] = 1; // remote unit
        line[18] = 1; // thresholds
        line[103] = cap ? 0x03 : 0x05;
        for (size_t t = 0; t < 7; ++t)
            line[19 + 12 * t] = BYTE(10 + t);
        for (size_t j = 0; j < 10; ++j) {
            BYTE* item = line + kItems + j * kItem;
            item[0] = 1;
            item[1] = BYTE(j / 2);
            item[4] = cap ? 4 : 3;
            item[5] = BYTE(100 + j);
            item[9] = 1;
            item[10] = 'k';
            item[11] = 1;
            item[13] = BYTE(1 + j % 5);
        }
        line[kDetail] = 0x7F;
        for (size_t r = 0; r < 7; ++r) {
            BYTE* row = line + kDetail + 2 + r * kItem;
            row[0] = 1;
            row[4] = cap ? 4 : 3;
            row[5] = BYTE(r);
            row[11] = 1;
        }
        line[kItems - 4] = BYTE(i); // internal error code
        line[521] = line[521 + 49] = 1;
    }
    return b;
}

// Switches from a grid page onto the page of a record of the type shown by
// its own class (median of 50): creating, filling, sizing and painting it.
// The page stands in a tab of its own or inside a group tab.
void MeasureSwitchOnto(CDocTemplate* pTemplate, const std::filesystem::path& dir, const char* what, WORD type,
                       const std::vector<BYTE>& body, void (*thenOnPage)(CMeasProtView* view) = nullptr) {
    std::vector<BYTE> list(25, 0);
    list[9] = 25;
    PutW(list, 2);
    PutW(list, WORD(6 + body.size()));
    PutW(list, type);
    PutW(list, 0);
    list.insert(list.end(), body.begin(), body.end());
    PutW(list, 6 + 16);
    PutW(list, 214);
    PutW(list, 0);
    list.insert(list.end(), 16, BYTE(1));
    const std::filesystem::path path = dir / "switch.hmp";
    WriteFileOfBody(path, list);
    CDocument* doc = pTemplate->OpenDocumentFile(CString(path.u16string().c_str()));
    auto* measDoc = dynamic_cast<CMeasProtDoc*>(doc);
    POSITION pos = doc ? doc->GetFirstViewPosition() : nullptr;
    auto* view = pos ? dynamic_cast<CMeasProtView*>(doc->GetNextView(pos)) : nullptr;
    if (!measDoc || !view) return;
    view->RebuildFromContainer(measDoc->m_pContainer, 1);
    // The tab of the measured record: the one whose page is not the grid page.
    int tab = 0;
    view->ShowPage(0);
    if (dynamic_cast<CGridPage*>(view->m_pPage)) tab = 1;
    std::vector<double> onto;
    for (int i = 0; i < 50; ++i) {
        view->ShowPage(1 - tab);
        const auto t0 = Clock::now();
        view->ShowPage(tab);
        if (view->m_pPage) view->m_pPage->UpdateWindow();
        onto.push_back(Ms(t0));
    }
    std::sort(onto.begin(), onto.end());
    std::printf("switch onto %s: median %.2f ms\n", what, onto[onto.size() / 2]);
    if (thenOnPage) thenOnPage(view);
    doc->OnCloseDocument();
}

// An IPTV PID record of 255 PIDs with all 21 parameter rows.
std::vector<BYTE> IptvPid255Body() {
    std::vector<BYTE> b(5 + 61 * 255, 0);
    const DWORD mask = 0x000003FF | 0x07FF0000;
    for (int i = 0; i < 4; ++i)
        b[size_t(i)] = BYTE(mask >> (8 * i));
    b[4] = 255;
    for (size_t k = 0; k < 255; ++k) {
        BYTE* e = b.data() + 5 + 61 * k;
        e[0] = BYTE(k), e[1] = BYTE(k >> 8);
        e[4] = BYTE(k % 4);
        e[5] = 'V', e[6] = 'I', e[7] = 'D';
        for (size_t f = 9; f < 61; ++f)
            e[f] = BYTE(f + k);
    }
    return b;
}

// A type-615 WLAN scan of 200 access points in 20 networks, each with both
// suites, noise and SNR: blocks of 18 rows, 3,600 detail rows.
std::vector<BYTE> WlanScan200Body() {
    constexpr size_t kEntry = 112, kEntries = 13;
    std::vector<BYTE> b(2 + 22413 + 1, 0);
    BYTE* scan = b.data() + 2;
    scan[2] = 1;
    scan[10] = 20;
    scan[11] = 200;
    for (size_t k = 0; k < 200; ++k) {
        BYTE* e = scan + kEntries + kEntry * k;
        e[0] = BYTE(k % 20);
        e[4] = 1;
        e[5] = 'N', e[6] = BYTE('A' + k % 20);
        e[38] = k < 20 ? 1 : 0;
        e[40] = 0x02, e[45] = BYTE(k);
        e[68] = 'I', e[69] = 'E', e[70] = 'E', e[71] = 'E', e[72] = ' ', e[73] = 'n';
        e[85] = BYTE(1 + k % 13);
        for (size_t s = 0; s < 2; ++s)
            e[91 + 5 * s] = 3, e[92 + 5 * s] = 1, e[93 + 5 * s] = 4, e[94 + 5 * s] = 4, e[95 + 5 * s] = 2;
        e[101] = 2, e[104] = 0x40;
        e[106] = 0xC0, e[108] = 0xA6, e[109] = 0xFF, e[110] = 30;
    }
    return b;
}

// Clicks on the WLAN scan page shown inside its group tab: a network, an
// access point and a detail row linked to the other grids and repainted
// (median of 50 each).
void MeasureWlanLinking(CMeasProtView* view) {
    auto* group = dynamic_cast<CMpTabContainer*>(view->m_pPage);
    auto* page = dynamic_cast<CWlanScanPage*>(group ? group->m_pActivePage : view->m_pPage);
    if (!page) return;
    std::printf("  %d access points, %d detail rows\n", page->m_gridAccessPoints.GetRowCount() - 1,
                page->m_gridDetails.GetRowCount() - 1);
    const struct {
        const char* what;
        int grid, row;
    } clicks[] = {
        {"network row 10", 7691, 10}, {"access point row 150", 7692, 150}, {"detail row 2,000", 7693, 2000}};
    for (const auto& c : clicks) {
        std::vector<double> ms;
        for (int i = 0; i < 50; ++i) {
            const auto t0 = Clock::now();
            page->LinkFrom(c.grid, c.row);
            page->UpdateWindow();
            ms.push_back(Ms(t0));
        }
        std::sort(ms.begin(), ms.end());
        std::printf("  linking from %s: median %.2f ms (target < 16)\n", c.what, ms[ms.size() / 2]);
    }
}

// Switches onto a type-609 download page whose rate graph claims 65,535
// samples and holds what a record can; then repaints the graph (median of
// 50 each).
void MeasureRateGraph(CDocTemplate* pTemplate, const std::filesystem::path& dir) {
    constexpr size_t kGraph = 347 + 107, kHeader = 6;
    const size_t samples = 0xFFFF - kHeader - kGraph - 10;
    std::vector<BYTE> body(kGraph + 10 + samples, 0);
    body[0] = 2;
    body[kGraph] = 1;
    body[kGraph + 2] = 2;
    body[kGraph + 3] = 0xA0, body[kGraph + 4] = 0x86, body[kGraph + 5] = 0x01; // 100,000
    body[kGraph + 8] = 0xFF, body[kGraph + 9] = 0xFF;
    for (size_t i = 0; i < samples; ++i)
        body[kGraph + 10 + i] = BYTE(i % 7 == 0 ? 255 : i % 201);
    std::vector<BYTE> list(25, 0);
    list[9] = 25;
    PutW(list, 2);
    PutW(list, 6 + 16);
    PutW(list, 214);
    PutW(list, 0);
    list.insert(list.end(), 16, BYTE(1));
    PutW(list, WORD(kHeader + body.size()));
    PutW(list, 609);
    PutW(list, 0);
    list.insert(list.end(), body.begin(), body.end());
    const std::filesystem::path path = dir / "rategraph.hmp";
    WriteFileOfBody(path, list);
    CDocument* doc = pTemplate->OpenDocumentFile(CString(path.u16string().c_str()));
    auto* measDoc = dynamic_cast<CMeasProtDoc*>(doc);
    POSITION pos = doc ? doc->GetFirstViewPosition() : nullptr;
    auto* view = pos ? dynamic_cast<CMeasProtView*>(doc->GetNextView(pos)) : nullptr;
    if (!measDoc || !view) return;
    view->RebuildFromContainer(measDoc->m_pContainer, 1);
    std::vector<double> onto, repaint;
    for (int i = 0; i < 50; ++i) {
        view->ShowPage(0);
        auto t0 = Clock::now();
        view->ShowPage(1);
        onto.push_back(Ms(t0));
        auto* page = dynamic_cast<CUpDownGraph*>(view->m_pPage);
        if (!page) continue;
        // The graph's own paint, whether or not the headless frame shows it.
        t0 = Clock::now();
        page->m_graph.SendMessage(WM_PAINT);
        repaint.push_back(Ms(t0));
    }
    std::sort(onto.begin(), onto.end());
    std::sort(repaint.begin(), repaint.end());
    std::printf("switch onto a download page with a %zu-sample rate graph: median %.2f ms (target < 16)\n",
                samples, onto[onto.size() / 2]);
    if (!repaint.empty())
        std::printf("  its graph repainted: median %.2f ms (target < 16)\n", repaint[repaint.size() / 2]);
    doc->OnCloseDocument();
}

} // namespace

const char kUsage[] = "usage: result_view_bench\n"
                      "Measurement protocols of 10,000 and 100,000 records opened and their pages stepped\n"
                      "through, headless.\n";

int main(int argc, char** argv) {
    bench::Args(argc, argv, kUsage);
    bench::HeadlessViewer viewer(u"ResultViewBench", "result_view_bench");
    CDocTemplate* pTemplate = viewer.Template();
    if (!pTemplate) return 1;
    const std::filesystem::path& dir = viewer.Dir();
    // The real scan page, bound again for the last measurement.
    const MpCreatePageFn scanPage = MpFindClassCreator("CVpiVciScan");
    const MpCreatePageFn kelvane = MpFindClassCreator("CKelAutoTest2");
    const MpCreatePageFn iptvPid = MpFindClassCreator("CIPTV_PID");
    const MpCreatePageFn upDown = MpFindClassCreator("CUpDownGraph");
    const MpCreatePageFn wlanScan = MpFindClassCreator("CWlanPl05");
    static std::set<std::string> names;
    for (UINT i = 0; i < MP_TYPE_TABLE_ROWS; ++i)
        names.insert(MpTypeTable()[i].pszClass);
    for (UINT g = 0; g < MP_GROUP_COUNT; ++g)
        names.insert(MpGroupTable()[g].pszClass);
    for (const std::string& cls : names)
        MpRegisterPageClass(cls.c_str(), MpCreatePage<CGridPage>, MpPlainFilter, nullptr);

    Result results[2];
    const int counts[2] = {10000, 65535}; // a record list holds at most 65,535 records
    for (int k = 0; k < 2; ++k) {
        const std::filesystem::path path = dir / ("p" + std::to_string(counts[k]) + ".hmp");
        WriteProtocol(path, counts[k]);
        std::printf("%d records\n", counts[k]);
        results[k] = Measure(pTemplate, path);
        std::printf("  container load %.1f ms, tab build %.1f ms (%.1fx the load, target <= 5x), first page "
                    "%.1f ms\n",
                    results[k].load, results[k].build, results[k].build / std::max(results[k].load, 0.001),
                    results[k].firstPage);
    }
    {
        // A file of 80,000 records that no row takes: all "Warning" tabs.
        const std::filesystem::path path = dir / "unknown.hmp";
        WriteProtocol(path, 80000, true);
        std::printf("80000 records of unknown types\n");
        const Result unknown = Measure(pTemplate, path);
        std::printf(
            "  tab build %.1f ms (%.1fx the 10,000-record build for 8x the records, target <= 9.6x)\n",
            unknown.build, unknown.build / std::max(results[0].build, 0.001));
    }
    const double growth = results[1].build / std::max(results[0].build, 0.001);
    const double scale = double(counts[1]) / counts[0];
    std::printf("tab build grows %.1fx for %.1fx the records (target <= %.1fx)\n", growth, scale,
                scale * 1.2);
    if (scanPage) {
        MpScopedPageClass scan("CVpiVciScan", scanPage, MpPlainFilter, nullptr);
        const std::filesystem::path path = dir / "scan.hmp";
        WriteScanProtocol(path, 4);
        std::printf("VPI/VCI scan pages\n");
        MeasureScanPages(pTemplate, path);
    }
    if (kelvane) {
        MpScopedPageClass kel("CKelAutoTest2", kelvane, MpPlainFilter, nullptr);
        MeasureSwitchOnto(pTemplate, dir, "a 20-line type-222 Kelvane page (target < 16)", 222,
                          Kelvane222Body());
    }
    if (iptvPid) {
        MpScopedPageClass pid("CIPTV_PID", iptvPid, MpPlainFilter, nullptr);
        // The group tab that holds the page.
        MpScopedPageClass group("CParConfig", MpCreatePage<CParConfig>, nullptr, nullptr);
        MeasureSwitchOnto(pTemplate, dir, "an IPTV PID page of 255 PIDs and 21 rows (target < 50)", 303,
                          IptvPid255Body());
    }
    if (wlanScan) {
        MpScopedPageClass scan("CWlanPl05", wlanScan, MpPlainFilter, nullptr);
        MpScopedPageClass group("CParLineResult", MpCreatePage<CParLineResult>, nullptr, nullptr);
        MeasureSwitchOnto(pTemplate, dir,
                          "a WLAN scan page of 200 access points, 3,600 detail rows (target < 100)", 615,
                          WlanScan200Body(), MeasureWlanLinking);
    }
    if (upDown) {
        MpScopedPageClass graph("CUpDownGraph", upDown, MpPlainFilter, nullptr);
        MeasureRateGraph(pTemplate, dir);
    }
    return 0;
}
