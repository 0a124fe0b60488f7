/*
 * Turns five constant frames into five tone graph pages without a hand-written method: a frame
 * holds the template id, the control ids and the record decoder, and QX_TONE_PAGE_IMPL ties it to
 * a class built on the bar or the line page. The registrations that follow attach the CSV export,
 * the creator and the cursor step to the same classes, the first two under a class name string.
 */
#include "gfasttonepages.h"

#include "../linequal/linequalresource.h"
#include "pages/mpcursorsteps.h"

namespace {

// template, overview, zoom, value readout, x unit label, decoder.
const ToneGraphFrame kGfastBits{
    IDD_TONE_BITS, IDC_TONE_OVERVIEW, IDC_TONE_ZOOM, IDC_TONE_BITS, false, DecodeAs<TonePage::GfastBits>};
const ToneGraphFrame kGfastSnr{IDD_TONE_SNR, IDC_TONE_OVERVIEW,           IDC_TONE_ZOOM, IDC_TONE_VALUE,
                               false,        DecodeAs<TonePage::GfastSnr>};
// The initialisers are positional, so the overview, zoom and readout ids must keep this order; as
// plain ids they could be swapped without a compile error.
const ToneGraphFrame kGfastQln{IDD_TONE_QLN, IDC_TONE_OVERVIEW,           IDC_TONE_ZOOM, IDC_TONE_QLN,
                               false,        DecodeAs<TonePage::GfastQln>};
const ToneGraphFrame kGfastHlog{
    IDD_TONE_HLOG, IDC_TONE_OVERVIEW, IDC_TONE_ZOOM, IDC_TONE_HLOG, false, DecodeAs<TonePage::GfastHlog>};
const ToneGraphFrame kVdslNoise{
    IDD_TONE_NOISE, IDC_TONE_OVERVIEW, IDC_TONE_ZOOM, IDC_TONE_VALUE, false, DecodeAs<TonePage::VdslNoise>};

} // namespace

QX_TONE_PAGE_IMPL(CGfastBptGraph, CToneBarPage, kGfastBits)
QX_TONE_PAGE_IMPL(CGfastSnrGraph, CToneBarPage, kGfastSnr)
QX_TONE_PAGE_IMPL(CGfastQlnGraph, CToneLinePage, kGfastQln)
QX_TONE_PAGE_IMPL(CGfastHlogGraph, CToneLinePage, kGfastHlog)
QX_TONE_PAGE_IMPL(CVdslNoiseGraph, CToneLinePage, kVdslNoise)

// No rows of their own: the line pair container finds their tone-table
// columns by class name.
MP_NAMED_CSV("CGfastBptGraph", CGfastBptGraph::ExportCsv);
MP_NAMED_CSV("CGfastSnrGraph", CGfastSnrGraph::ExportCsv);
MP_NAMED_CSV("CGfastQlnGraph", CGfastQlnGraph::ExportCsv);
MP_NAMED_CSV("CGfastHlogGraph", CGfastHlogGraph::ExportCsv);
MP_NAMED_CSV("CVdslNoiseGraph", CVdslNoiseGraph::ExportCsv);

// The line pair container and the print job make them by name.
MP_NAMED_CREATOR("CGfastBptGraph", MpCreatePage<CGfastBptGraph>);
// The string has to be spelled as in the CSV registration, since pages are found by this text and
// the compiler does not compare it with the class.
MP_NAMED_CREATOR("CGfastSnrGraph", MpCreatePage<CGfastSnrGraph>);
MP_NAMED_CREATOR("CGfastQlnGraph", MpCreatePage<CGfastQlnGraph>);
MP_NAMED_CREATOR("CGfastHlogGraph", MpCreatePage<CGfastHlogGraph>);
MP_NAMED_CREATOR("CVdslNoiseGraph", MpCreatePage<CVdslNoiseGraph>);

MP_PAGE_CURSOR_STEP(CGfastBptGraph, StepToneGraphCursor);
MP_PAGE_CURSOR_STEP(CGfastSnrGraph, StepToneGraphCursor);
MP_PAGE_CURSOR_STEP(CGfastQlnGraph, StepToneGraphCursor);
MP_PAGE_CURSOR_STEP(CGfastHlogGraph, StepToneGraphCursor);
MP_PAGE_CURSOR_STEP(CVdslNoiseGraph, StepToneGraphCursor);
