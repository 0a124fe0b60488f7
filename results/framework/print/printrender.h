// Rendering of print lists on a printer (or preview) device context:
// page pixels to printer units, fonts per object, texts, frames, the logo,
// graphs, the diagram and grids, the division of the lists into printed
// pages and the footer line.
//
// Drawing leaves the lists as they are, and the state that carries a grid
// over to a later page is kept per printed page, so any page can be drawn
// any number of times and in any order (the print preview does so).
#pragma once

#include "printfit.h"
#include "printobject.h"

#include <map>
#include <memory>
#include <tuple>
#include <vector>

#pragma GCC visibility push(default)

class CGridCtrl;

// Printer units between the drawing area's top and a page's first line: the
// drawing places objects below it and the division of pages leaves it free.
constexpr int kPrintTopMargin = 180;

// The smallest font a text shrinks to on paper, in points: a text wider
// still goes on more lines.
constexpr double kMinPrintPoints = 6.0;

// A grid that continues on a later printed page.
struct tagGridResume {
    BOOL bUsed = FALSE;
    int nRow = 0;
    int nBand = 0; // the band it goes on in, where a page took whole bands
    HWND hGrid = nullptr;
};

struct MpGridResumeSlots {
    tagGridResume slots[2];
};

// Title id of the attachment heading; it always starts a printed page.
constexpr int kMpAttachmentTitleId = 914;

// The texts of the footer line.
struct MpFooterTexts {
    CString strDocTitle;
    CString strCustomer; // the first customer line
    int nMajor = 0, nMinor = 0;
    CString strIdent;
};

// "title / customer / Vmajor.minor", the customer cut to 50 - title length
// characters ("-" when empty).
CString MpFooterLeftText(const MpFooterTexts& texts);
// Whether the logo bitmap is copied at its natural size (else stretched).
bool MpLogoAtNaturalSize(const CRect& rect, int bitmapWidth, int bitmapHeight);

// Where an object of a list printed, as the division of pages lays it out:
// its bottom in printer units, and for a grid whether rows are left for a
// later page (a grid ends its rows where the page does by itself).
struct MpPlacedObject {
    int bottom = 0;
    bool grid = false;
    bool cut = false;

    bool Whole(int pageBottom) const { return grid ? !cut : bottom <= pageBottom; }
};

class CMpPrinter {
public:
    // Fonts and pen for a job; m_rectDraw must hold the page's area.
    void BeginJob(CDC* pDC);
    void EndJob();

    void PageToDevice(RECT& rect) const;
    // Margins: left by PHYSICALOFFSETX + 200, bottom up by 180 +
    // PHYSICALOFFSETY + the footer's line height (BeginJob first).
    void AdjustPrintArea(CDC* pDC, CRect& draw);
    static int GetPrintLineHeight(CDC* pDC);
    // The footer's font (8 points, light) and the height of its line.
    LOGFONTW FooterFont() const;
    int FooterLineHeight(CDC* pDC) const;

    // Draws (measure FALSE) or measures one list at m_nPrintY; returns its
    // height in printer units.
    int PrintList(CDC* pDC, CPrintList& list, BOOL measure);
    // Returns the grid's bottom in page pixels.
    int PrintGrid(CDC* pDC, CGridCtrl* grid, const RECT& rect, int* measured, BOOL measure);

    // Measures every list, gives each its printed page and splits lists
    // where a page ends; returns the number of printed pages.
    int Paginate(CDC* pDC, CListOfPrintList& lists);
    // Draws the lists of one printed page (the footer apart).
    void PrintPage(CDC* pDC, CListOfPrintList& lists, int page);
    void PrintFooter(CDC* pDC, const MpFooterTexts& texts, int page);

    double m_dPrintScale = 1.0;
    int m_nPrintY = 0;
    int m_nRefPointSize = 10;
    int m_nBaseFontHeight = -10;
    LOGFONTW m_logFont{};
    CRect m_rectDraw;
    HWND m_hLogoPlace = nullptr; // the only window a logo object may name
    CString m_strLogoFile;       // "MP_Logo_Print.bmp" beside the program
    MpGridResumeSlots m_resume;

private:
    // Lays the list out `top` units down a page as printing does, without
    // drawing; where each object went into placed (when given).
    int LayOut(CDC* pDC, CPrintList& list, int top, std::vector<MpPlacedObject>* placed);
    // Takes what goes on from the object at cut out of the list: the part
    // for the next page, its objects moved up to its first one.
    std::unique_ptr<CPrintList> SplitAt(CPrintList& list, const std::vector<MpPlacedObject>& placed,
                                        size_t cut);
    // How far down the list its opening reaches: the objects above its
    // first grid and that grid's heading and first rows (all objects when
    // it has no grid), at the scale of the list's last measuring.
    int OpeningHeight(const CPrintList& list) const;
    // roomRight: how far right (page pixels) a text may reach where it is
    // wider than its box.
    void DrawObject(CDC* pDC, CPrintObject& object, const CRect& pagePos, BOOL measure, int* bottom,
                    int roomRight);
    // Where a text prints whole: its box (printer units), widened to the
    // right up to roomRight (printer units) as far as the text needs, and
    // where even that is too narrow, as high as its lines fitted into it
    // need (MpFitText, no smaller than minScale of the font); the lines and
    // their font's factor into fit.
    static CRect FittedText(CDC* pDC, const CString& text, const CRect& box, int roomRight, double minScale,
                            MpFittedText* fit);
    // The font an object prints in.
    LOGFONTW FontOf(const CPrintObject& object) const;
    // The factor of the selected font that prints kMinPrintPoints.
    double MinFontScale(CDC* pDC) const;
    void DrawLogo(CDC* pDC, const RECT& rect);
    void DrawPageLists(CDC* pDC, CListOfPrintList& lists, int page);

    // Rows [from, to) of one band of a grid, printed from `top` (page
    // pixels) under its first `heads` rows (the headings, repeated where the
    // band goes on from an earlier page).
    struct GridBlock {
        int band, from, to, top, heads;
    };
    struct GridLayout {
        std::vector<int> left, width, band;
        int bands = 0;
        // Columns that name the rows: every band after the first repeats
        // them at its left edge.
        int labelColumns = 0;
        // Where each row starts below the grid's first (page pixels), one
        // more for the bottom of the last: a row of a text wider than its
        // column is as high as the text's lines.
        std::vector<int> rowTop;
        // The texts wider than their columns, by row and column, fitted.
        std::map<std::pair<int, int>, MpFittedText> fitted;

        int Height(int from, int to) const { return rowTop[size_t(to)] - rowTop[size_t(from)]; }
    };
    using GridLayoutKey = std::tuple<HWND, double, LONG, LONG, LONG, LONG>;
    const GridLayout& LayoutOf(CDC* pDC, CGridCtrl* grid, const RECT& rect, CSize wi);

    CPen m_pen;
    std::map<GridLayoutKey, GridLayout> m_gridLayouts;
    bool m_bNoOutput = false; // lays grids out without drawing
    std::vector<MpPlacedObject>* m_pPlaced = nullptr;
    std::map<int, MpGridResumeSlots> m_resumeAtPage;
};

// A closed frame with the current pen.
void DrawFrameRect(CDC* pDC, const RECT& rect);

#pragma GCC visibility pop
