/*
 * Builds measurement files byte by byte, opens them in the viewer, walks its tabs and group pages,
 * and reads back what controls, grids, CSV exports and printed PDFs show. Byte builders feed
 * HmpFile, OpenFile writes the result to the test folder and sets doc and view, and the page
 * helpers then work on view and the page it currently shows. Printing goes through PdfPrinter,
 * which steers the process environment to a PDF file for as long as it lives. The PDF helpers run
 * the poppler programs and turn their output into words, boxes and pixels that the layout checks
 * compare. A protocol has to be open before a tab is selected, and a tab selected before its
 * controls are read.
 */
#include "result_pages.h"

#include "mpresource.h"
#include "pages/parcontainers.h"
#include "grid/TitleTip.h"
#include "testkit/testkit.h"
#include "ui/commdlg.h"
#include "win/codepage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>

namespace viewerhost {

// Version 6 records go through RecV6 with 0 as its second argument; any other version number is
// built as a version 5 record.
Bytes Rec(int version, WORD type, const Bytes& body) {
    return version == 6 ? RecV6(type, 0, body) : RecV5(type, body);
}

// Two digits at least, so 7 gives "Net07" and 39 gives "Net39". Up to 99 the names have one length
// and none is the beginning of another, which keeps text searches for them unambiguous.
std::string NetworkName(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "Net%02d", i);
    return name;
}

// The body has a fixed size whatever the number of networks. Entries are 112 bytes apart after a
// 13-byte head, so 22413 - 13 = 22400 bytes hold 200 entries; a larger count would write past the
// end, as the indexing is unchecked.
Bytes WlanScanBody(int networks, bool sharedId) {
    Bytes scan(2 + 22413 + 1, 0);
    scan[2 + 2] = 1; // present
    scan[2 + 10] = BYTE(networks);
    scan[2 + 11] = BYTE(networks);
    for (int i = 0; i < networks; ++i) {
        // The leading 2 skips the bytes ahead of the scan structure. Network 3 starts at 2 + 13 +
        // 336 = 351, and its name at 356.
        const size_t entry = 2 + 13 + 112 * size_t(i);
        // With sharedId the entries all carry id 0 and differ only in their names, which makes a
        // grouping by id visible in the result.
        scan[entry] = sharedId ? 0 : BYTE(i); // its network's id
        scan[entry + 4] = 1;
        const std::string name = NetworkName(i);
        std::copy(name.begin(), name.end(), scan.begin() + std::ptrdiff_t(entry + 5));
        scan[entry + 38] = 1; // heads its network
    }
    return scan;
}

// Puts the type byte in front, so offsets within rest move up by one in the finished body.
Bytes Body(BYTE type, const Bytes& rest) {
    Bytes b = {type};
    b.insert(b.end(), rest.begin(), rest.end());
    return b;
}

// High byte first: 0x1234 is stored as 12 34. The buffer must already reach to at + 1, since at()
// throws instead of growing it.
void PutBigW(Bytes& b, size_t at, WORD v) {
    b.at(at) = BYTE(v >> 8);
    b.at(at + 1) = BYTE(v);
}
void PutBigD(Bytes& b, size_t at, DWORD v) {
    // The shift runs 24, 16, 8, 0, so the highest byte lands at the lowest offset.
    for (int i = 0; i < 4; ++i)
        b.at(at + size_t(i)) = BYTE(v >> (24 - 8 * i));
}
// Low byte first: 0x1234 is stored as 34 12. As with the big-endian writers, the range must exist
// beforehand.
void PutLittleW(Bytes& b, size_t at, WORD v) {
    b.at(at) = BYTE(v);
    b.at(at + 1) = BYTE(v >> 8);
}
void PutLittleD(Bytes& b, size_t at, DWORD v) {
    for (int i = 0; i < 4; ++i)
        b.at(at + size_t(i)) = BYTE(v >> (8 * i));
}

namespace {

// Four customer and four installer lines of 40 bytes each.
Bytes AddressLines() {
    Bytes lines(320, 0);
    // Only the first line gets text. The zeros already in the buffer end it, so no terminator is
    // copied.
    std::memcpy(lines.data(), "Customer", 8);
    return lines;
}

} // namespace

