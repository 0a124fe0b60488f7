/*
 * Sends messages and profile reads through a replaceable pair of function pointers; the beep goes
 * straight to the system.
 */
#include "mphost.h"

namespace {

constexpr UINT kIconExclamation = 0x30;

void DefaultShowMessage(const CString& text) {
    OutputDebugStringW(u"[i] QXMeasProt message: ");
    OutputDebugStringW(text);
    OutputDebugStringW(u"\n");
}

CString DefaultProfileString(LPCWSTR, LPCWSTR) {
    return CString();
}

MpHostServices& Services() {
    static MpHostServices services{DefaultShowMessage, DefaultProfileString};
    return services;
}

} // namespace

MpHostServices MpSetHostServices(const MpHostServices& services) {
    MpHostServices old = Services();
    // Nulls are replaced before storing, so the calls below need no check. The old pair was copied
    // first, and passing it back restores the former services.
    Services().showMessage = services.showMessage ? services.showMessage : DefaultShowMessage;
    Services().profileString = services.profileString ? services.profileString : DefaultProfileString;
    return old;
}

void MpBeep() {
    MessageBeep(kIconExclamation);
}

void MpShowMessage(const CString& text) {
    Services().showMessage(text);
}

CString MpProfileString(LPCWSTR section, LPCWSTR entry) {
    return Services().profileString(section, entry);
}
