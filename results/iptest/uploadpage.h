// CUpload: the upload test page (types 59, 141, 263, 327, 371, 390, 400),
// also an older protocol's page of its upload block.
#pragma once

#include "iptestpage.h"

#pragma GCC visibility push(default)

class CUpload : public CIpTwoGridPage {
public:
    explicit CUpload(CWnd* pParent = nullptr);

    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);
};

#pragma GCC visibility pop
