// The grid of the per-tone pages: the tones in column pairs (tone number,
// value), n / pairs tones to a pair; and the mapping between a tone, its
// grid cell and a click on the graph.
#pragma once

#include "../isdn/isdncommon.h"

#include <functional>

class CADSLGraphic;

#pragma GCC visibility push(default)

// One fixed heading row ("Tone" and the value head alternating), then
// tones / pairs rows; every column centred. value(i) gives the text of
// tone index i (from 0).
IsdnGrid AdslToneGrid(int tones, int pairs, const char16_t* valueHead,
                      const std::function<CString(size_t index)>& value);

struct AdslToneCell {
    int row, column;
};
// The value cell of a tone (1 to tones).
AdslToneCell AdslToneValueCell(int tone, int tones, int pairs);
// The tone of a grid cell; the heading row counts as row 1.
int AdslToneOfCell(int row, int column, int tones, int pairs);
// The tone (1 to tones) under x, in the graph's own client coordinates, of
// a graph laid out with plotLeft and xStep whose bars are barWidth pixels
// wide: the tone of the bar under x, or nearest to it, 0 for none (a graph
// without a step, a click beside the bars).
int AdslToneAtX(int x, int plotLeft, float xStep, int barWidth, int tones);
// The same for a click at page x on the graph window `graph` of `page`.
int AdslToneUnderClick(CWnd& page, CADSLGraphic& graph, int x, int tones);

#pragma GCC visibility pop
