// The "Line" page of the VoIP call group (types 78, 98, 108, 136): the
// line's result and registration rows, the SIP message log and its
// attention line.
#pragma once

#include "../mediagridpage.h"

#pragma GCC visibility push(default)

class CVoipLineResult : public CMediaGridPage {
public:
    // Zeroes the log reference of the class.
    explicit CVoipLineResult(CWnd* pParent);

    CString m_strAttention;

protected:
    BOOL OnInitDialog() override;
    CMpRecordReader PageRecord() const override;
};

#pragma GCC visibility pop