// Appends the parts in a fixed order without any tags or offsets between them, so a part of the
// wrong length would shift everything behind it. With services, features and cfStates empty the
// image is 9 + 52 + 4 + 12 + 1 + 1 + 35 + 6 = 120 bytes, and the file 440 with its address lines.
Bytes OldProtocolFile(const OldHeaderParts& parts) {
    Bytes file = AddressLines();
    Bytes image = {parts.format, 5, 1, 2, 26, 11, 5, 14, 30};
    // Forces a part to its field size: a short one is filled up with zeros and a long one is cut.
    // The copy leaves the caller's parts unchanged.
    auto put = [&](const Bytes& part, size_t size) {
        Bytes p = part;
        p.resize(size, 0);
        image.insert(image.end(), p.begin(), p.end());
    };
    put(parts.numbers, 52);
    put(parts.access, 4);
    put(parts.voltages, 12);
    // A variable part keeps its own length, but an empty one still takes a single zero byte, so
    // the fields behind it do not move up into its place.
    put(parts.services.empty() ? Bytes{0} : parts.services,
        parts.services.empty() ? 1 : parts.services.size());
    put(parts.features.empty() ? Bytes{0} : parts.features,
        parts.features.empty() ? 1 : parts.features.size());
    put(parts.bert, 35);
    put(parts.x31, 6);
    image.insert(image.end(), parts.cfStates.begin(), parts.cfStates.end());
    // The requested size only ever extends the image; a value below the length already reached is
    // ignored and cuts nothing.
    if (image.size() < parts.imageSize) image.resize(parts.imageSize, 0);
    file.insert(file.end(), image.begin(), image.end());
    return file;
}

// The blocks follow the four header bytes directly, with no count or separator, so each must
// already have its full length, as OldBlock gives it.
Bytes OldBlockProtocolFile(const std::vector<Bytes>& blocks) {
    Bytes file = AddressLines();
    const Bytes header = {4, 5, 1, 2};
    file.insert(file.end(), header.begin(), header.end());
    for (const Bytes& block : blocks)
        file.insert(file.end(), block.begin(), block.end());
    return file;
}

// The size counts the type byte. Three bytes of rest and a size of 10 give the type, the three
// bytes and six zeros; a rest longer than size - 1 is cut.
Bytes OldBlock(BYTE type, size_t size, const Bytes& rest) {
    Bytes block = Body(type, rest);
    block.resize(size, 0);
    return block;
}

// The title must fill a whole line that follows a line feed and ends in a bare one. The result
// runs from the title to the end of the whole text, not to the end of the section; it is empty
// when the title is not found.
std::u16string CsvSection(const std::u16string& csv, const std::u16string& title) {
    const size_t at = csv.find(u"\n" + title + u";\n");
    return at == std::u16string::npos ? std::u16string() : csv.substr(at + 1);
}

