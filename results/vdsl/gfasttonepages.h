// The G.fast per-tone pages (bits, SNR, QLN and HLOG per tone, either
// direction) and the VDSL noise page: the two-graph frame with their
// templates and record layouts. The line pair container makes them by class
// name and exports their tone-table columns through ExportCsv.
#pragma once

#include "../linequal/tonepages.h"

#pragma GCC visibility push(default)

QX_TONE_PAGE_CLASS(CGfastBptGraph, CToneBarPage, TonePage::GfastBits);
QX_TONE_PAGE_CLASS(CGfastSnrGraph, CToneBarPage, TonePage::GfastSnr);
QX_TONE_PAGE_CLASS(CGfastQlnGraph, CToneLinePage, TonePage::GfastQln);
QX_TONE_PAGE_CLASS(CGfastHlogGraph, CToneLinePage, TonePage::GfastHlog);
QX_TONE_PAGE_CLASS(CVdslNoiseGraph, CToneLinePage, TonePage::VdslNoise);

#pragma GCC visibility pop
