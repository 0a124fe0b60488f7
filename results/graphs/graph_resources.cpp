/*
 * Defines the graph widgets' strings and probe icons and loads them again by id. The icons are
 * painted by code: three image resources share PaintProbe and differ in colour and sign. The load
 * functions go through GraphModule, which finds the module from the address of the string table,
 * so they do not depend on the current resource module.
 */
#include "graph_resources.h"

#include "graph_palette.h"
#include "ui/res_tables.h"
#include "win/modules.h"
#include "win/resources.h"

namespace {

// The unit ids must stay consecutive, because GraphUnitText adds the code to the first id. Code 0
// is a single space, not an empty text.
const qx::StringTableEntry kGraphStrings[] = {
    {IDS_GRAPH_UPSTREAM, u"Upstream"},
    {IDS_GRAPH_DOWNSTREAM, u"Downstream"},
    {33000, u" "},
    {33001, u"s"},
    {33002, u"ms"},
    {33003, u"\u00b5s"},
    {33004, u"ns"},
    {33005, u"V"},
    {33006, u"mV"},
    {33007, u"Hz"},
    {33008, u"kHz"},
    {33009, u"MHz"},
    {33010, u"Tone"},
    {33011, u"dBm"},
    {33012, u"dBm/Hz"},
    {33013, u"dB"},
    {33014, u"m"},
    {33015, u"km"},
    {33016, u"Byte"},
    {33017, u"%"},
    {33018, u"% loss"},
    {33019, u"% rate"},
    {33020, u"MBit/s"},
    {33021, u"KBit/s"},
    {33022, u"Bit/s"},
    {33023, u"h"},
    {33024, u"min."},
    {33025, u"GBit/s"},
    {33026, u"channel"},
    {IDS_GRAPH_MODE_BIT, u"Bit"},
    {IDS_GRAPH_MODE_DBM_HZ, u"dBm/Hz"},
    {IDS_GRAPH_MODE_DB, u"dB"},
};
QX_STRING_TABLE(kGraphStrings);

// The word PROBE written upwards at the left, a sign at the right.
void PaintProbe(HDC dc, COLORREF colour, bool checkMark) {
    LOGFONTW lf{};
    // A negative height asks for a character height of 10 rather than a cell height. The angle
    // below is in tenths of a degree, so 900 turns the text upright.
    lf.lfHeight = -10;
    lf.lfWeight = FW_BOLD;
    lf.lfEscapement = lf.lfOrientation = 900;
    const char16_t face[] = u"Arial";
    // The count includes the terminating null, so six characters are copied.
    for (size_t i = 0; i < sizeof face / sizeof face[0]; ++i)
        lf.lfFaceName[i] = face[i];
    HFONT font = ::CreateFontIndirectW(&lf);
    // The old font and pen are kept so that they can be selected back before the new ones are
    // deleted; GDI objects must not be deleted while selected.
    HGDIOBJ oldFont = ::SelectObject(dc, font);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, colour);
    ::TextOutW(dc, 1, 31, u"PROBE", 5);
    HPEN pen = ::CreatePen(PS_SOLID, 3, colour);
    HGDIOBJ oldPen = ::SelectObject(dc, pen);
    if (checkMark) {
        ::MoveToEx(dc, 15, 18, nullptr);
        ::LineTo(dc, 20, 25);
        ::LineTo(dc, 29, 6);
    } else {
        ::MoveToEx(dc, 22, 4, nullptr);
        ::LineTo(dc, 22, 20);
        ::MoveToEx(dc, 22, 25, nullptr);
        ::LineTo(dc, 22, 28);
    }
    ::SelectObject(dc, oldPen);
    ::SelectObject(dc, oldFont);
    ::DeleteObject(pen);
    ::DeleteObject(font);
}

constexpr DWORD kTransparent = RGB(255, 0, 255);
const qx::ImageResource kProbeGrey{
    .width = 32,
    .height = 32,
    .paint = [](HDC dc, int, int) { PaintProbe(dc, graph_palette::kGrey, false); },
    .transparent = kTransparent};
const qx::ImageResource kProbeRed{
    .width = 32,
    .height = 32,
    .paint = [](HDC dc, int, int) { PaintProbe(dc, graph_palette::kRed, false); },
    .transparent = kTransparent};
const qx::ImageResource kProbeOk{
    .width = 32,
    .height = 32,
    .paint = [](HDC dc, int, int) { PaintProbe(dc, graph_palette::kGreen, true); },
    .transparent = kTransparent};
QX_ICON(IDI_GRAPH_PROBE_GREY, kProbeGrey);
QX_ICON(IDI_GRAPH_PROBE_RED, kProbeRed);
QX_ICON(IDI_GRAPH_PROBE_OK, kProbeOk);

// The module holding the graphs' resources: this code's own, the same for as
// long as the code is loaded.
HMODULE GraphModule() {
    static const HMODULE module = qx::ModuleFromAddress(kGraphStrings);
    return module;
}

} // namespace

CString GraphLoadString(UINT id) {
    CString text;
    // An id that is not found leaves the text empty.
    text.LoadString(GraphModule(), id);
    return text;
}

CString GraphUnitText(BYTE code) {
    // The last code is 26, "channel"; from 27 on the text is empty, so no id past the unit range
    // is loaded.
    if (code > IDS_GRAPH_UNIT_LAST - IDS_GRAPH_UNIT_FIRST) return CString();
    return GraphLoadString(IDS_GRAPH_UNIT_FIRST + code);
}

CString GraphUnitModeText(int unitMode) {
    if (unitMode == 0 || unitMode == 3) return GraphLoadString(IDS_GRAPH_MODE_BIT);
    if (unitMode == 4) return GraphLoadString(IDS_GRAPH_MODE_DBM_HZ);
    // Any other mode, negative ones included, counts as dB.
    return GraphLoadString(IDS_GRAPH_MODE_DB);
}

HICON GraphLoadProbeIcon(UINT id) {
    // Without LR_SHARED each call creates an icon of its own, which is why the caller has to
    // destroy it.
    return (HICON)::LoadImageW((HINSTANCE)GraphModule(), MAKEINTRESOURCEW(id),
                               IMAGE_ICON, 32, 32, 0);
}
