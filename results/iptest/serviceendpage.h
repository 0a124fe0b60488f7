// CServiceEnd: the state of a service at its end, with the bridge or router
// settings it ran under (one grid).
#pragma once

#include "iptestpage.h"

#pragma GCC visibility push(default)

class CServiceEnd : public CIpOneGridPage {
public:
    explicit CServiceEnd(CWnd* pParent = nullptr);
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);
};

#pragma GCC visibility pop
