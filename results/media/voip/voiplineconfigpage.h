// The VoIP line configuration page (24 record types): general, telephone,
// codec and SIP grids of the line profile a VoIP test ran with.
#pragma once

#include "../mediagridpage.h"

#pragma GCC visibility push(default)

class CVoipLineConfig : public CMediaGridPage {
public:
    explicit CVoipLineConfig(CWnd* pParent);

protected:
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
