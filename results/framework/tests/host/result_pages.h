// The fixture every result page family tests through: protocol files written
// byte by byte (records of both container versions, older protocol files with
// their fixed header or with typed blocks), opened through the library loaded
// by name, tabs selected as a user selects them, controls and grid cells read
// by id and the CSV export read back.
#pragma once

#include "viewer_host.h"

#include "spreadsheet.h"
#include "testkit/testkit.h"

#include <functional>
#include <string>
#include <vector>

namespace viewerhost {

// A record of the version's layout (line 0 in version 6).
Bytes Rec(int version, WORD type, const Bytes& body);
// A body: its type code, then the bytes given.
Bytes Body(BYTE type, const Bytes& rest);
// Fields at a byte offset: big-endian for flagged records, little-endian for
// records in host order.
void PutBigW(Bytes& b, size_t at, WORD v);
void PutBigD(Bytes& b, size_t at, DWORD v);
void PutLittleW(Bytes& b, size_t at, WORD v);
void PutLittleD(Bytes& b, size_t at, DWORD v);

// An older protocol file: four customer and four installer lines, then the
// image of header format 2 or 3 (device 5, firmware 1.2, a date) with the
// fixed parts the test gives.
struct OldHeaderParts {
    BYTE format = 2;
    Bytes numbers;  // 52 bytes, or none
    Bytes access;   // 4 bytes
    Bytes voltages; // 12 bytes
    Bytes services; // count, then entries
    Bytes features; // count, then entries
    Bytes bert;     // 35 bytes
    Bytes x31;      // 6 bytes
    Bytes cfStates; // the rest of the image
    size_t imageSize = 413;
};
Bytes OldProtocolFile(const OldHeaderParts& parts);

// An older protocol file of image version 4: the address lines, the four
// image header bytes (version 4, device 5, firmware 1.2), then the typed
// blocks as given (each starts with its type byte and has its type's size).
Bytes OldBlockProtocolFile(const std::vector<Bytes>& blocks);
// A typed block of an older protocol: the type byte, then the bytes given,
// zero-filled to the size (type byte included).
Bytes OldBlock(BYTE type, size_t size, const Bytes& rest = {});

// CSV text of the export from the title line of the section on.
std::u16string CsvSection(const std::u16string& csv, const std::u16string& title);
// The lines of a CSV text, without their line ends.
std::vector<std::u16string> CsvLines(const std::u16string& csv);
// The lines of the nth section titled "title;", up to the next line at
// column 0 (the next section's title); none without that section.
std::vector<std::u16string> CsvSectionLines(const std::u16string& csv, const std::u16string& title,
                                            int nth = 0);

// A WLAN scan body (record type 615) of networks of one access point each,
// named NetworkName(0), NetworkName(1), ..., each heading its network; with
// sharedId every entry names network 0 (a tester that numbers no networks).
Bytes WlanScanBody(int networks, bool sharedId = false);
// The name of network i of a WlanScanBody: "Net00", "Net01", ...
std::string NetworkName(int i);

// Grid contents for comparisons, row by row.
std::vector<std::vector<std::u16string>> GridTexts(CSpreadSheet* grid);
// Whether the grid shows its title tip over the cell, as when the mouse
// moves over the part of the cell that shows (scrolled into view first).
bool GridTipShows(CSpreadSheet& grid, int row, int col);
// Whether the cell's text is wider than its column.
bool GridCellCut(CSpreadSheet& grid, int row, int col);

// No printer system while it lives: the default printer is the file
// print.pdf in a documents folder under the given folder (PATH gets an
// lpstat that finds no printer, XDG_DOCUMENTS_DIR points to the folder).
class PdfPrinter {
public:
    explicit PdfPrinter(const std::filesystem::path& dir);
    ~PdfPrinter();
    PdfPrinter(const PdfPrinter&) = delete;
    PdfPrinter& operator=(const PdfPrinter&) = delete;

    std::filesystem::path Pdf() const { return docs / "print.pdf"; }
    // The printout's text laid out by pdftotext; empty without a printout.
    std::string Text() const;

