// The WLAN connection page (record types 492, 564, 571 and 616): the link
// to the access point and the tester's WLAN device.
#pragma once

#include "../mediagridpage.h"

#pragma GCC visibility push(default)

class CWlanConnection : public CMediaGridPage {
public:
    explicit CWlanConnection(CWnd* pParent);
};

#pragma GCC visibility pop
