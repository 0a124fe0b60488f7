// The VoIP QoS configuration page (record type 312): the marking the tester
// was set to apply to its RTP and SIP packets.
#pragma once

#include "../mediagridpage.h"

#pragma GCC visibility push(default)

class CVoipQoS : public CMediaGridPage {
public:
    explicit CVoipQoS(CWnd* pParent);
};

#pragma GCC visibility pop