// Accepts both kinds of line end and keeps empty lines, which CsvSectionLines needs to see where a
// section stops. A line feed at the very end adds no empty line: "a\r\n\r\nb\n" gives "a", "" and
// "b".
std::vector<std::u16string> CsvLines(const std::u16string& csv) {
    std::vector<std::u16string> lines;
    size_t start = 0;
    while (start < csv.size()) {
        size_t end = csv.find(u'\n', start);
        if (end == std::u16string::npos) end = csv.size();
        std::u16string line = csv.substr(start, end - start);
        if (!line.empty() && line.back() == u'\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// Returns the title line and the lines below it that begin with a semicolon. The count nth starts
// at 0 and picks among sections of the same title; the result is empty if there are too few.
std::vector<std::u16string> CsvSectionLines(const std::u16string& csv, const std::u16string& title, int nth) {
    std::vector<std::u16string> out;
    bool in = false;
    for (const std::u16string& line : CsvLines(csv)) {
        // Tested before the title, so the title line itself, which need not begin with a
        // semicolon, does not end its own section. The first empty or differently starting line
        // does.
        if (in && (line.empty() || line[0] != u';')) break;
        // The order of the conditions matters: nth is counted down only on a matching title, not
        // on every line.
        if (!in && line == title + u";" && nth-- == 0) in = true;
        if (in) out.push_back(line);
    }
    return out;
}

namespace {

// Goes depth first through nested containers: each group page is brought up by a click and checked
// while it is shown, and the container itself is checked after its pages. The path in where grows
// with each level, for example "x tab 2 group page 1".
void ShowGroupPages(CMDlgView* page, const std::string& where,
                    const std::function<void(CMDlgView*, const std::string&)>& check) {
    if (!page) return;
    if (auto* container = dynamic_cast<CMpTabContainer*>(page)) {
        for (int i = 0; i < container->m_arrPages.GetSize(); ++i) {
            CRect item;
            if (!container->m_wndTabs.GetItemRect(i, &item)) continue;
            qx::testkit::ClickAt(container->m_wndTabs.GetSafeHwnd(), item.CenterPoint().x, item.CenterPoint().y);
            qx::testkit::Pump();
            // Comparing with page keeps a container that names itself as active from recursing
            // without end.
            if (container->m_pActivePage && container->m_pActivePage != page)
                ShowGroupPages(container->m_pActivePage, where + " group page " + std::to_string(i), check);
        }
    }
    check(page, where);
}

} // namespace

// Checks nothing if the protocol does not open. Otherwise the document is closed at the end, so a
// caller that wants to go on with a page must open a protocol again.
void ResultPages::ForEveryShownPage(int version, const std::vector<Bytes>& records, const std::string& where,
                                    const std::function<void(CMDlgView*, const std::string&)>& check) {
    if (!OpenProtocol(version, records)) return;
    const std::vector<std::u16string> tabs = TabTexts(view);
    for (size_t i = 0; i < tabs.size(); ++i) {
        view->m_wndTabs.SetCurSel(int(i));
        // SetCurSel changes the selection without notifying the parent, so the view is sent the
        // message a user's click would have caused; without it the page would not follow the tab.
        NMHDR notify{view->m_wndTabs.GetSafeHwnd(), IDC_MP_TABS, UINT(TCN_SELCHANGE)};
        view->SendMessage(WM_NOTIFY, IDC_MP_TABS, reinterpret_cast<LPARAM>(&notify));
        qx::testkit::Pump();
        ShowGroupPages(view->m_pPage, where + " tab " + std::to_string(i), check);
    }
    doc->OnCloseDocument();
    // Both pointers refer to closed objects from here on. Clearing them makes Text, Visible, Grid
    // and SelectTab return their empty results instead of touching those objects.
    doc = nullptr;
    view = nullptr;
}

// Moves the mouse over the cell by message and reports whether the title tip came up. False also
// stands for a cell without a rectangle or without any part inside the window.
bool GridTipShows(CSpreadSheet& grid, int row, int col) {
    grid.EnsureVisible(row, col);
    CRect cell, client;
    grid.GetClientRect(&client);
    if (!grid.GetCellRect(row, col, &cell)) return false;
    // The point has to lie in the part of the cell that is on screen. A cell from 100 to 500 in a
    // window 300 wide has its middle at 300, outside; clipped, the middle is 200.
    cell.right = std::min(cell.right, client.right);
    cell.bottom = std::min(cell.bottom, client.bottom);
    if (cell.IsRectEmpty()) return false;
    const CPoint at = cell.CenterPoint();
    grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    CTitleTip* tip = grid.GetTitleTip();
    const bool shown = tip && tip->GetSafeHwnd() && tip->IsWindowVisible();
    // Hidden after its state was read, so that a tip left over from this cell is not taken for the
    // tip of the next one asked about.
    if (tip) tip->Hide();
    return shown;
}

// A cell counts as cut when text, both margins and the vertical grid line need more than the
// column: 90 + 2 * 3 + 1 = 97 is cut at a width of 96 and fits at 97. Empty cells and cells that
// wrap their words are not counted.
bool GridCellCut(CSpreadSheet& grid, int row, int col) {
    CGridCellBase* cell = grid.GetCell(row, col);
    const CString text = grid.GetItemText(row, col);
    if (!cell || text.IsEmpty() || (cell->GetFormat() & DT_WORDBREAK)) return false;
    const int line = (grid.GetGridLines() & GVL_VERT) ? 1 : 0;
    return int(cell->GetTextExtent(text, nullptr).cx) + 2 * int(cell->GetMargin()) + line > grid.GetColumnWidth(col);
}

// The result is indexed by row and then column, whereas GetCellText takes the column first. A null
// grid gives no rows.
std::vector<std::vector<std::u16string>> GridTexts(CSpreadSheet* grid) {
    std::vector<std::vector<std::u16string>> rows;
    if (!grid) return rows;
    for (int r = 0; r < grid->GetRowCount(); ++r) {
        auto& row = rows.emplace_back();
        for (int c = 0; c < grid->GetColumnCount(); ++c)
            row.emplace_back(grid->GetCellText(c, r).GetString());
    }
    return rows;
}

namespace {

// Returns a copy, because the pointer from getenv may become invalid once the variable is set
// again.
std::string EnvOr(const char* name, const char* fallback) {
    const char* v = getenv(name);
    return v ? v : fallback;
}

// Empty stands for "was not set", matching the empty fallback with which PdfPrinter saves the
// variables.
void SetOrUnset(const char* name, const std::string& value) {
    if (value.empty())
        unsetenv(name);
    else
        setenv(name, value.c_str(), 1);
}

} // namespace

// The old values are saved before the variables are changed, and the folders are created before
// the stub is written, as an ofstream creates no directories.
PdfPrinter::PdfPrinter(const std::filesystem::path& dir)
    : docs(dir / "docs"), oldPath(EnvOr("PATH", "")), oldDocs(EnvOr("XDG_DOCUMENTS_DIR", "")) {
    std::filesystem::create_directories(dir / "bin");
    std::filesystem::create_directories(docs);
    // A printout left by an earlier printer of the folder would turn the next
    // one into "print (2).pdf".
    std::filesystem::remove(Pdf());
    // This stub is found ahead of a system lpstat because its folder comes first in PATH, and it
    // reports failure. The temporary stream closes at the end of the statement, so the script is
    // complete before it is made executable.
    std::ofstream(dir / "bin" / "lpstat") << "#!/bin/sh\nexit 1\n";
    std::filesystem::permissions(dir / "bin" / "lpstat", std::filesystem::perms::owner_all);
    setenv("PATH", ((dir / "bin").string() + ":" + (oldPath.empty() ? "/usr/bin:/bin" : oldPath)).c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", docs.string().c_str(), 1);
    // The user's printer is the PDF file printer (PRINTER), as a user sets
    // it: printing never waits for a printer system, however busy the
    // machine.
    setenv("PRINTER", qx::ToUtf8(qx::kPdfPrinterName).c_str(), 1);
    unsetenv("LPDEST");
}

PdfPrinter::~PdfPrinter() {
    SetOrUnset("PATH", oldPath);
    SetOrUnset("XDG_DOCUMENTS_DIR", oldDocs);
    unsetenv("PRINTER");
}

// Empty when nothing was printed. The final "-" makes pdftotext write to its output, which
// RunProgram collects.
std::string PdfPrinter::Text() const {
    std::string text;
    if (std::filesystem::exists(Pdf()))
        qx::testkit::RunProgram({"pdftotext", "-layout", Pdf().string(), "-"}, text);
    return text;
}

// Pages count from 1; the same number as first and last page limits the output to that one.
std::string PdfPageText(const std::filesystem::path& pdf, int page) {
    std::string text;
    const std::string n = std::to_string(page);
    qx::testkit::RunProgram({"pdftotext", "-layout", "-f", n, "-l", n, pdf.string(), "-"}, text);
    return text;
}

int PdfPageCount(const std::filesystem::path& pdf) {
    std::string info;
    qx::testkit::RunProgram({"pdfinfo", pdf.string()}, info);
    const size_t at = info.find("Pages:");
    // Skips the six characters of "Pages:"; atoi passes over the blanks behind it and stops after
    // the digits. A missing entry counts as no pages.
    return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
}

namespace {
// PDF positions are in points of 1/72 inch, so one point is 50 / 72, about 0.69 pixels, in the
// raster.
constexpr int kPdfRasterDpi = 50;
} // namespace

qx::testkit::PixelImage PdfPageImage(const std::filesystem::path& pdf, int page) {
    const std::string n = std::to_string(page), base = pdf.string() + ".page" + n;
    std::string out;
    // With -singlefile the output is named exactly base.png; otherwise pdftoppm would add a page
    // number of its own and the name below would not match.
    qx::testkit::RunProgram({"pdftoppm", "-r", std::to_string(kPdfRasterDpi), "-f", n, "-l", n, "-png",
                             "-singlefile", pdf.string(), base},
                            out);
    qx::testkit::PixelImage image(base + ".png");
    std::error_code ec;
    // Removed only after the image object was made from it. The error code keeps a file that was
    // never written from throwing.
    std::filesystem::remove(base + ".png", ec);
    return image;
}

// Renders the page anew on each call; for several colours on one page, render once and use
// FindPdfColourIn.
PdfColourSpan FindPdfColour(const std::filesystem::path& pdf, int page, COLORREF colour, int tolerance) {
    return FindPdfColourIn(PdfPageImage(pdf, page), colour, tolerance);
}

// The limits are in points and are scaled to pixels, while the span returned is in pixels: a left
// limit of 144 points starts at pixel 100. The tolerance holds for each channel by itself, so with
// 110 a red of 61 accepts 0 to 171.
PdfColourSpan FindPdfColourIn(const qx::testkit::PixelImage& page, COLORREF colour, int tolerance,
                              double left, double top, double right, double bottom) {
    PdfColourSpan span;
    const double perPoint = kPdfRasterDpi / 72.0;
    for (int y = 0; y < page.Height(); ++y)
        for (int x = 0; x < page.Width(); ++x) {
            const COLORREF px = page.At(x, y);
            if (std::abs(int(GetRValue(px)) - int(GetRValue(colour))) > tolerance ||
                std::abs(int(GetGValue(px)) - int(GetGValue(colour))) > tolerance ||
                std::abs(int(GetBValue(px)) - int(GetBValue(colour))) > tolerance)
                continue;
            if (x < left * perPoint || x > right * perPoint || y < top * perPoint || y > bottom * perPoint)
                continue;
            // A negative left means that no pixel has matched yet; taking the minimum at once
            // would keep that mark as the position.
            span.left = span.left < 0 ? x : std::min(span.left, x);
            span.right = std::max(span.right, x);
            ++span.pixels;
        }
    return span;
}

namespace {

// Reads the number behind name=" and lets atof stop at the closing quote. A missing attribute
// reads as 0.
double Attribute(const std::string& tag, const char* name) {
    const size_t at = tag.find(std::string(name) + "=\"");
    return at == std::string::npos ? 0 : std::atof(tag.c_str() + at + std::strlen(name) + 2);
}

// The text of a word, its entities undone.
std::string WordText(std::string text) {
    const std::pair<const char*, const char*> entities[] = {
        {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}};
    for (const auto& [entity, plain] : entities)
        for (size_t at = 0; (at = text.find(entity, at)) != std::string::npos; at += std::strlen(plain))
            text.replace(at, std::strlen(entity), plain);
    return text;
}

// Words of one printed line: their tops within a point of each other.
bool SameLine(const PdfWord& a, const PdfWord& b) {
    return a.page == b.page && std::abs(a.top - b.top) < 1.0;
}

} // namespace

// Scans the output of pdftotext -bbox tag by tag. Words follow the tag of their page, so counting
// page tags gives each word its page number, from 1. Sizes are appended to pages if it is given;
// positions and sizes are in points from the top left corner.
std::vector<PdfWord> PdfWords(const std::filesystem::path& pdf, std::vector<PdfPageBox>* pages) {
    std::string html;
    qx::testkit::RunProgram({"pdftotext", "-bbox", pdf.string(), "-"}, html);
    std::vector<PdfWord> words;
    int page = 0;
    for (size_t at = 0; (at = html.find('<', at)) != std::string::npos; ++at) {
        if (html.compare(at, 6, "<page ") == 0) {
            ++page;
            if (pages) {
                const std::string tag = html.substr(at, html.find('>', at) - at);
                pages->push_back({Attribute(tag, "width"), Attribute(tag, "height")});
            }
            continue;
        }
        if (html.compare(at, 6, "<word ") != 0) continue;
        const size_t close = html.find('>', at), end = html.find("</word>", at);
        // A word without its end marks cut-off output, so the words collected so far are returned.
        if (close == std::string::npos || end == std::string::npos) break;
        const std::string tag = html.substr(at, close - at);
        words.push_back({page, Attribute(tag, "xMin"), Attribute(tag, "yMin"), Attribute(tag, "xMax"),
                         Attribute(tag, "yMax"), WordText(html.substr(close + 1, end - close - 1))});
    }
    return words;
}

// Reports blank pages and overlapping words, one text per fault. Pages without any words are found
// only because the page count is passed in, as the words alone would not show them.
std::vector<std::string> PdfLayoutFaults(const std::vector<PdfWord>& words, int pages) {
    std::vector<std::string> faults;
    for (int page = 1; page <= pages; ++page) {
        std::vector<const PdfWord*> on;
        for (const PdfWord& w : words)
            if (w.page == page) on.push_back(&w);
        // The footer is the page's lowest line; a page needs more than it.
        double footer = 0;
        for (const PdfWord* w : on)
            footer = std::max(footer, w->top);
        // Tops of 40 and 800 make a page with a body. Tops of 800 and 800.4 are one line, so that
        // page counts as blank, like one with no words.
        const bool body =
            std::any_of(on.begin(), on.end(), [&](const PdfWord* w) { return w->top < footer - 1.0; });
        if (!body) faults.push_back("page " + std::to_string(page) + " is blank");
        // Boxes that share more than a sliver (a glyph's side bearing).
        constexpr double kSliver = 0.5;
        for (size_t i = 0; i < on.size(); ++i)
            for (size_t j = i + 1; j < on.size(); ++j) {
                const PdfWord& a = *on[i];
                const PdfWord& b = *on[j];
                // Both directions must overlap: neighbours on a line share their height and words
                // in a column share their width. Spans of 10 to 50 and 49.8 to 90 share 0.2 and
                // pass.
                if (std::min(a.right, b.right) - std::max(a.left, b.left) > kSliver &&
                    std::min(a.bottom, b.bottom) - std::max(a.top, b.top) > kSliver)
                    faults.push_back("page " + std::to_string(page) + ": \"" + a.text + "\" overlaps \"" +
                                     b.text + "\" at " + std::to_string(int(a.left)) + "," +
                                     std::to_string(int(a.top)));
            }
    }
    return faults;
}

// Finds the footer by its version word, such as "V7.05", and checks the other words against it and
// the page's edges. If several words on a page match, the lowest is taken.
std::vector<std::string> PdfPlacementFaults(const std::vector<PdfWord>& words,
                                            const std::vector<PdfPageBox>& pages) {
    std::vector<std::string> faults;
    // A glyph's side bearing may reach a little past its box.
    constexpr double kSliver = 0.5;
    static const std::regex version("^V[0-9]+\\.[0-9]{2}$");
    for (int page = 1; page <= int(pages.size()); ++page) {
        const PdfPageBox& box = pages[size_t(page) - 1];
        double footer = -1;
        for (const PdfWord& w : words)
            if (w.page == page && std::regex_match(w.text, version)) footer = std::max(footer, w.top);
        const std::string on = "page " + std::to_string(page) + ": \"";
        if (footer < 0) faults.push_back("page " + std::to_string(page) + " has no footer");
        for (const PdfWord& w : words) {
            if (w.page != page) continue;
            if (w.left < -kSliver || w.top < -kSliver || w.right > box.width + kSliver ||
                w.bottom > box.height + kSliver)
                faults.push_back(on + w.text + "\" past the page's edge");
            else if (footer >= 0 && !SameLine(w, PdfWord{page, 0, footer, 0, footer, ""}) &&
                     w.bottom > footer + kSliver)
                faults.push_back(on + w.text + "\" reaches into the footer at " + std::to_string(int(w.top)));
        }
    }
    return faults;
}

std::vector<std::string> PdfLayoutFaults(const std::filesystem::path& pdf) {
    return PdfLayoutFaults(PdfWords(pdf), PdfPageCount(pdf));
}

// Counts where the words of the phrase stand side by side on one line, so "Open time:" is looked
// for as "Open" with "time:" next to its right. Words must match whole, and a phrase broken over
// two lines is not counted.
int PdfPhraseCount(const std::vector<PdfWord>& words, const std::string& phrase) {
    std::vector<std::string> parts;
    for (size_t at = 0; at <= phrase.size();) {
        // Without a further blank the part reaches to the end, and at then passes the size and
        // ends the loop. Even an empty phrase yields one part, so parts[0] exists.
        const size_t blank = std::min(phrase.find(' ', at), phrase.size());
        parts.push_back(phrase.substr(at, blank - at));
        at = blank + 1;
    }
    // The word next to the right of w on its line, whatever order the PDF
    // drew them in (grids draw column by column).
    auto nextRight = [&](const PdfWord& w) {
        const PdfWord* next = nullptr;
        for (const PdfWord& o : words)
            if (&o != &w && SameLine(w, o) && o.left >= w.right - 0.5 && (!next || o.left < next->left))
                next = &o;
        return next;
    };
    int count = 0;
    for (const PdfWord& w : words) {
        if (w.text != parts[0]) continue;
        const PdfWord* at = &w;
        for (size_t k = 1; k < parts.size() && at; ++k) {
            at = nextRight(*at);
            if (at && at->text != parts[k]) at = nullptr;
        }
        // Still set only if each part was found in turn; a wrong or missing neighbour has cleared
        // it.
        count += at != nullptr;
    }
    return count;
}

void ResultPages::SetUp() {
    ViewerHost::SetUp();
    StartHost();
}

CMeasProtView* ResultPages::OpenProtocol(int version, const std::vector<Bytes>& records) {
    return OpenFile(HmpFile(version, records));
}

// Each file gets a new number, shared with the CSV exports, so earlier files stay as they were. On
// failure view is null and the helpers below find nothing. A document opened before is not closed
// here.
CMeasProtView* ResultPages::OpenFile(const Bytes& file) {
    const std::filesystem::path path = tmp / ("p" + std::to_string(++files) + ".hmp");
    WriteFile(path, file);
    doc = OpenDocument(path);
    view = doc ? ViewOf(doc) : nullptr;
    return view;
}

CMDlgView* ResultPages::SelectTab(const std::u16string& title, int nth) {
    if (!view) return nullptr;
    const std::vector<std::u16string> tabs = TabTexts(view);
    for (size_t i = 0; i < tabs.size(); ++i) {
        // Short-circuiting counts nth down only on tabs with the title: with nth 1 the first match
        // is passed over and the second is taken.
        if (tabs[i] != title || nth-- > 0) continue;
        view->m_wndTabs.SetCurSel(int(i));
        NMHDR notify{view->m_wndTabs.GetSafeHwnd(), IDC_MP_TABS, UINT(TCN_SELCHANGE)};
        view->SendMessage(WM_NOTIFY, IDC_MP_TABS, reinterpret_cast<LPARAM>(&notify));
        qx::testkit::Pump();
        return view->m_pPage;
    }
    return nullptr;
}

// Reads from the page the view shows. When that is a group, it is the container and not the page
// inside it; PageText, PageVisible and PageGrid take such an inner page.
CString ResultPages::Text(int id) const {
    CString text;
    if (view && view->m_pPage) view->m_pPage->GetDlgItemText(id, text);
    return text;
}

bool ResultPages::Visible(int id) const {
    CWnd* item = view && view->m_pPage ? view->m_pPage->GetDlgItem(id) : nullptr;
    // Looks at the control's own style and not at IsWindowVisible, which would also be false
    // whenever a parent window is hidden.
    return item && (item->GetStyle() & WS_VISIBLE) != 0;
}

CSpreadSheet* ResultPages::Grid(int id) const {
    CWnd* item = view && view->m_pPage ? view->m_pPage->GetDlgItem(id) : nullptr;
    return dynamic_cast<CSpreadSheet*>(item);
}

bool ResultPages::PrintView(const std::filesystem::path& pdf) {
    // Must exist before the command is sent, since it sets the environment that the print job
    // sees, and it puts PATH back on every return.
    PdfPrinter printer(tmp);
    std::filesystem::remove(printer.Pdf());
    if (!view) return false;
    // SendMessage returns only after the command was handled, so the file can be looked for
    // directly afterwards.
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    if (!std::filesystem::exists(printer.Pdf())) return false;
    // Moving the file away frees the printer's name for the next printout. A rename needs the
    // target on the same file system as the test folder.
    std::filesystem::rename(printer.Pdf(), pdf);
    return true;
}

// Needs an open view. The file is read as 16-bit units, low byte first, so 41 00 becomes "A"; an
// odd last byte is dropped.
std::u16string ResultPages::ExportCsv() {
    const std::filesystem::path path = tmp / ("export" + std::to_string(++files) + ".csv");
    view->ExportMPinCSV(3, CString(path.u16string().c_str()));
    const Bytes bytes = ReadFile(path);
    std::u16string text(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = char16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return text;
}

// Counts nth among the group's pages whose record has the type, then clicks that page's tab and
// returns the page that became active. Pages without a record are passed over.
CMDlgView* ResultPages::SelectInGroup(const std::u16string& group, WORD type, int nth, int groupNth) {
    if (groupNth == kEveryGroup) {
        // Counts through all groups of the title: with 2 and 3 matching pages, nth 3 leaves 1
        // after the first group and is found as page 1 of the second. The search ends with null at
        // the first number for which SelectTab gives no container.
        for (int g = 0;; ++g) {
            auto* container = dynamic_cast<CMpTabContainer*>(SelectTab(group, g));
            if (!container) return nullptr;
            int count = 0;
            for (int i = 0; i < container->m_arrPages.GetSize(); ++i) {
                const CMDlgView* p = container->m_arrPages[i];
                count += p->m_pRecord && p->m_pRecord->wType == type;
            }
            if (nth < count) return SelectInGroup(group, type, nth, g);
            nth -= count;
        }
    }
    auto* container = dynamic_cast<CMpTabContainer*>(SelectTab(group, groupNth));
    if (!container) return nullptr;
    for (int i = 0; i < container->m_arrPages.GetSize(); ++i) {
        CMDlgView* page = container->m_arrPages[i];
        if (!page->m_pRecord || page->m_pRecord->wType != type || nth-- > 0) continue;
        CRect item;
        if (!container->m_wndTabs.GetItemRect(i, &item)) return nullptr;
        qx::testkit::ClickAt(container->m_wndTabs.GetSafeHwnd(), item.CenterPoint().x, item.CenterPoint().y);
        qx::testkit::Pump();
        return container->m_pActivePage;
    }
    return nullptr;
}

CSpreadSheet* ResultPages::PageGrid(CMDlgView* page, int id) const {
    return page ? dynamic_cast<CSpreadSheet*>(page->GetDlgItem(id)) : nullptr;
}

bool ResultPages::PageVisible(CMDlgView* page, int id) const {
    CWnd* item = page ? page->GetDlgItem(id) : nullptr;
    return item && (item->GetStyle() & WS_VISIBLE) != 0;
}

CString ResultPages::PageText(CMDlgView* page, int id) const {
    CString text;
    if (page) page->GetDlgItemText(id, text);
    return text;
}

} // namespace viewerhost
