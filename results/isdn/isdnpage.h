// What the ISDN page classes share beside their decoders: the factory's CSV
// function around a decoder's exporter, and the body of the page's record.
#pragma once

#include "hmp5.h"
#include "isdnbytes.h"
#include "mdlgview.h"
#include "mptypes.h"

// An exporter that writes one record to a file, by the container version.
typedef BOOL (*IsdnCsvWriter)(HANDLE file, const tagMpRecord* record, BYTE version);

// The factory's CSV function of an exporter (the container only gives the
// version; version 5 when there is none).
template <IsdnCsvWriter Writer>
BOOL IsdnCsvExport(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int*) {
    return Writer(target.file, record, container ? container->GetVersion() : 5);
}

// The body of the page's record in container mode; empty without a
// container.
inline IsdnBytes IsdnPageRecordBody(const CMDlgView& page) {
    return page.m_pContainer ? IsdnRecordBody(page.m_pRecord, page.m_pContainer->GetVersion()) : IsdnBytes{};
}
