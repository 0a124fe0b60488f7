// The "Call" page of the VoIP call group (types 79, 109, 127, 359, 388,
// 454): the call's configuration grid and its result grid.
#pragma once

#include "../mediagridpage.h"

#pragma GCC visibility push(default)

class CVoipCallData : public CMediaGridPage {
public:
    // Creates no window.
    explicit CVoipCallData(CWnd* pParent);

protected:
    CMpRecordReader PageRecord() const override;
};

#pragma GCC visibility pop
