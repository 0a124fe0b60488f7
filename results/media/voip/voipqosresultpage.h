// The VoIP QoS result page (record type 379): sent and received VLAN
// priorities, DSCP and ToS of the RTP and SIP streams, mismatches marked.
#pragma once

#include "../mediagridpage.h"

#pragma GCC visibility push(default)

class CVoIPQoSRes : public CMediaGridPage {
public:
    explicit CVoIPQoSRes(CWnd* pParent);
};

#pragma GCC visibility pop
