// The clipboard calls on the display backend's text clipboard. One thread
// at a time holds it open; blocks handed out by GetClipboardData stay valid
// until the clipboard is closed, as on Windows.
#include "display/clipboard.h"

#include "ui/backend.h"
#include "win/codepage.h"
#include "win/system.h"

#include <cstring>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace {

// The mutex guards these fields only for the length of one call. The open state outlasts the call,
// so it is recorded as a thread id that later calls compare with their own.
struct Clipboard {
    std::mutex lock;
    DWORD openTid = 0;
    HWND openWindow = nullptr;
    HWND owner = nullptr;
    std::vector<HGLOBAL> handedOut; // freed at close
    std::vector<HGLOBAL> taken;     // blocks given by SetClipboardData, freed when replaced
};

Clipboard& Board() {
    // Created on first use and never deleted, so calls made during the program's exit still find
    // it.
    static auto* c = new Clipboard;
    return *c;
}

DWORD ThisThread() {
    return (DWORD)gettid();
}

bool IsText(UINT f) {
    return f == CF_UNICODETEXT || f == CF_TEXT || f == CF_OEMTEXT;
}

// Caller holds the lock: the clipboard must be open on this thread.
bool OpenHere(Clipboard& c) {
    // A closed clipboard has openTid 0, which no thread has as its id, so this one test refuses
    // both a closed clipboard and one open on another thread.
    if (c.openTid != ThisThread()) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return false;
    }
    return true;
}

void FreeAll(std::vector<HGLOBAL>& v) {
    for (HGLOBAL h : v)
        GlobalFree(h);
    v.clear();
}

// The text of a block: up to its size or the first NUL.
bool ReadBlock(HGLOBAL h, UINT format, std::u16string& out) {
    SIZE_T size = GlobalSize(h);
    auto* p = static_cast<const char*>(GlobalLock(h));
    if (!p) return false;
    if (format == CF_UNICODETEXT) {
        // Whole UTF-16 units only: a block of 7 bytes gives 3. The string adds its own terminator,
        // so the length search below ends even when the block holds no NUL.
        size_t n = size / 2;
        std::u16string s(n, u'\0');
        std::memcpy(s.data(), p, n * 2);
        s.resize(std::char_traits<char16_t>::length(s.c_str()));
        out = std::move(s);
    } else {
        size_t n = strnlen(p, size);
        out = qx::FromAnsi(std::string_view(p, n));
    }
    GlobalUnlock(h);
    return true;
}

HGLOBAL MakeBlock(const std::u16string& text, UINT format) {
    std::string ansi;
    const void* src = text.c_str();
    // Room for the terminator too: "ab" takes 6 bytes as UTF-16, and 3 in the ANSI form chosen
    // below.
    size_t bytes = (text.size() + 1) * 2;
    if (format != CF_UNICODETEXT) {
        ansi = qx::ToAnsi(text);
        src = ansi.c_str();
        bytes = ansi.size() + 1;
    }
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!h) return nullptr;
    void* p = GlobalLock(h);
    std::memcpy(p, src, bytes);
    GlobalUnlock(h);
    return h;
}

} // namespace

extern "C" {

BOOL WINAPI OpenClipboard(HWND hWndNewOwner) {
    Clipboard& c = Board();
    std::lock_guard<std::mutex> g(c.lock);
    // The thread that has it open may open it again, which replaces the window. Opens are not
    // counted, so one CloseClipboard ends them all.
    if (c.openTid && c.openTid != ThisThread()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    c.openTid = ThisThread();
    c.openWindow = hWndNewOwner;
    return TRUE;
}

BOOL WINAPI CloseClipboard() {
    Clipboard& c = Board();
    std::lock_guard<std::mutex> g(c.lock);
    if (!OpenHere(c)) return FALSE;
    FreeAll(c.handedOut);
    c.openTid = 0;
    c.openWindow = nullptr;
    return TRUE;
}

BOOL WINAPI EmptyClipboard() {
    Clipboard& c = Board();
    std::lock_guard<std::mutex> g(c.lock);
    if (!OpenHere(c)) return FALSE;
    FreeAll(c.taken);
    // Ownership changes only here, and outlasts the close. It is null when the clipboard was
    // opened without a window.
    c.owner = c.openWindow;
    qx::ui::CurrentBackend().SetClipboardText(std::u16string());
    return TRUE;
}

HANDLE WINAPI SetClipboardData(UINT uFormat, HANDLE hMem) {
    Clipboard& c = Board();
    std::lock_guard<std::mutex> g(c.lock);
    if (!OpenHere(c)) return nullptr;
    if (!IsText(uFormat) || !hMem) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    std::u16string text;
    if (!ReadBlock(hMem, uFormat, text)) return nullptr; // a bad handle keeps its error
    if (!qx::ui::CurrentBackend().SetClipboardText(text)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    // The block changes hands only once the backend has the text; after an earlier return it is
    // still the caller's. The text formats share one text, so setting CF_TEXT after CF_UNICODETEXT
    // replaces it.
    FreeAll(c.taken);
    c.taken.push_back(hMem);
    return hMem;
}

HANDLE WINAPI GetClipboardData(UINT uFormat) {
    Clipboard& c = Board();
    std::lock_guard<std::mutex> g(c.lock);
    if (!OpenHere(c)) return nullptr;
    std::u16string text;
    // EmptyClipboard stores an empty string, so empty text counts as no data.
    if (!IsText(uFormat) || !qx::ui::CurrentBackend().GetClipboardText(text) || text.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HGLOBAL h = MakeBlock(text, uFormat);
    // Each call makes a new block, even for the same format, and all of them last until
    // CloseClipboard.
    if (h) c.handedOut.push_back(h);
    return h;
}

BOOL WINAPI IsClipboardFormatAvailable(UINT format) {
    std::u16string text;
    // Needs no open clipboard. Text is converted on request, so any text makes all three text
    // formats available.
    return IsText(format) && qx::ui::CurrentBackend().GetClipboardText(text) && !text.empty();
}

HWND WINAPI GetClipboardOwner() {
    Clipboard& c = Board();
    std::lock_guard<std::mutex> g(c.lock);
    return c.owner;
}

} // extern "C"