    std::filesystem::path docs;

private:
    std::string oldPath, oldDocs;
};

// Printed pages read back: the text of page n (from 1) and the page count.
std::string PdfPageText(const std::filesystem::path& pdf, int page);
int PdfPageCount(const std::filesystem::path& pdf);

// Page n (from 1) of a PDF rasterised at 50 dots per inch.
qx::testkit::PixelImage PdfPageImage(const std::filesystem::path& pdf, int page);
// Where a colour lies on a page rasterised so: the leftmost and rightmost
// column and the count of its pixels; a tolerance takes pixels whose
// channels each differ by at most that much (thin lines blend into the
// paper).
struct PdfColourSpan {
    int left = -1, right = -1, pixels = 0;
};
PdfColourSpan FindPdfColour(const std::filesystem::path& pdf, int page, COLORREF colour, int tolerance = 0);
// The same on a page PdfPageImage gave, within a box of the page in points
// from its top left (as PdfWord boxes are); the whole page without one.
PdfColourSpan FindPdfColourIn(const qx::testkit::PixelImage& page, COLORREF colour, int tolerance,
                              double left = 0, double top = 0, double right = 1e9, double bottom = 1e9);

// The words of a printout as pdftotext -bbox places them: page (from 1),
// box in points from the page's top left, text.
struct PdfWord {
    int page = 0;
    double left = 0, top = 0, right = 0, bottom = 0;
    std::string text;
};
// The size of a printed page in points.
struct PdfPageBox {
    double width = 0, height = 0;
};
// With pages given, the size of every page too.
std::vector<PdfWord> PdfWords(const std::filesystem::path& pdf, std::vector<PdfPageBox>* pages = nullptr);
// What is wrong with the layout of a printout of `pages` pages, given its
// words (PdfWords), one line per fault: two words whose boxes overlap on a
// page, a page with nothing above its footer line. Empty for a sound
// printout.
std::vector<std::string> PdfLayoutFaults(const std::vector<PdfWord>& words, int pages);
// Words out of place, one line per fault: a word that reaches past its
// page's edge, or below the top of its page's footer line (the line that
// ends with the program's version, "Vn.nn").
std::vector<std::string> PdfPlacementFaults(const std::vector<PdfWord>& words,
                                            const std::vector<PdfPageBox>& pages);
// The same of a PDF file, read with PdfWords and PdfPageCount.
std::vector<std::string> PdfLayoutFaults(const std::filesystem::path& pdf);
// How often the phrase (words separated by single blanks) prints as words in
// a row on one line.
int PdfPhraseCount(const std::vector<PdfWord>& words, const std::string& phrase);

class ResultPages : public ViewerHost {
protected:
    void SetUp() override;

    CMeasProtView* OpenProtocol(int version, const std::vector<Bytes>& records);
    CMeasProtView* OpenFile(const Bytes& file);
    // Selects the tab with that text (the n-th of that text) as a click
    // does; the page shown, or null.
    CMDlgView* SelectTab(const std::u16string& title, int nth = 0);
    // Opens the protocol, selects each tab as a click does and hands each
    // page shown to `check` with where it stands ("<where> tab 2 group
    // page 1"): a container's group pages first, each selected by a click
    // on its tab, then the container itself. Closes the protocol.
    void ForEveryShownPage(int version, const std::vector<Bytes>& records, const std::string& where,
                           const std::function<void(CMDlgView*, const std::string&)>& check);
    CString Text(int id) const;
    bool Visible(int id) const;
    CSpreadSheet* Grid(int id) const;
    // Prints the view as a user's direct print does, to the PDF printer, and
    // puts the printout at pdf; false when nothing was printed.
    bool PrintView(const std::filesystem::path& pdf);
    // The view's CSV export (UTF-16 little-endian on disk) as text.
    std::u16string ExportCsv();
    // Selects the group's tab, then the container's tab of the page whose
    // record has the type (the nth such page); the page shown, or null.
    // With kEveryGroup the nth page is counted over all group tabs of that
    // title in their order (groups of one title, such as two "IPTV").
    static constexpr int kEveryGroup = -1;
    CMDlgView* SelectInGroup(const std::u16string& group, WORD type, int nth = 0, int groupNth = 0);
    // A control of the page shown inside a group (or of the page itself).
    CSpreadSheet* PageGrid(CMDlgView* page, int id) const;
    bool PageVisible(CMDlgView* page, int id) const;
    CString PageText(CMDlgView* page, int id) const;

    CMeasProtDoc* doc = nullptr;
    CMeasProtView* view = nullptr;
    int files = 0;
};

} // namespace viewerhost
