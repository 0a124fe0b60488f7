// The configuration window's look: icon buttons with their fonts, the
// headings of the explanation texts on the info-tip colour, and the icons
// of this library.
#include "hxctrlconfigs.h"
#include "hxctrlconfigs_ids.h"

#include "win/modules.h"
#include "win/resources.h"

namespace {

// CFG_ICON registers the images under these numbers and OwnIcon loads them by the same ones, so
// both sides have to go through this enum. IDI_CFG_TESTER comes from an included header instead,
// because the dialog template names it as well.
enum : int {
    IDI_CFG_EDIT = 216,
    IDI_CFG_RENAME = 277,
    IDI_CFG_DELETE = 163,
    IDI_CFG_SAVE_AS = 175,
    IDI_CFG_CLOSE = 305,
    IDI_CFG_RESYNC = 278,
    IDI_CFG_DIRECTORY = 290,
    IDI_CFG_RECEIVE = 303,
    IDI_CFG_WRITE = 304,
    IDI_CFG_MORE_SHOWN = 307,
    IDI_CFG_MORE_HIDDEN = 306,
};

// 16 x 16 glyphs; '.' is clear, the letters take each icon's colours.
const char* const kSheet[] = {"................", "..AAAAAAAAA.....", "..ABBBBBBBAA....", "..ABCCCCCBABA...",
                              "..ABBBBBBBAAAA..", "..ABCCCCCCCBBA..", "..ABBBBBBBBBBA..", "..ABCCCCCCCCBA..",
                              "..ABBBBBBBBBBA..", "..ABCCCCCCCBBA..", "..ABBBBBBBBBBA..", "..ABCCCCCCCCBA..",
                              "..ABBBBBBBBBBA..", "..AAAAAAAAAAAA..", "................", "................"};
const char* const kCross[] = {"................", ".AA..........AA.", ".AAA........AAA.", "..AAA......AAA..",
                              "...AAA....AAA...", "....AAA..AAA....", ".....AAAAAA.....", "......AAAA......",
                              "......AAAA......", ".....AAAAAA.....", "....AAA..AAA....", "...AAA....AAA...",
                              "..AAA......AAA..", ".AAA........AAA.", ".AA..........AA.", "................"};
const char* const kFolder[] = {
    "................", "................", ".AAAAA..........", "ABBBBBA.........",
    "ABBBBBBAAAAAAAA.", "ABBBBBBBBBBBBBA.", "ABBBBBBBBBBBBBA.", "ABBBBBBBBBBBBBA.",
    "ABBBBBBBBBBBBBA.", "ABBBBBBBBBBBBBA.", "ABBBBBBBBBBBBBA.", "ABBBBBBBBBBBBBA.",
    "AAAAAAAAAAAAAAA.", "................", "................", "................"};
const char* const kArrowDown[] = {
    "................", "......AAAA......", "......ABBA......", "......ABBA......",
    "......ABBA......", "......ABBA......", "..AAAAABBAAAAA..", "...ABBBBBBBBA...",
    "....ABBBBBBA....", ".....ABBBBA.....", "......ABBA......", ".......AA.......",
    "................", ".CCCCCCCCCCCCCC.", ".CCCCCCCCCCCCCC.", "................"};
// The rows of kArrowDown in reverse order, so a change to one arrow has to be mirrored in the
// other to keep the pair alike.
const char* const kArrowUp[] = {
    "................", ".CCCCCCCCCCCCCC.", ".CCCCCCCCCCCCCC.", "................",
    ".......AA.......", "......ABBA......", ".....ABBBBA.....", "....ABBBBBBA....",
    "...ABBBBBBBBA...", "..AAAAABBAAAAA..", "......ABBA......", "......ABBA......",
    "......ABBA......", "......ABBA......", "......AAAA......", "................"};
const char* const kDoor[] = {"................", "...AAAAAAAAAA...", "...ABBBBBBBBA...", "...ABBBBBBBBA...",
                             "...ABBBBBBBBA...", "...ABBBBBBBBA...", "...ABBBBBBCBA...", "...ABBBBBBCBA...",
                             "...ABBBBBBBBA...", "...ABBBBBBBBA...", "...ABBBBBBBBA...", "...ABBBBBBBBA...",
                             "...ABBBBBBBBA...", "...AAAAAAAAAA...", "................", "................"};
const char* const kCircle[] = {
    "................", ".....AAAAAA.....", "...AA......AA...", "..A..........A..",
    "..A.........AAA.", ".A..........AA..", ".A..............", ".A..............",
    ".A..............", ".A..............", "..A..........A..", "..A..........A..",
    "...AA......AA...", ".....AAAAAA.....", "................", "................"};
const char* const kChevronDown[] = {
    "................", "................", "................", "................",
    "..AA........AA..", "..AAA......AAA..", "...AAA....AAA...", "....AAA..AAA....",
    ".....AAAAAA.....", "......AAAA......", ".......AA.......", "................",
    "................", "................", "................", "................"};
// Occupies rows 4 to 10, as kChevronDown does, so the picture stays in place when the check box
// swaps one for the other.
const char* const kChevronUp[] = {
    "................", "................", "................", "................",
    ".......AA.......", "......AAAA......", ".....AAAAAA.....", "....AAA..AAA....",
    "...AAA....AAA...", "..AAA......AAA..", "..AA........AA..", "................",
    "................", "................", "................", "................"};
// The one glyph that uses the letter D, which is why the palettes carry a fourth colour.
const char* const kTester[] = {
    "....AAAAAAAA....", "...ABBBBBBBBA...", "...ABCCCCCCBA...", "...ABCCCCCCBA...",
    "...ABCCCCCCBA...", "...ABCCCCCCBA...", "...ABBBBBBBBA...", "...ABDBDBDBBA...",
    "...ABBBBBBBBA...", "...ABDBDBDBBA...", "...ABBBBBBBBA...", "...ABDBDBDBBA...",
    "...ABBBBBBBBA...", "...ABBBBBBBBA...", "....AAAAAAAA....", "................"};

// Colours are written as alpha, red, green, blue: 0xFF1C3C78 is an opaque dark blue, and
// 0x00000000 leaves the pixel clear. The palettes share the same five letters, so a glyph can be
// combined with whichever of them suits the button.
const qx::PixelColor kBlue[] = {
    {'.', 0x00000000}, {'A', 0xFF1C3C78}, {'B', 0xFFFFFFFF}, {'C', 0xFF5078B4}, {'D', 0xFF1C3C78}};
const qx::PixelColor kGreen[] = {
    {'.', 0x00000000}, {'A', 0xFF1E6E32}, {'B', 0xFF50B464}, {'C', 0xFF1E6E32}, {'D', 0xFF1E6E32}};
const qx::PixelColor kRed[] = {
    {'.', 0x00000000}, {'A', 0xFFB4281E}, {'B', 0xFFE65A46}, {'C', 0xFFB4281E}, {'D', 0xFFB4281E}};
const qx::PixelColor kYellow[] = {
    {'.', 0x00000000}, {'A', 0xFF8C6414}, {'B', 0xFFF0C850}, {'C', 0xFF8C6414}, {'D', 0xFF8C6414}};
const qx::PixelColor kGrey[] = {
    {'.', 0x00000000}, {'A', 0xFF404040}, {'B', 0xFFC8C8C8}, {'C', 0xFF78C8F0}, {'D', 0xFF202020}};

// Width and height are fixed here and the array is not measured, so a glyph has to hold 16 strings
// of 16 characters. The image's name is pasted from the id, giving for example kIconIDI_CFG_EDIT,
// the object OwnIcon uses to find its module.
#define CFG_ICON(id, glyph, colours)                                                                         \
    const qx::ImageResource kIcon##id{.width = 16, .height = 16, .rows = glyph, .palette = colours};         \
    QX_ICON(id, kIcon##id)

CFG_ICON(IDI_CFG_EDIT, kSheet, kBlue);
CFG_ICON(IDI_CFG_RENAME, kSheet, kYellow);
CFG_ICON(IDI_CFG_DELETE, kCross, kRed);
CFG_ICON(IDI_CFG_SAVE_AS, kSheet, kGreen);
CFG_ICON(IDI_CFG_CLOSE, kDoor, kGrey);
CFG_ICON(IDI_CFG_RESYNC, kCircle, kBlue);
CFG_ICON(IDI_CFG_DIRECTORY, kFolder, kYellow);
CFG_ICON(IDI_CFG_RECEIVE, kArrowDown, kGreen);
CFG_ICON(IDI_CFG_WRITE, kArrowUp, kRed);
CFG_ICON(IDI_CFG_MORE_SHOWN, kChevronUp, kGrey);
CFG_ICON(IDI_CFG_MORE_HIDDEN, kChevronDown, kGrey);
CFG_ICON(IDI_CFG_TESTER, kTester, kGrey);
#undef CFG_ICON

// Pairs a dialog control with the icon it gets; SetupLook walks the tables of these pairs.
struct IconButton {
    int id;
    int icon;
};
// These buttons share one font size, so the longest text among them decides how large the others
// are drawn. IDCANCEL is the window's close button.
const IconButton kFileButtons[] = {
    {IDC_CFG_EDIT, IDI_CFG_EDIT},          {IDC_CFG_RENAME, IDI_CFG_RENAME}, {IDC_CFG_DELETE, IDI_CFG_DELETE},
    {IDC_CFG_SAVE_AS, IDI_CFG_SAVE_AS},    {IDCANCEL, IDI_CFG_CLOSE},        {IDC_CFG_RESYNC, IDI_CFG_RESYNC},
    {IDC_CFG_DIRECTORY, IDI_CFG_DIRECTORY}};
// Sized as a group of their own, apart from the file buttons. The direction of the transfer picks
// the icon, so the same two numbers recur and each button loads its own copy.
const IconButton kTransferButtons[] = {{IDC_CFG_WRITE, IDI_CFG_WRITE},
                                       {IDC_CFG_RECEIVE_CURRENT, IDI_CFG_RECEIVE},
                                       {IDC_CFG_WRITE_REPLACE_BACKUP, IDI_CFG_WRITE},
                                       {IDC_CFG_RECEIVE_BACKUP, IDI_CFG_RECEIVE},
                                       {IDC_CFG_RECEIVE_FACTORY, IDI_CFG_RECEIVE},
                                       {IDC_CFG_RECEIVE_MAXIMUM, IDI_CFG_RECEIVE},
                                       {IDC_CFG_WRITE_MAXIMUM, IDI_CFG_WRITE}};
// The order has to match m_headings, since SetupLook joins the two by index; a longer m_headings
// would read past the end of this table.
const int kHeadings[] = {IDC_CFG_HEAD_CURRENT, IDC_CFG_HEAD_BACKUP, IDC_CFG_HEAD_FACTORY,
                         IDC_CFG_HEAD_MAXIMUM};

// Looks in the module that contains this code, found through the address of one of its own images,
// because the library's icons are not in the program's main module. With load 0 each call creates
// a new icon; with LR_SHARED repeated calls return one handle that the system keeps and the caller
// must not destroy.
HICON OwnIcon(int id, UINT load = 0) {
    return HICON(LoadImageW(qx::ModuleFromAddress(&kIconIDI_CFG_EDIT), MAKEINTRESOURCEW(id), IMAGE_ICON, 16,
                            16, load));
}

} // namespace

// SetupLook calls this with false for the first picture, and ShowMoreTransfers calls it with each
// new state. Shown transfers get the chevron pointing up, hidden ones the chevron pointing down.
void CHxctrlConfigs::ShowMoreIcon(bool shown) {
    // The check box keeps its own button: its icon tells what a click does.
    // The button does not own the image, so each toggle reuses the shared
    // icon instead of loading a new one.
    if (CWnd* more = GetDlgItem(IDC_CFG_MORE))
        more->SendMessage(
            BM_SETIMAGE, IMAGE_ICON,
            reinterpret_cast<LPARAM>(OwnIcon(shown ? IDI_CFG_MORE_SHOWN : IDI_CFG_MORE_HIDDEN, LR_SHARED)));
}

namespace {

// Whether every button of the group shows its whole text, in one line,
// in the room it leaves beside its icon.
bool TextsFit(CWnd& dialog, CFont& font, const std::vector<CButtonST*>& buttons) {
    // The measuring is done on the dialog's own device context, so widths come out in the same
    // pixels as the button rectangles.
    CClientDC dc(&dialog);
    CFont* old = dc.SelectObject(&font);
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    bool fit = true;
    for (CButtonST* button : buttons) {
        CRect client;
        button->GetClientRect(&client);
        // The icon takes part of the button, so it has to be set before this is asked; SetupLook
        // does that before it calls FitFont.
        const CRect room = button->GetTextRect(client);
        CString text;
        button->GetWindowText(text);
        CRect needed(0, 0, 0, 0);
        // DT_CALCRECT only computes the rectangle and draws nothing. The ampersand that marks a
        // shortcut letter is not counted in the width, because DT_NOPREFIX is not given.
        dc.DrawText(text, &needed, DT_SINGLELINE | DT_CALCRECT);
        // The height is compared through the font's metrics, not through the text, so a button
        // with an empty text still limits the size. An empty group counts as fitting.
        fit = fit && needed.Width() <= room.Width() && tm.tmHeight <= room.Height();
    }
    // FitFont deletes this font before the next try, and a font must not be deleted while it is
    // selected into a device context.
    dc.SelectObject(old);
    return fit;
}

// The group's font: the face at `points` (in tenths), or as much smaller as
// the longest text needs to fit its button, and set on the buttons.
void FitFont(CWnd& dialog, CFont& font, const char16_t* face, int weight, int points,
             const std::vector<CButtonST*>& buttons) {
    // Six points, in tenths. At this size the loop ends even if a text is still too long, which
    // keeps it from running on towards zero.
    constexpr int kSmallest = 60;
    // Goes down by half a point at a time: a group that starts at 160 and first fits at 145 tries
    // 160, 155, 150 and 145.
    for (;; points -= 5) {
        LOGFONT lf{};
        // CreatePointFontIndirect reads this height as tenths of a point and converts it to device
        // units itself.
        lf.lfHeight = points;
        lf.lfWeight = weight;
        lf.lfCharSet = ANSI_CHARSET;
        lf.lfPitchAndFamily = FF_SWISS;
        lstrcpynW(lf.lfFaceName, face, LF_FACESIZE);
        // A CFont can hold one font at a time, so the one from the previous round has to go before
        // a new one is created.
        font.DeleteObject();
        // On failure the buttons keep the font they had, since none has been set yet.
        if (!font.CreatePointFontIndirect(&lf)) return;
        if (points <= kSmallest || TextsFit(dialog, font, buttons)) break;
    }
    // Set once the size is final. The buttons refer to the font without copying it, which is why
    // the caller passes a member that lives as long as they do.
    for (CButtonST* button : buttons)
        button->SetFont(&font);
}

} // namespace

// Needs the dialog's controls to exist. Icons come first, then the fonts, because the room for a
// text depends on the icon beside it.
void CHxctrlConfigs::SetupLook() {
    // Turns one template button into an icon button. A control that is absent or cannot be
    // subclassed yields null and is left out of its group, so the rest of the window is still set
    // up.
    auto make = [&](const IconButton& button) -> CButtonST* {
        if (!GetDlgItem(button.id)) return nullptr;
        auto control = std::make_unique<CButtonST>();
        if (!control->SubclassDlgItem(button.id, this)) return nullptr;
        control->SetIcon(OwnIcon(button.icon));
        m_iconButtons.push_back(std::move(control));
        // The plain pointer stays valid while m_iconButtons grows, because the vector moves the
        // owning pointers and not the buttons themselves.
        return m_iconButtons.back().get();
    };
    std::vector<CButtonST*> files, transfers;
    for (const IconButton& button : kFileButtons)
        if (CButtonST* made = make(button)) files.push_back(made);
    for (const IconButton& button : kTransferButtons)
        if (CButtonST* made = make(button)) transfers.push_back(made);
    // 18-point bold Arial on the file buttons, 16-point Calibri on the
    // transfer buttons, each smaller where a text would be cut.
    FitFont(*this, m_fileFont, u"Arial", FW_BOLD, 180, files);
    FitFont(*this, m_transferFont, u"Calibri", FW_NORMAL, 160, transfers);
    // Matches the check box, which SetupControls has cleared just before.
    ShowMoreIcon(false);
    for (size_t i = 0; i < m_headings.size(); ++i)
        if (m_headings[i].SubclassDlgItem(kHeadings[i], this))
            m_headings[i].SetBkColor(GetSysColor(COLOR_INFOBK));
}
