// CErrors: the texts of the result and error codes that the tester reports
// inside result records (test results, tool exit statuses, DHCP and server
// states, HTTP status codes, call hang-up causes). Every code yields a text.
#pragma once

#include "afx.h"

#pragma GCC visibility push(default)

class CErrors {
public:
    CErrors();
    virtual ~CErrors();

    CString GetIpTestErrorText(BYTE code);
    CString GetDhcpStatusText(BYTE code);
    CString GetStartStopStatusText(BYTE code);
    CString GetHttpStatusText(WORD code);
    CString GetDownloadErrorText(BYTE code);
    CString GetServerStatusText(BYTE code);
    CString GetPingErrorText(BYTE code);
    CString GetPppExitText(BYTE code);
    CString GetProtocolStatusText(BYTE code);
    CString GetTestConfigErrorText(BYTE code);
    CString GetConfigCheckText(BYTE code);
    CString GetTracerouteErrorText(BYTE code);
    CString GetResultErrorText(BYTE code);
    CString GetHangupCauseText(BYTE code);
};

// The text of an enumerated value outside its table.
#define MP_UNKNOWN_VALUE_TEXT u"!!! Unknown value !!!"

#pragma GCC visibility pop
