// A stand-in of the configuration editor for the transfer tests: its
// exports play the editor's part with answers the test scripts through
// StandIn_* exports.
#include "win/module_exports.h"

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "hcfgexports.h"

using WriteCallback = HcfgWriteCallback;
using RereadCallback = HcfgRereadCallback;

namespace {

struct Editor {
    void* context;
    WriteCallback write;
    RereadCallback reread;
};

std::vector<BYTE> g_writeImage; // handed to the write callback during DoModal
DWORD g_writeSize = 0;          // the size claimed for it
std::vector<BYTE> g_shown;      // the image HcfgSetCurrentConfig got
std::string g_shownName;
int g_shownKind = -1;
int g_created = 0, g_destroyed = 0;

DWORD BodyLength(const BYTE* image) {
    return DWORD(image[0]) | DWORD(image[1]) << 8 | DWORD(image[2]) << 16 | DWORD(image[3]) << 24;
}

} // namespace

extern "C" QX_EXPORT DWORD WINAPI Version() {
    return 0x3002C;
}

extern "C" QX_EXPORT void* WINAPI HcfgCreateDlg(void* context, WriteCallback write, RereadCallback reread) {
    ++g_created;
    return new Editor{context, write, reread};
}

extern "C" QX_EXPORT BOOL WINAPI HcfgDestroyDlg(void* editor) {
    ++g_destroyed;
    delete static_cast<Editor*>(editor);
    return TRUE;
}

// Asks for the image as the editor's start does, then writes the scripted one.
extern "C" QX_EXPORT int WINAPI HcfgDoModal(void* handle) {
    auto* editor = static_cast<Editor*>(handle);
    if (!editor) return 0;
    editor->reread(editor->context);
    if (!g_writeImage.empty()) editor->write(editor->context, g_writeSize, g_writeImage.data());
    return 1;
}

extern "C" QX_EXPORT BOOL WINAPI HcfgSetCurrentConfig(void*, int kind, const BYTE* image, LPCSTR name) {
    g_shownKind = kind;
    g_shown.clear();
    if (image) g_shown.assign(image, image + 4 + BodyLength(image));
    g_shownName = name ? name : "";
    return TRUE;
}

// ---- the test's side

extern "C" QX_EXPORT void WINAPI StandIn_ScriptWrite(const BYTE* image, DWORD bytes, DWORD claimedSize) {
    g_writeImage.assign(image, image + bytes);
    g_writeSize = claimedSize;
}
extern "C" QX_EXPORT DWORD WINAPI StandIn_Shown(BYTE* out, DWORD max, int* kind, char* name, DWORD nameMax) {
    if (kind) *kind = g_shownKind;
    if (name && nameMax) {
        strncpy(name, g_shownName.c_str(), nameMax - 1);
        name[nameMax - 1] = 0;
    }
    const DWORD n = DWORD(g_shown.size()) < max ? DWORD(g_shown.size()) : max;
    if (out && n) memcpy(out, g_shown.data(), n);
    return DWORD(g_shown.size());
}
extern "C" QX_EXPORT int WINAPI StandIn_Sessions() {
    return g_created * 100 + g_destroyed;
}
