// CEthLoop: the Ethernet loop test page (configuration and result grids),
// for container records only.
#pragma once

#include "iptestpage.h"

#pragma GCC visibility push(default)

class CEthLoop : public CIpTwoGridPage {
public:
    explicit CEthLoop(CWnd* pParent = nullptr);
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);
};

#pragma GCC visibility pop
