/*
 * Defines nine per-tone pages by data alone: each has a ToneGraphFrame naming its template,
 * controls and decoder, and a macro that builds the class around it. The shared base classes then
 * do the decoding, drawing and cursor work. The registrations further down tie each class to its
 * creator, filter and CSV export, and make the VDSL pages available by name. A new page needs a
 * matching entry in each step it takes part in.
 */
#include "tonepages.h"

#include "linequalresource.h"
#include "pages/mpcursorsteps.h"

namespace {

// template, overview, zoom, value readout,
// x unit label, decoder.
const ToneGraphFrame kLqBits{IDD_TONE_BITS, IDC_TONE_OVERVIEW,         IDC_TONE_ZOOM, IDC_TONE_BITS,
                             false,         DecodeAs<TonePage::LqBits>};
// The frames leave out legends and numbering, so the defaults apply: tones count from 0, and the
// template must contain the upstream and downstream labels that DoDataExchange binds.
const ToneGraphFrame kLqSnr{IDD_TONE_SNR, IDC_TONE_OVERVIEW,        IDC_TONE_ZOOM, IDC_TONE_VALUE,
                            false,        DecodeAs<TonePage::LqSnr>};
// True here lets the record replace the "kHz:" text of the x label; with false the label control
// is never written.
const ToneGraphFrame kLqQln{IDD_TONE_QLN, IDC_TONE_OVERVIEW,        IDC_TONE_ZOOM, IDC_TONE_QLN,
                            true,         DecodeAs<TonePage::LqQln>};
// This template has its own placeholder ids, so the overview and zoom ids must change together
// with it.
const ToneGraphFrame kLqHlog{IDD_LQ_HLOG, IDC_LQ_HLOG_OVERVIEW,      IDC_LQ_HLOG_ZOOM, IDC_TONE_VALUE,
                             true,        DecodeAs<TonePage::LqHlog>};
const ToneGraphFrame kLqLcl{IDD_LQ_LCL, IDC_LQ_LCL_OVERVIEW,      IDC_LQ_LCL_ZOOM, IDC_TONE_VALUE,
                            false,      DecodeAs<TonePage::LqLcl>};
const ToneGraphFrame kVdslBits{IDD_TONE_BITS, IDC_TONE_OVERVIEW,           IDC_TONE_ZOOM, IDC_TONE_BITS,
                               false,         DecodeAs<TonePage::VdslBits>};
const ToneGraphFrame kVdslSnr{IDD_TONE_SNR, IDC_TONE_OVERVIEW,          IDC_TONE_ZOOM, IDC_TONE_VALUE,
                              false,        DecodeAs<TonePage::VdslSnr>};
// Shares the template of kLqQln but leaves the x label as the template has it.
const ToneGraphFrame kVdslQln{IDD_TONE_QLN, IDC_TONE_OVERVIEW,          IDC_TONE_ZOOM, IDC_TONE_QLN,
                              false,        DecodeAs<TonePage::VdslQln>};
const ToneGraphFrame kVdslHlog{IDD_TONE_HLOG, IDC_TONE_OVERVIEW,           IDC_TONE_ZOOM, IDC_TONE_HLOG,
                               false,         DecodeAs<TonePage::VdslHlog>};

} // namespace

// The base named here must be the one in the class declaration. The TonePage in the frame's
// decoder must also equal the one given there for ExportCsv, or the graph and the CSV would treat
// the record as different kinds.
QX_TONE_PAGE_IMPL(CLQMasterBpT, CToneBarPage, kLqBits)
QX_TONE_PAGE_IMPL(CLQMasterSNR, CToneBarPage, kLqSnr)
QX_TONE_PAGE_IMPL(CLQMasterQLN, CToneLinePage, kLqQln)
QX_TONE_PAGE_IMPL(CLQMasterSATN, CToneLinePage, kLqHlog)
QX_TONE_PAGE_IMPL(CLQLclAtn, CToneLinePage, kLqLcl)
QX_TONE_PAGE_IMPL(CVdslGraph, CToneBarPage, kVdslBits)
QX_TONE_PAGE_IMPL(CVdslSnrGraph, CToneBarPage, kVdslSnr)
QX_TONE_PAGE_IMPL(CVdslQlnGraph, CToneLinePage, kVdslQln)
QX_TONE_PAGE_IMPL(CVdslHlogGraph, CToneLinePage, kVdslHlog)

MP_BYTE_ORDER(101, SwapRecord101);

// ExportCsv is a static member of each class, so the export can be called without creating a page.
MP_PAGE_CLASS(CLQMasterBpT, MpCreatePage<CLQMasterBpT>, MpPlainFilter, CLQMasterBpT::ExportCsv);
MP_PAGE_CLASS(CLQMasterSNR, MpCreatePage<CLQMasterSNR>, MpPlainFilter, CLQMasterSNR::ExportCsv);
MP_PAGE_CLASS(CLQMasterQLN, MpCreatePage<CLQMasterQLN>, MpPlainFilter, CLQMasterQLN::ExportCsv);
MP_PAGE_CLASS(CLQMasterSATN, MpCreatePage<CLQMasterSATN>, MpPlainFilter, CLQMasterSATN::ExportCsv);
MP_PAGE_CLASS(CLQLclAtn, MpCreatePage<CLQLclAtn>, MpPlainFilter, CLQLclAtn::ExportCsv);
MP_PAGE_CLASS(CVdslGraph, MpCreatePage<CVdslGraph>, MpPlainFilter, CVdslGraph::ExportCsv);
MP_PAGE_CLASS(CVdslSnrGraph, MpCreatePage<CVdslSnrGraph>, MpPlainFilter, CVdslSnrGraph::ExportCsv);
MP_PAGE_CLASS(CVdslQlnGraph, MpCreatePage<CVdslQlnGraph>, MpPlainFilter, CVdslQlnGraph::ExportCsv);
MP_PAGE_CLASS(CVdslHlogGraph, MpCreatePage<CVdslHlogGraph>, MpPlainFilter, CVdslHlogGraph::ExportCsv);

// The line-pair container makes the pages of its pair types by name.
MP_NAMED_CREATOR("CVdslGraph", MpCreatePage<CVdslGraph>);
// The lookup key is the quoted text, which the compiler doesn't check against the class: renaming
// a class means changing both.
MP_NAMED_CREATOR("CVdslSnrGraph", MpCreatePage<CVdslSnrGraph>);
MP_NAMED_CREATOR("CVdslQlnGraph", MpCreatePage<CVdslQlnGraph>);
MP_NAMED_CREATOR("CVdslHlogGraph", MpCreatePage<CVdslHlogGraph>);

// One function serves bar and line pages alike, as it casts to their common base CToneGraphPage.
MP_PAGE_CURSOR_STEP(CLQMasterBpT, StepToneGraphCursor);
MP_PAGE_CURSOR_STEP(CLQMasterSNR, StepToneGraphCursor);
MP_PAGE_CURSOR_STEP(CLQMasterQLN, StepToneGraphCursor);
MP_PAGE_CURSOR_STEP(CLQMasterSATN, StepToneGraphCursor);
MP_PAGE_CURSOR_STEP(CVdslGraph, StepToneGraphCursor);
MP_PAGE_CURSOR_STEP(CVdslSnrGraph, StepToneGraphCursor);
MP_PAGE_CURSOR_STEP(CVdslQlnGraph, StepToneGraphCursor);
MP_PAGE_CURSOR_STEP(CVdslHlogGraph, StepToneGraphCursor);
