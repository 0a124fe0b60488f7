// The VoIP call generator page (record types 456 and 501): the call
// configuration above, the connected calls and test errors below.
#pragma once

#include "../mediagridpage.h"

#pragma GCC visibility push(default)

class CVoIPMultiCall : public CMediaGridPage {
public:
    explicit CVoIPMultiCall(CWnd* pParent);
};

#pragma GCC visibility pop
