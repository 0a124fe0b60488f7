/*
 * Turns colour indexes into colours, pens and brushes for the xDSL graph and its legend; the table
 * order gives each index its meaning, and an index past its end reads as grey.
 */
#include "xdsl_colours.h"

#include "graph_dc.h"
#include "graph_palette.h"

COLORREF XdslColour(UINT index) {
    static constexpr COLORREF kColours[kXdslColourCount] = {graph_palette::kGreen, graph_palette::kLightBlue,
                                                            graph_palette::kRed,   graph_palette::kYellow,
                                                            graph_palette::kGrey,  graph_palette::kOrange};
    return index < kXdslColourCount ? kColours[index] : graph_palette::kGrey;
}

XdslColourObjects::XdslColourObjects(int penWidth) {
    for (UINT i = 0; i < kXdslColourCount; ++i) {
        MakeSolidPen(pens[i], XdslColour(i), penWidth);
        brushes[i].CreateSolidBrush(XdslColour(i));
    }
    MakeSolidPen(black, graph_palette::kBlack, penWidth);
}

// The pen and brush stay selected, so the caller restores the context before this struct is
// destroyed.
void XdslColourObjects::Select(CDC* dc, UINT index) {
    if (index >= kXdslColourCount) return;
    dc->SelectObject(&pens[index]);
    dc->SelectObject(&brushes[index]);
}
