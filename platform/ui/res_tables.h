// The resource tables a module writes in C++ (its resources.cpp, beside
// resource.h), in place of a compiled .rc file: dialog templates, menus,
// accelerator tables, toolbars, bitmaps, icons and cursors. Each table is a
// static object of the module; a QX_* macro registers it under the module's
// handle for as long as the module is loaded (win/resources.h), so two
// modules may use the same id.
//
// A dialog (the DIALOGEX statement):
//
//   static const qx::DialogItem kAboutItems[] = {
//       qx::Icon(MAKEINTRESOURCEW(IDR_MAINFRAME), IDC_STATIC, 11, 17, 20, 20),
//       qx::LText(u"Zodov Version 3.2", IDC_STATIC, 40, 10, 119, 8, SS_NOPREFIX),
//       qx::EditText(IDC_NAME, 40, 25, 119, 14, ES_AUTOHSCROLL),
//       qx::DefPushButton(u"OK", IDOK, 178, 7, 50, 14, WS_GROUP),
//       qx::Control(u"", IDC_GRID, u"MFCGridCtrl", WS_TABSTOP, 7, 40, 221, 60),
//   };
//   static const qx::DialogTemplate kAbout{
//       .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
//       .cx = 235, .cy = 110,
//       .caption = u"About Zodov",
//       .items = kAboutItems,
//   };
//   QX_DIALOG(IDD_ABOUTBOX, kAbout);
//
// Coordinates are dialog units. The font defaults to "MS Sans Serif" 8, so
// the dialog base units are 6 x 13 pixels. The item helpers add the styles
// the resource compiler adds for the statement of the same name (always
// WS_CHILD | WS_VISIBLE); their style argument is OR-ed in. qx::Control
// takes the class and the whole style (WS_CHILD | WS_VISIBLE added).
//
// A menu (the MENU statement), written top-down with explicit ends:
//
//   static const qx::MenuEntry kMainMenu[] = {
//       qx::Popup(u"&File"),
//           qx::Item(u"&Open...\tCtrl+O", ID_FILE_OPEN),
//           qx::Separator(),
//           qx::Item(u"E&xit", ID_APP_EXIT),
//       qx::EndPopup(),
//       qx::Popup(u"&View"),
//           qx::Item(u"&Toolbar", ID_VIEW_TOOLBAR, MF_CHECKED),
//           qx::Item(u"&Grid", ID_VIEW_GRID, MF_GRAYED),
//       qx::EndPopup(),
//   };
//   QX_MENU(IDR_MAINFRAME, kMainMenu);
//
// An accelerator table: QX_ACCELERATORS(IDR_MAINFRAME, kAccel) with
//   static const ACCEL kAccel[] = {{FVIRTKEY | FCONTROL, 'O', ID_FILE_OPEN}};
//
// A toolbar (button ids, 0 for a separator; the images are the bitmap of the
// same id, one width x height cell per button):
//   static const WORD kButtons[] = {ID_FILE_NEW, ID_FILE_OPEN, 0, ID_APP_ABOUT};
//   QX_TOOLBAR(IDR_MAINFRAME, 16, 15, kButtons);
//
// Bitmaps, icons and cursors: a qx::ImageResource made from PNG bytes, from
// rows of characters with a palette, or drawn by a function:
//   static const char* const kRows[] = {"..XX..", ".X..X.", ...};
//   static const qx::PixelColor kColors[] = {{'.', 0x00000000}, {'X', 0xFF000080}};
//   static const qx::ImageResource kLogo{.width = 6, .height = 6, .rows = kRows, .palette = kColors};
//   QX_BITMAP(IDB_LOGO, kLogo);    // also QX_ICON, QX_CURSOR (with .hotspot)
#pragma once
#pragma GCC visibility push(default)

#include "ui/keyboard.h"
#include "win/resources.h"

#include <cstddef>
#include <cstdint>
#include <span>

