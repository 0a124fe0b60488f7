// CPesq: the speech-quality test page (types 103 and 158), one grid.
#pragma once

#include "iptestpage.h"

#pragma GCC visibility push(default)

class CPesq : public CIpOneGridPage {
public:
    explicit CPesq(CWnd* pParent = nullptr);
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);
};

#pragma GCC visibility pop
