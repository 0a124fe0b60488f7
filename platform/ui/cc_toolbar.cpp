// The toolbar control ("ToolbarWindow32"): a row of buttons drawn from an
// image list (its own, filled by TB_ADDBITMAP, or one set by the owner),
// separators that may host a child window, check and group buttons, the
// flat look, tooltips through TTN_NEEDTEXT, and WM_COMMAND on a click.
#include "ui/cc_util.h"

#include <vector>

namespace qx::ui {

namespace {

// Runs a toolbar as a vector of Button records: layout, painting, mouse tracking, tooltips and the
// TB_ messages. ToolbarProc creates the Toolbar in WM_NCCREATE, keeps it in the window's extra
// bytes and deletes it in WM_NCDESTROY. Layout sets the rectangles that HitTest, Paint and the
// tooltip use. A press sets tracking and captures the mouse, WM_MOUSEMOVE keeps TBSTATE_PRESSED in
// step with the pointer, and the release sends WM_COMMAND to Target. Messages name a button by
// command id or by index, and IndexOf turns the first into the second.
constexpr UINT_PTR kHotTimer = 1;
constexpr int kDefaultSeparator = 8;

// rect is derived: Layout fills it in client coordinates, and it goes stale if a size, a separator
// width or a hidden bit changes without a new Layout.
struct Button {
    int image = 0;
    int id = 0;
    BYTE state = 0;
    BYTE style = 0;
    DWORD_PTR data = 0;
    std::u16string text;
    int width = 0; // separators: their width; 0 = default
    RECT rect{};
};

// hot and tracking are indices into buttons, or -1 for none. Only own belongs to the toolbar and
// is destroyed with it; a list set by TB_SETIMAGELIST stays the caller's. The default button is
// the default bitmap plus 7 each way: 16 + 7 = 23 and 15 + 7 = 22.
struct Toolbar {
    std::vector<Button> buttons;
    SIZE bitmap{16, 15};
    SIZE button{23, 22};
    HIMAGELIST own = nullptr;    // made by TB_ADDBITMAP
    HIMAGELIST images = nullptr; // what is drawn (own or the owner's)
    HWND tip = nullptr;
    HWND notify = nullptr; // TB_SETPARENT; the parent when null
    int hot = -1, tracking = -1;
    HFONT font = nullptr;
};

bool Flat(HWND h) {
    return (GetWindowLongW(h, GWL_STYLE) & TBSTYLE_FLAT) != 0;
}

int Top(HWND h) {
    return (GetWindowLongW(h, GWL_STYLE) & CCS_NODIVIDER) ? 0 : 2;
}

// Gives the first match, so of several buttons sharing an id only the first can be reached by id.
// Separators take part in the search too.
int IndexOf(const Toolbar& tb, int id) {
    for (size_t i = 0; i < tb.buttons.size(); ++i)
        if (tb.buttons[i].id == id) return (int)i;
    return -1;
}

HWND Target(HWND h, const Toolbar& tb) {
    return tb.notify ? tb.notify : GetParent(h);
}

// Places the buttons from left to right. With the default sizes, a button, a separator of width 0
// and another button get the x ranges 0 to 23, 23 to 31 and 31 to 54. It also repaints, so callers
// need no InvalidateRect of their own.
void Layout(HWND h, Toolbar& tb) {
    int x = 0, top = Top(h);
    for (auto& b : tb.buttons) {
        if (b.state & TBSTATE_HIDDEN) {
            // A hidden button gets an empty rectangle and takes no room, and its TBSTATE_WRAP is
            // not looked at.
            b.rect = RECT{x, top, x, top};
            continue;
        }
        int w = (b.style & TBSTYLE_SEP) ? (b.width > 0 ? b.width : kDefaultSeparator) : tb.button.cx;
        b.rect = RECT{x, top, x + w, top + tb.button.cy};
        x += w;
        // TBSTATE_WRAP: the next button starts a new line.
        if (b.state & TBSTATE_WRAP) {
            x = 0;
            top += tb.button.cy;
        }
    }
    // The tooltip keeps its own rectangle for each tool, found by window and command id, so it
    // must be told whenever buttons move.
    if (tb.tip) {
        for (auto& b : tb.buttons) {
            if (b.style & TBSTYLE_SEP) continue;
            TOOLINFOW ti{};
            ti.cbSize = sizeof(ti);
            ti.hwnd = h;
            ti.uId = (UINT_PTR)b.id;
            ti.rect = b.rect;
            SendMessageW(tb.tip, TTM_NEWTOOLRECTW, 0, (LPARAM)&ti);
        }
    }
    InvalidateRect(h, nullptr, TRUE);
}

void AddTipTool(HWND h, Toolbar& tb, const Button& b) {
    if (!tb.tip || (b.style & TBSTYLE_SEP)) return;
    TOOLINFOW ti{};
    ti.cbSize = sizeof(ti);
    ti.hwnd = h;
    ti.uId = (UINT_PTR)b.id;
    ti.rect = b.rect;
    // With the callback text the tooltip asks this window through WM_NOTIFY when it needs the
    // text, and ToolbarProc passes the question on to Target.
    ti.lpszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(tb.tip, TTM_ADDTOOLW, 0, (LPARAM)&ti);
}

void DelTipTool(HWND h, Toolbar& tb, const Button& b) {
    if (!tb.tip || (b.style & TBSTYLE_SEP)) return;
    TOOLINFOW ti{};
    ti.cbSize = sizeof(ti);
    ti.hwnd = h;
    ti.uId = (UINT_PTR)b.id;
    // The tool is looked up by hwnd and uId, so call this while b still has the id it was added
    // with.
    SendMessageW(tb.tip, TTM_DELTOOLW, 0, (LPARAM)&ti);
}

bool Insert(HWND h, Toolbar& tb, int at, const TBBUTTON& src) {
    Button b;
    b.image = src.iBitmap;
    b.id = src.idCommand;
    b.state = src.fsState;
    b.style = src.fsStyle;
    b.data = src.dwData;
    // For a separator iBitmap holds a width, not an image index; TB_GETBUTTON hands it back the
    // same way.
    if (b.style & TBSTYLE_SEP) b.width = src.iBitmap;
    if (src.iString && !IS_INTRESOURCE(src.iString)) b.text = cc::Str((LPCWSTR)src.iString);
    if (at < 0 || at > (int)tb.buttons.size()) at = (int)tb.buttons.size();
    tb.buttons.insert(tb.buttons.begin() + at, b);
    // Layout comes first so that the new tool is added with a real rectangle.
    Layout(h, tb);
    AddTipTool(h, tb, tb.buttons[(size_t)at]);
    return true;
}

// The run of check-group buttons that holds button i.
std::pair<int, int> GroupOf(const Toolbar& tb, int i) {
    auto inGroup = [&](int k) {
        // TBSTYLE_CHECKGROUP is two bits, so the full value must be compared: a plain check button
        // has one of them and would pass a nonzero test.
        return k >= 0 && k < (int)tb.buttons.size() &&
               (tb.buttons[(size_t)k].style & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP;
    };
    // Both ends are inclusive, and button i itself is not tested; the caller does that. With group
    // buttons at 0, 1 and 3 and a separator at 2, i = 0 gives {0, 1}.
    int a = i, b = i;
    while (inGroup(a - 1))
        --a;
    while (inGroup(b + 1))
        ++b;
    return {a, b};
}

void SetChecked(HWND h, Toolbar& tb, int i, bool check) {
    Button& b = tb.buttons[(size_t)i];
    // Checking a group button first clears its whole run, itself included, and then sets it alone.
    // Unchecking touches no neighbour, so a group can end up with none checked.
    if (check && (b.style & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP) {
        auto [a, z] = GroupOf(tb, i);
        for (int k = a; k <= z; ++k)
            tb.buttons[(size_t)k].state &= (BYTE)~TBSTATE_CHECKED;
    }
    if (check)
        b.state |= TBSTATE_CHECKED;
    else
        b.state &= (BYTE)~TBSTATE_CHECKED;
    InvalidateRect(h, nullptr, TRUE);
}

// Returns the index of a button, or a negative number: -1 - i for separator i and -1 - count for a
// miss. With three entries, a separator at index 1 gives -2 and a miss gives -4. The mouse
// handlers therefore take any value from 0 up as a button.
int HitTest(const Toolbar& tb, POINT p) {
    for (size_t i = 0; i < tb.buttons.size(); ++i) {
        const auto& b = tb.buttons[i];
        if (!(b.state & TBSTATE_HIDDEN) && PtInRect(&b.rect, p))
            return (b.style & TBSTYLE_SEP) ? -(int)i - 1 : (int)i;
    }
    return -(int)tb.buttons.size() - 1;
}

constexpr COLORREF kClassicButtonFace = RGB(192, 192, 192);

HIMAGELIST AddBitmap(Toolbar& tb, const TBADDBITMAP* ab, int& first) {
    HBITMAP bmp = nullptr;
    bool owned = false;
    if (!ab->hInst) {
        // Without a module, nID is a bitmap handle, which stays the caller's; a bitmap loaded
        // below must be deleted here. The image list copies the pixels, so that can happen right
        // after adding.
        bmp = (HBITMAP)ab->nID;
    } else {
        bmp = LoadBitmapW(ab->hInst, MAKEINTRESOURCEW((WORD)ab->nID));
        owned = true;
    }
    if (!bmp) return nullptr;
    // Created on first use with the bitmap size of that moment, so TB_SETBITMAPSIZE has to come
    // before the first TB_ADDBITMAP to shape this list.
    if (!tb.own) tb.own = ImageList_Create(tb.bitmap.cx, tb.bitmap.cy, ILC_COLOR32 | ILC_MASK, 4, 4);
    // A module's tool bar bitmap draws on the classic button grey, which
    // shows the button's own face; a bitmap handed over is drawn as it is.
    first =
        owned ? ImageList_AddMasked(tb.own, bmp, kClassicButtonFace) : ImageList_Add(tb.own, bmp, nullptr);
    if (owned) DeleteObject(bmp);
    if (!tb.images) tb.images = tb.own;
    return first < 0 ? nullptr : tb.own;
}

void DrawDisabledImage(HDC dc, const Toolbar& tb, int image, int x, int y) {
    // The classic embossed look: the image's shape in highlight, offset by
    // one pixel, under the same shape in shadow.
    int cx = 0, cy = 0;
    ImageList_GetIconSize(tb.images, &cx, &cy);
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bmp = CreateCompatibleBitmap(dc, cx, cy);
    HGDIOBJ old = SelectObject(mem, bmp);
    RECT r{0, 0, cx, cy};
    // White behind the transparent pixels puts them above the brightness limit below, so only the
    // image's darker shape is painted.
    FillRect(mem, &r, (HBRUSH)GetStockObject(WHITE_BRUSH));
    ImageList_Draw(tb.images, image, mem, 0, 0, ILD_TRANSPARENT);
    for (int pass = 0; pass < 2; ++pass) {
        COLORREF c = GetSysColor(pass == 0 ? COLOR_3DHILIGHT : COLOR_3DSHADOW);
        int off = pass == 0 ? 1 : 0;
        for (int yy = 0; yy < cy; ++yy)
            for (int xx = 0; xx < cx; ++xx) {
                COLORREF p = GetPixel(mem, xx, yy);
                // Weighted brightness from 0 to 255: pure red gives 765 / 10 = 76 and is drawn,
                // while grey 192 gives 192 and is left out.
                int lum = (GetRValue(p) * 3 + GetGValue(p) * 6 + GetBValue(p)) / 10;
                if (lum < 192) SetPixel(dc, x + xx + off, y + yy + off, c);
            }
    }
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
}

void Paint(HWND h, Toolbar& tb, HDC dc) {
    RECT client;
    GetClientRect(h, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_3DFACE));
    if (Top(h)) {
        RECT d{client.left, 0, client.right, 2};
        DrawEdge(dc, &d, EDGE_ETCHED, BF_TOP);
    }
    bool flat = Flat(h);
    for (size_t i = 0; i < tb.buttons.size(); ++i) {
        const Button& b = tb.buttons[i];
        if (b.state & TBSTATE_HIDDEN) continue;
        RECT r = b.rect;
        if (b.style & TBSTYLE_SEP) {
            if (flat) {
                RECT e{(r.left + r.right) / 2 - 1, r.top + 2, (r.left + r.right) / 2 + 1, r.bottom - 2};
                DrawEdge(dc, &e, EDGE_ETCHED, BF_LEFT);
            }
            continue;
        }
        bool enabled = (b.state & TBSTATE_ENABLED) != 0;
        bool down = (b.state & (TBSTATE_PRESSED | TBSTATE_CHECKED)) != 0;
        if ((b.state & TBSTATE_CHECKED) && !(b.state & TBSTATE_PRESSED)) {
            RECT in{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
            FillRect(dc, &in, GetSysColorBrush(COLOR_3DLIGHT));
        }
        if (flat) {
            if (down)
                DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
            else if ((int)i == tb.hot && enabled)
                DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
        } else {
            DrawEdge(dc, &r, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        }
        if (!tb.images || b.image < 0) continue;
        int cx = 0, cy = 0;
        ImageList_GetIconSize(tb.images, &cx, &cy);
        int x = r.left + (r.right - r.left - cx) / 2 + (down ? 1 : 0);
        int y = r.top + (r.bottom - r.top - cy) / 2 + (down ? 1 : 0);
        if (enabled)
            ImageList_Draw(tb.images, b.image, dc, x, y, ILD_TRANSPARENT);
        else
            DrawDisabledImage(dc, tb, b.image, x, y);
    }
}

// Spans the parent's width at its top; with the divider and default buttons the height is 2 + 22 +
// 2 = 26. It runs on creation and on TB_AUTOSIZE, so a resize of the parent reaches the toolbar
// only through that message.
void AutoSize(HWND h, Toolbar& tb) {
    LONG style = GetWindowLongW(h, GWL_STYLE);
    HWND parent = GetParent(h);
    if ((style & (CCS_NORESIZE | CCS_NOPARENTALIGN)) || !parent) return;
    RECT pr;
    GetClientRect(parent, &pr);
    int height = Top(h) + tb.button.cy + 2;
    SetWindowPos(h, nullptr, 0, 0, pr.right, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void SetHot(HWND h, Toolbar& tb, int i) {
    // Without this return, every mouse move over the same button would repaint the bar and restart
    // the timer.
    if (tb.hot == i) return;
    tb.hot = i;
    if (!Flat(h)) return;
    InvalidateRect(h, nullptr, TRUE);
    if (i >= 0)
        SetTimer(h, kHotTimer, 100, nullptr);
    else
        KillTimer(h, kHotTimer);
}

// The tools are added without TTF_SUBCLASS, so the tooltip learns of mouse messages only when they
// are relayed to it.
void Relay(HWND h, Toolbar& tb, UINT msg, WPARAM wp, LPARAM lp) {
    if (!tb.tip) return;
    MSG m{};
    m.hwnd = h;
    m.message = msg;
    m.wParam = wp;
    m.lParam = lp;
    SendMessageW(tb.tip, TTM_RELAYEVENT, 0, (LPARAM)&m);
}

LRESULT ButtonState(HWND h, Toolbar& tb, int id, BYTE bit, bool on) {
    int i = IndexOf(tb, id);
    if (i < 0) return FALSE;
    Button& b = tb.buttons[(size_t)i];
    if (bit == TBSTATE_CHECKED) {
        SetChecked(h, tb, i, on);
        return TRUE;
    }
    BYTE old = b.state;
    if (on)
        b.state |= bit;
    else
        b.state &= (BYTE)~bit;
    if (bit == TBSTATE_HIDDEN && old != b.state)
        Layout(h, tb);
    else
        InvalidateRect(h, nullptr, TRUE);
    return TRUE;
}

LRESULT CALLBACK ToolbarProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    Toolbar* tb = cc::StateOf<Toolbar>(h);
    switch (msg) {
    case WM_NCCREATE:
        SetWindowLongPtrW(h, 0, (LONG_PTR) new Toolbar);
        return DefWindowProcW(h, msg, wp, lp);
    case WM_NCDESTROY:
        if (tb) {
            if (tb->own) ImageList_Destroy(tb->own);
            delete tb;
            SetWindowLongPtrW(h, 0, 0);
        }
        return DefWindowProcW(h, msg, wp, lp);
    }
    if (!tb) return DefWindowProcW(h, msg, wp, lp);
    switch (msg) {
    case WM_CREATE:
        if (GetWindowLongW(h, GWL_STYLE) & TBSTYLE_TOOLTIPS) {
            tb->tip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, h,
                                      nullptr, nullptr, nullptr);
        }
        AutoSize(h, *tb);
        return 0;
    case WM_DESTROY:
        // Destroys whichever tooltip is current, one handed over by TB_SETTOOLTIPS included.
        // Clearing tip makes later tooltip helpers do nothing.
        if (tb->tip) DestroyWindow(tb->tip);
        tb->tip = nullptr;
        return 0;
    case WM_SETFONT:
        tb->font = (HFONT)wp;
        return 0;
    case WM_GETFONT:
        return (LRESULT)tb->font;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        return PaintWith(h, [&](HDC dc) { Paint(h, *tb, dc); });
    case WM_NOTIFYFORMAT:
        // The owner answers the tooltip's question, as it answers the text.
        if (lp == NF_QUERY) return SendMessageW(Target(h, *tb), WM_NOTIFYFORMAT, (WPARAM)h, NF_QUERY);
        return NFR_UNICODE;
    case WM_NOTIFY: {
        // The tooltip asks its tool's window (us) for text; the owner answers.
        auto* hdr = (NMHDR*)lp;
        if (hdr && tb->tip && hdr->hwndFrom == tb->tip)
            return SendMessageW(Target(h, *tb), WM_NOTIFY, wp, lp);
        return 0;
    }
    case WM_MOUSEMOVE: {
        Relay(h, *tb, msg, wp, lp);
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        int i = HitTest(*tb, p);
        // While a press is tracked the hot button stays as it is; leaving the pressed button lifts
        // it, and coming back presses it again.
        if (tb->tracking >= 0) {
            Button& b = tb->buttons[(size_t)tb->tracking];
            bool inside = i == tb->tracking;
            BYTE want = inside ? (BYTE)(b.state | TBSTATE_PRESSED) : (BYTE)(b.state & ~TBSTATE_PRESSED);
            if (want != b.state) {
                b.state = want;
                InvalidateRect(h, nullptr, TRUE);
            }
        } else {
            SetHot(h, *tb, i >= 0 ? i : -1);
        }
        return 0;
    }
    case WM_TIMER:
        if (wp == kHotTimer) {
            POINT p;
            GetCursorPos(&p);
            ScreenToClient(h, &p);
            if (tb->tracking < 0 && HitTest(*tb, p) != tb->hot) SetHot(h, *tb, -1);
        }
        return 0;
    case WM_LBUTTONDOWN:
    // The second press of a double click is handled like any other press, so quick clicks are not
    // lost.
    case WM_LBUTTONDBLCLK: {
        Relay(h, *tb, msg, wp, lp);
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        int i = HitTest(*tb, p);
        if (i < 0 || !(tb->buttons[(size_t)i].state & TBSTATE_ENABLED)) return 0;
        tb->tracking = i;
        tb->buttons[(size_t)i].state |= TBSTATE_PRESSED;
        SetCapture(h);
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    }
    case WM_LBUTTONUP: {
        Relay(h, *tb, msg, wp, lp);
        int i = tb->tracking;
        if (i < 0) return 0;
        // Must be cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once: that
        // handler would otherwise take this for a cancelled press and clear TBSTATE_PRESSED, and
        // the click would be lost.
        tb->tracking = -1;
        if (GetCapture() == h) ReleaseCapture();
        if (i >= (int)tb->buttons.size()) return 0;
        Button& b = tb->buttons[(size_t)i];
        // WM_MOUSEMOVE kept this bit in step with the pointer, so it tells whether the release is
        // over the button.
        bool inside = (b.state & TBSTATE_PRESSED) != 0;
        b.state &= (BYTE)~TBSTATE_PRESSED;
        InvalidateRect(h, nullptr, TRUE);
        if (!inside) return 0;
        if (b.style & TBSTYLE_CHECK) {
            bool group = (b.style & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP;
            // The check changes before WM_COMMAND goes out, so an owner that asks for the state in
            // its handler gets the new one. A click on a checked group button leaves it checked.
            SetChecked(h, *tb, i, group ? true : !(b.state & TBSTATE_CHECKED));
        }
        // Nothing of the button or the toolbar state is used after the send, as the owner may
        // delete buttons or destroy the window while it handles the command.
        int id = b.id;
        SendMessageW(Target(h, *tb), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)h);
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Capture lost without a release cancels the press, and no command is sent.
        if (tb->tracking >= 0 && (HWND)lp != h) {
            if (tb->tracking < (int)tb->buttons.size())
                tb->buttons[(size_t)tb->tracking].state &= (BYTE)~TBSTATE_PRESSED;
            tb->tracking = -1;
            InvalidateRect(h, nullptr, TRUE);
        }
        return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        Relay(h, *tb, msg, wp, lp);
        return DefWindowProcW(h, msg, wp, lp);

    case TB_BUTTONSTRUCTSIZE:
        return 0;
    case TB_SETBITMAPSIZE:
        if (LOWORD(lp) == 0 || HIWORD(lp) == 0) return FALSE;
        tb->bitmap = SIZE{LOWORD(lp), HIWORD(lp)};
        // Buttons only grow here: from the default size, a 24 by 24 bitmap gives 31 by 31, while a
        // larger button keeps its size. TB_SETBUTTONSIZE sets the size exactly.
        tb->button = SIZE{std::max<LONG>(tb->button.cx, tb->bitmap.cx + 7),
                          std::max<LONG>(tb->button.cy, tb->bitmap.cy + 7)};
        Layout(h, *tb);
        return TRUE;
    case TB_SETBUTTONSIZE:
        if (LOWORD(lp) == 0 || HIWORD(lp) == 0) return FALSE;
        tb->button = SIZE{LOWORD(lp), HIWORD(lp)};
        Layout(h, *tb);
        return TRUE;
    case TB_GETBUTTONSIZE:
        return MAKELONG(tb->button.cx, tb->button.cy);
    case TB_ADDBITMAP: {
        auto* ab = (const TBADDBITMAP*)lp;
        int first = -1;
        if (!ab || !AddBitmap(*tb, ab, first)) return -1;
        InvalidateRect(h, nullptr, TRUE);
        return first;
    }
    case TB_SETIMAGELIST: {
        HIMAGELIST old = tb->images;
        tb->images = (HIMAGELIST)lp;
        int cx, cy;
        if (tb->images && ImageList_GetIconSize(tb->images, &cx, &cy)) {
            tb->bitmap = SIZE{cx, cy};
            tb->button = SIZE{std::max<LONG>(tb->button.cx, cx + 7), std::max<LONG>(tb->button.cy, cy + 7)};
            Layout(h, *tb);
        }
        return (LRESULT)old;
    }
    case TB_GETIMAGELIST:
        return (LRESULT)tb->images;
    case TB_ADDBUTTONSW: {
        auto* bs = (const TBBUTTON*)lp;
        if (!bs && wp) return FALSE;
        for (WPARAM k = 0; k < wp; ++k)
            Insert(h, *tb, -1, bs[k]);
        return TRUE;
    }
    case TB_INSERTBUTTONW:
        if (!lp) return FALSE;
        return Insert(h, *tb, (int)wp, *(const TBBUTTON*)lp);
    case TB_DELETEBUTTON:
        if (wp >= tb->buttons.size()) return FALSE;
        // The tooltip tool is found by the button's id, so it goes before the button is erased.
        DelTipTool(h, *tb, tb->buttons[wp]);
        tb->buttons.erase(tb->buttons.begin() + (ptrdiff_t)wp);
        // Erasing shifts the later indices, and WM_MOUSEMOVE uses tracking without a bounds check.
        tb->hot = tb->tracking = -1;
        Layout(h, *tb);
        return TRUE;
    case TB_GETBUTTON: {
        auto* out = (TBBUTTON*)lp;
        if (!out || wp >= tb->buttons.size()) return FALSE;
        const Button& b = tb->buttons[wp];
        *out = TBBUTTON{};
        out->iBitmap = (b.style & TBSTYLE_SEP) ? b.width : b.image;
        out->idCommand = b.id;
        out->fsState = b.state;
        out->fsStyle = b.style;
        out->dwData = b.data;
        return TRUE;
    }
    case TB_BUTTONCOUNT:
        return (LRESULT)tb->buttons.size();
    case TB_COMMANDTOINDEX:
        return IndexOf(*tb, (int)wp);
    case TB_ENABLEBUTTON:
        return ButtonState(h, *tb, (int)wp, TBSTATE_ENABLED, LOWORD(lp) != 0);
    case TB_CHECKBUTTON:
        return ButtonState(h, *tb, (int)wp, TBSTATE_CHECKED, LOWORD(lp) != 0);
    case TB_PRESSBUTTON:
        return ButtonState(h, *tb, (int)wp, TBSTATE_PRESSED, LOWORD(lp) != 0);
    case TB_HIDEBUTTON:
        return ButtonState(h, *tb, (int)wp, TBSTATE_HIDDEN, LOWORD(lp) != 0);
    case TB_INDETERMINATE:
        return ButtonState(h, *tb, (int)wp, TBSTATE_INDETERMINATE, LOWORD(lp) != 0);
    case TB_ISBUTTONENABLED:
    case TB_ISBUTTONCHECKED:
    case TB_ISBUTTONPRESSED:
    case TB_ISBUTTONHIDDEN: {
        int i = IndexOf(*tb, (int)wp);
        if (i < 0) return 0;
        BYTE bit = msg == TB_ISBUTTONENABLED   ? TBSTATE_ENABLED
                   : msg == TB_ISBUTTONCHECKED ? TBSTATE_CHECKED
                   : msg == TB_ISBUTTONPRESSED ? TBSTATE_PRESSED
                                               : TBSTATE_HIDDEN;
        return (tb->buttons[(size_t)i].state & bit) != 0;
    }
    case TB_GETSTATE: {
        int i = IndexOf(*tb, (int)wp);
        return i < 0 ? -1 : tb->buttons[(size_t)i].state;
    }
    case TB_SETSTATE: {
        int i = IndexOf(*tb, (int)wp);
        if (i < 0) return FALSE;
        BYTE old = tb->buttons[(size_t)i].state;
        tb->buttons[(size_t)i].state = (BYTE)LOWORD(lp);
        // Going from 0x04 to 0x0C differs in 0x08, TBSTATE_HIDDEN, so the buttons are laid out
        // again; a change from 0x04 to 0x05 only repaints.
        if ((old ^ tb->buttons[(size_t)i].state) & TBSTATE_HIDDEN)
            Layout(h, *tb);
        else
            InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    }
    case TB_GETITEMRECT:
    case TB_GETRECT: {
        // TB_GETRECT takes a command id, TB_GETITEMRECT an index. A hidden button counts as a
        // failure.
        int i = msg == TB_GETRECT ? IndexOf(*tb, (int)wp) : (int)wp;
        auto* r = (RECT*)lp;
        if (!r || i < 0 || i >= (int)tb->buttons.size() || (tb->buttons[(size_t)i].state & TBSTATE_HIDDEN))
            return FALSE;
        *r = tb->buttons[(size_t)i].rect;
        return TRUE;
    }
    case TB_HITTEST:
        return lp ? HitTest(*tb, *(const POINT*)lp) : -1;
    case TB_GETBUTTONINFOW:
    case TB_SETBUTTONINFOW: {
        auto* bi = (TBBUTTONINFOW*)lp;
        if (!bi || bi->cbSize != sizeof(TBBUTTONINFOW)) return -1;
        int i = (bi->dwMask & TBIF_BYINDEX) ? (int)wp : IndexOf(*tb, (int)wp);
        if (i < 0 || i >= (int)tb->buttons.size()) return -1;
        Button& b = tb->buttons[(size_t)i];
        if (msg == TB_GETBUTTONINFOW) {
            if (bi->dwMask & TBIF_COMMAND) bi->idCommand = b.id;
            if (bi->dwMask & TBIF_IMAGE) bi->iImage = b.image;
            if (bi->dwMask & TBIF_STATE) bi->fsState = b.state;
            if (bi->dwMask & TBIF_STYLE) bi->fsStyle = b.style;
            if (bi->dwMask & TBIF_LPARAM) bi->lParam = b.data;
            if (bi->dwMask & TBIF_SIZE) bi->cx = (WORD)(b.rect.right - b.rect.left);
            if (bi->dwMask & TBIF_TEXT) cc::CopyOut(b.text, bi->pszText, bi->cchText);
            return i;
        }
        // The id or the style may change below, and the tool can be found only under the old id.
        // It is added back under the new one, and Layout then gives it the new rectangle.
        DelTipTool(h, *tb, b);
        if (bi->dwMask & TBIF_COMMAND) b.id = bi->idCommand;
        if (bi->dwMask & TBIF_IMAGE) b.image = bi->iImage;
        if (bi->dwMask & TBIF_STATE) b.state = bi->fsState;
        if (bi->dwMask & TBIF_STYLE) b.style = bi->fsStyle;
        if (bi->dwMask & TBIF_LPARAM) b.data = bi->lParam;
        if (bi->dwMask & TBIF_SIZE) b.width = bi->cx;
        if (bi->dwMask & TBIF_TEXT) b.text = cc::Str(bi->pszText);
        AddTipTool(h, *tb, b);
        Layout(h, *tb);
        return TRUE;
    }
    case TB_AUTOSIZE:
        AutoSize(h, *tb);
        return 0;
    case TB_GETTOOLTIPS:
        return (LRESULT)tb->tip;
    case TB_SETTOOLTIPS:
        // The former tooltip is not destroyed; the new one gets a tool for each button that is not
        // a separator.
        tb->tip = (HWND)wp;
        for (const auto& b : tb->buttons)
            AddTipTool(h, *tb, b);
        return 0;
    // Redirects commands and notifications only: the window's real parent stays, and AutoSize
    // still measures that one. Null goes back to the parent. The result is the target in force
    // before the call.
    case TB_SETPARENT: {
        HWND old = Target(h, *tb);
        tb->notify = (HWND)wp;
        return (LRESULT)old;
    }
    }
    return DefWindowProcW(h, msg, wp, lp);
}

struct ToolbarRegistrar {
    ToolbarRegistrar() { cc::RegisterControlClass(TOOLBARCLASSNAMEW, ToolbarProc); }
} toolbarRegistrar;

} // namespace

} // namespace qx::ui