// ---- dialog styles ----------------------------------------------------------------------
#define DS_ABSALIGN 0x01L
#define DS_SYSMODAL 0x02L
#define DS_LOCALEDIT 0x20L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_NOIDLEMSG 0x100L
#define DS_SETFOREGROUND 0x200L
#define DS_3DLOOK 0x0004L
#define DS_FIXEDSYS 0x0008L
#define DS_NOFAILCREATE 0x0010L
#define DS_CONTROL 0x0400L
#define DS_CENTER 0x0800L
#define DS_CENTERMOUSE 0x1000L
#define DS_CONTEXTHELP 0x2000L
#define DS_SHELLFONT (DS_SETFONT | DS_FIXEDSYS)

#define IDC_STATIC (-1)

namespace qx {

// ---- dialog templates ---------------------------------------------------------------

// One control of a dialog template (DLGITEMTEMPLATEEX).
struct DialogItem {
    // Class name ("Button", "Edit", "MFCGridCtrl", ...), or one of the
    // predefined class ordinals MAKEINTATOM(0x80) to MAKEINTATOM(0x85)
    // (button, edit, static, list box, scroll bar, combo box).
    LPCWSTR className = nullptr;
    // Window text, or MAKEINTRESOURCEW(n) for a resource (an icon's id).
    LPCWSTR text = nullptr;
    int id = 0;
    DWORD style = 0;
    short x = 0, y = 0, cx = 0, cy = 0; // dialog units
    DWORD exStyle = 0;
    DWORD helpId = 0;
    // Handed to the control's WM_CREATE (CREATESTRUCT::lpCreateParams).
    const void* creationData = nullptr;
};

// A dialog template (DLGTEMPLATEEX). It starts with the version word 1 and
// the signature 0xFFFF of an extended template, so code that looks at a
// locked dialog resource sees the extended form.
struct DialogTemplate {
    WORD dlgVer = 1;
    WORD signature = 0xFFFF;
    DWORD helpId = 0;
    DWORD exStyle = 0;
    DWORD style = 0;
    short x = 0, y = 0, cx = 0, cy = 0; // dialog units; x, y from the owner's client area
    LPCWSTR menu = nullptr;             // menu resource of the dialog's module (name or MAKEINTRESOURCEW)
    LPCWSTR windowClass =
        nullptr; // a registered class whose procedure calls DefDlgProc; null: the dialog class
    LPCWSTR caption = nullptr;
    // The font: null face means the system font (base units 8 x 16).
    WORD pointSize = 8;
    WORD weight = 400;
    BYTE italic = 0;
    BYTE charSet = 1;
    LPCWSTR typeface = u"MS Sans Serif";
    std::span<const DialogItem> items{};
};

// Predefined class ordinals as a template names them.
constexpr WORD kClassButton = 0x80, kClassEdit = 0x81, kClassStatic = 0x82, kClassListBox = 0x83,
               kClassScrollBar = 0x84, kClassComboBox = 0x85;

namespace detail {
constexpr DWORD kChildVisible = 0x40000000L | 0x10000000L; // WS_CHILD | WS_VISIBLE
constexpr DWORD kTabStop = 0x00010000L, kGroup = 0x00020000L, kBorder = 0x00800000L, kVScroll = 0x00200000L;
constexpr DialogItem MakeItem(LPCWSTR cls, LPCWSTR text, int id, DWORD style, int x, int y, int cx, int cy,
                              DWORD exStyle) {
    return DialogItem{cls,       text,      id,     style | kChildVisible, (short)x, (short)y,
                      (short)cx, (short)cy, exStyle};
}
} // namespace detail

// The statements of a DIALOGEX block. Style values of the control classes:
// SS_LEFT 0, SS_CENTER 1, SS_RIGHT 2, SS_ICON 3; BS_PUSHBUTTON 0,
// BS_DEFPUSHBUTTON 1, BS_CHECKBOX 2, BS_AUTOCHECKBOX 3, BS_RADIOBUTTON 4,
// BS_GROUPBOX 7, BS_AUTORADIOBUTTON 9; LBS_NOTIFY 1; CBS_SIMPLE 1.
constexpr DialogItem LText(LPCWSTR text, int id, int x, int y, int cx, int cy, DWORD style = 0,
                           DWORD ex = 0) {
    return detail::MakeItem(u"Static", text, id, 0 | detail::kGroup | style, x, y, cx, cy, ex);
}
constexpr DialogItem CText(LPCWSTR text, int id, int x, int y, int cx, int cy, DWORD style = 0,
                           DWORD ex = 0) {
    return detail::MakeItem(u"Static", text, id, 1 | detail::kGroup | style, x, y, cx, cy, ex);
}
constexpr DialogItem RText(LPCWSTR text, int id, int x, int y, int cx, int cy, DWORD style = 0,
                           DWORD ex = 0) {
    return detail::MakeItem(u"Static", text, id, 2 | detail::kGroup | style, x, y, cx, cy, ex);
}
constexpr DialogItem Icon(LPCWSTR icon, int id, int x, int y, int cx, int cy, DWORD style = 0, DWORD ex = 0) {
    return detail::MakeItem(u"Static", icon, id, 3 | style, x, y, cx, cy, ex);
}
constexpr DialogItem PushButton(LPCWSTR text, int id, int x, int y, int cx, int cy, DWORD style = 0,
                                DWORD ex = 0) {
    return detail::MakeItem(u"Button", text, id, 0 | detail::kTabStop | style, x, y, cx, cy, ex);
}
constexpr DialogItem DefPushButton(LPCWSTR text, int id, int x, int y, int cx, int cy, DWORD style = 0,
                                   DWORD ex = 0) {
    return detail::MakeItem(u"Button", text, id, 1 | detail::kTabStop | style, x, y, cx, cy, ex);
}
constexpr DialogItem CheckBox(LPCWSTR text, int id, int x, int y, int cx, int cy, DWORD style = 0,
                              DWORD ex = 0) {
    return detail::MakeItem(u"Button", text, id, 2 | detail::kTabStop | style, x, y, cx, cy, ex);
}
constexpr DialogItem AutoCheckBox(LPCWSTR text, int id, int x, int y, int cx, int cy, DWORD style = 0,
                                  DWORD ex = 0) {
    return detail::MakeItem(u"Button", text, id, 3 | detail::kTabStop | style, x, y, cx, cy, ex);
}
constexpr DialogItem RadioButton(LPCWSTR text, int id, int x, int y, int cx, int cy, DWORD style = 0,
                                 DWORD ex = 0) {
    return detail::MakeItem(u"Button", text, id, 4 | style, x, y, cx, cy, ex);
}
constexpr DialogItem AutoRadioButton(LPCWSTR text, int id, int x, int y, int cx, int cy, DWORD style = 0,
                                     DWORD ex = 0) {
    return detail::MakeItem(u"Button", text, id, 9 | style, x, y, cx, cy, ex);
}
constexpr DialogItem GroupBox(LPCWSTR text, int id, int x, int y, int cx, int cy, DWORD style = 0,
                              DWORD ex = 0) {
    return detail::MakeItem(u"Button", text, id, 7 | style, x, y, cx, cy, ex);
}
constexpr DialogItem EditText(int id, int x, int y, int cx, int cy, DWORD style = 0, DWORD ex = 0) {
    return detail::MakeItem(u"Edit", u"", id, detail::kBorder | detail::kTabStop | style, x, y, cx, cy, ex);
}
constexpr DialogItem ComboBox(int id, int x, int y, int cx, int cy, DWORD style = 0, DWORD ex = 0) {
    // CBS_SIMPLE is only the default kind: a given kind (low two bits) replaces it.
    return detail::MakeItem(u"ComboBox", u"", id, ((style & 3) ? 0 : 1) | detail::kTabStop | style, x, y, cx, cy,
                            ex);
}
constexpr DialogItem ListBox(int id, int x, int y, int cx, int cy, DWORD style = 0, DWORD ex = 0) {
    return detail::MakeItem(u"ListBox", u"", id, 1 | detail::kBorder | style, x, y, cx, cy, ex);
}
constexpr DialogItem Control(LPCWSTR text, int id, LPCWSTR cls, DWORD style, int x, int y, int cx, int cy,
                             DWORD ex = 0) {
    return detail::MakeItem(cls, text, id, style, x, y, cx, cy, ex);
}

// ---- menus -----------------------------------------------------------------------------

// One line of a menu table: an item, a separator, the start of a popup or
// the end of the popup last started.
struct MenuEntry {
    enum Kind : BYTE { kItem, kSeparator, kPopup, kEndPopup } kind = kItem;
    LPCWSTR text = nullptr;
    UINT id = 0;
    UINT flags =
        0; // MF_CHECKED, MF_GRAYED, MF_DISABLED, MFT_RADIOCHECK, MF_MENUBARBREAK, MF_MENUBREAK, MF_HELP
};
constexpr MenuEntry Item(LPCWSTR text, UINT id, UINT flags = 0) {
    return {MenuEntry::kItem, text, id, flags};
}
constexpr MenuEntry Separator() {
    return {MenuEntry::kSeparator};
}
constexpr MenuEntry Popup(LPCWSTR text, UINT flags = 0) {
    return {MenuEntry::kPopup, text, 0, flags};
}
constexpr MenuEntry EndPopup() {
    return {MenuEntry::kEndPopup};
}

// A menu resource (what LoadMenu reads; LoadMenuIndirect takes one too).
struct MenuResource {
    std::span<const MenuEntry> entries;
};

// ---- accelerators and toolbars -----------------------------------------------------------

struct AcceleratorResource {
    std::span<const ACCEL> entries;
};

// A toolbar resource (RT_TOOLBAR): button ids in order, 0 for a separator;
// the button images are the module's bitmap of the same id.
struct ToolbarResource {
    WORD version = 1;
    WORD width = 16;
    WORD height = 15;
    std::span<const WORD> items;
};

// ---- bitmaps, icons and cursors --------------------------------------------------------------

struct PixelColor {
    char key;
    uint32_t argb; // 0xAARRGGBB; icons and cursors use alpha, bitmaps ignore it
};

// An image made by the module's own code. Exactly one source is given:
//   png/pngSize: PNG bytes;
//   rows/palette: height rows of width characters, each a key of the palette;
//   paint: draws the image into a DC on a fresh width x height bitmap (filled
//          with the transparent colour first when one is given, else white).
struct ImageResource {
    int width = 0;
    int height = 0;
    const unsigned char* png = nullptr;
    size_t pngSize = 0;
    const char* const* rows = nullptr;
    std::span<const PixelColor> palette{};
    void (*paint)(HDC dc, int width, int height) = nullptr;
    // Icons and cursors drawn by paint: pixels of this colour (0x00BBGGRR)
    // are transparent; 0xFFFFFFFF for none.
    DWORD transparent = 0xFFFFFFFF;
    POINT hotspot{0, 0}; // cursors
};

} // namespace qx

