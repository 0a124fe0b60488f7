// CDownload: the download test page (types 46, 66, 137, 163, 259, 323, 326,
// 370, 389, 393), also an older protocol's page of its download block.
#pragma once

#include "iptestpage.h"

#pragma GCC visibility push(default)

class CDownload : public CIpTwoGridPage {
public:
    explicit CDownload(CWnd* pParent = nullptr);

    // The factory's CSV function of the exported types.
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);
    // The lines of a download configuration block (285 bytes, also the rate
    // graph's configuration); the bounded form writes nothing when the view
    // does not hold the whole block.
    static BOOL ExportDownloadConfig(IpBytes config, HANDLE file);
    static void ExportDownloadConfig(const BYTE* config, HANDLE file);
};

#pragma GCC visibility pop
