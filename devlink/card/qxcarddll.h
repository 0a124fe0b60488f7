// The application object of QXCardWDM: the card property the host sets,
// the one CTraceWrapper while the link is initialised, and the bitmap last
// handed out.
#pragma once

#include "tracewrapper.h"

#define QXCARD_APP_NAME u"QXCARDWDM.Dll(VxD with WDM behavior)"

class CQxCardDLL {
public:
    CQxCardDLL();
    ~CQxCardDLL();
    CQxCardDLL(const CQxCardDLL&) = delete;
    CQxCardDLL& operator=(const CQxCardDLL&) = delete;

    // The property value: count of the bytes that follow it, interface
    // version, mode (bit 1: lines numbered across boards).
    DWORD m_dwPropCount;
    DWORD m_dwPropVersion;
    DWORD m_dwPropMode;

    CTraceWrapper* m_pWrapper;
    HBITMAP m_hBitmap;
};

extern CQxCardDLL theApp;
