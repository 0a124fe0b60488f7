// What the protocol objects need from the program around them: the warning
// beep, a message box, and the program's profile. The result viewer's entry
// installs the program's own message box and profile reader; until then a
// message goes to the debug output and profile values read as empty.
#pragma once

#include "afx.h"

#pragma GCC visibility push(default)

struct MpHostServices {
    // Shows text in a message box with the exclamation icon.
    void (*showMessage)(const CString& text);
    // The program's profile value (section, entry), or empty.
    CString (*profileString)(LPCWSTR section, LPCWSTR entry);
};

// Replaces the services; null members fall back to the defaults. Returns the
// services in use before.
MpHostServices MpSetHostServices(const MpHostServices& services);

// The exclamation beep (MessageBeep with MB_ICONEXCLAMATION).
void MpBeep();
void MpShowMessage(const CString& text);
CString MpProfileString(LPCWSTR section, LPCWSTR entry);

#pragma GCC visibility pop