// ---- registration --------------------------------------------------------------------------

#define QX_DIALOG(id, tmpl) QX_RESOURCE(RT_DIALOG, id, &(tmpl))

// The resource object and its registration share one __COUNTER__ name.
#define QX_RES_OBJECT(type, name, rt, id, ...)                                                               \
    static const type name{__VA_ARGS__};                                                                     \
    QX_RESOURCE(rt, id, &name)

#define QX_MENU(id, entries)                                                                                 \
    QX_RES_OBJECT(qx::MenuResource, QX_RES_CONCAT(qx_menu_, __COUNTER__), RT_MENU, id, entries)

#define QX_ACCELERATORS(id, entries)                                                                         \
    QX_RES_OBJECT(qx::AcceleratorResource, QX_RES_CONCAT(qx_accel_, __COUNTER__), RT_ACCELERATOR, id, entries)

#define QX_TOOLBAR(id, w, h, items)                                                                          \
    QX_RES_OBJECT(qx::ToolbarResource, QX_RES_CONCAT(qx_toolbar_, __COUNTER__), RT_TOOLBAR, id, 1, w, h, items)

#define QX_BITMAP(id, image) QX_RESOURCE(RT_BITMAP, id, &(image))
#define QX_ICON(id, image) QX_RESOURCE(RT_GROUP_ICON, id, &(image))
#define QX_CURSOR(id, image) QX_RESOURCE(RT_GROUP_CURSOR, id, &(image))

#pragma GCC visibility pop
