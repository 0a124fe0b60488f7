// The IPTV QoS pages: the configured marking (record type 451) and the
// marking received and sent for the IGMP and UDP packets (type 452).
#pragma once

#include "../mediagridpage.h"

#pragma GCC visibility push(default)

class CIPTV_QosConfig : public CMediaGridPage {
public:
    explicit CIPTV_QosConfig(CWnd* pParent);
};

class CIPTV_QosResult : public CMediaGridPage {
public:
    explicit CIPTV_QosResult(CWnd* pParent);
};

#pragma GCC visibility pop
