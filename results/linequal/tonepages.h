// The per-tone graph pages of line qualification (bits, SNR, QLN, HLOG and
// line symmetry per tone) and of VDSL (bits, SNR, QLN, HLOG per tone,
// including the line-pair types). Each is the two-graph frame with its
// template and record table; ExportCsv adds its records' tone-table columns.
#pragma once

#include "tonegraphpage.h"
#include "tonetable.h"

#pragma GCC visibility push(default)

// The frame's decoder for the records of a page.
template <TonePage P> ToneGraphData DecodeAs(const CMpRecordReader& record, WORD storedType) {
    return DecodeToneRecord(P, record, storedType);
}

#define QX_TONE_PAGE_CLASS(name, base, page)                                                                 \
    class name : public base {                                                                               \
        DECLARE_DYNCREATE(name)                                                                              \
                                                                                                             \
    public:                                                                                                  \
        explicit name(CWnd* parent = nullptr);                                                               \
        static constexpr MpCsvExportFn ExportCsv = &ExportToneCsv<page>;                                     \
    }

QX_TONE_PAGE_CLASS(CLQMasterBpT, CToneBarPage, TonePage::LqBits);
QX_TONE_PAGE_CLASS(CLQMasterSNR, CToneBarPage, TonePage::LqSnr);
QX_TONE_PAGE_CLASS(CLQMasterQLN, CToneLinePage, TonePage::LqQln);
QX_TONE_PAGE_CLASS(CLQMasterSATN, CToneLinePage, TonePage::LqHlog);
QX_TONE_PAGE_CLASS(CLQLclAtn, CToneLinePage, TonePage::LqLcl);
QX_TONE_PAGE_CLASS(CVdslGraph, CToneBarPage, TonePage::VdslBits);
QX_TONE_PAGE_CLASS(CVdslSnrGraph, CToneBarPage, TonePage::VdslSnr);
QX_TONE_PAGE_CLASS(CVdslQlnGraph, CToneLinePage, TonePage::VdslQln);
QX_TONE_PAGE_CLASS(CVdslHlogGraph, CToneLinePage, TonePage::VdslHlog);

// The page's constructor and dynamic creation, in its source file.
#define QX_TONE_PAGE_IMPL(name, base, frame)                                                                 \
    IMPLEMENT_DYNCREATE(name, base)                                                                          \
    name::name(CWnd* parent) : base(frame, parent) {}

#pragma GCC visibility pop
