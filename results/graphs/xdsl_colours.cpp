#include "xdsl_colours.h"

#include "graph_dc.h"
#include "graph_palette.h"

namespace gp = graph_palette;

COLORREF XdslColour(UINT index) {
    static constexpr COLORREF kColours[kXdslColourCount] = {gp::kGreen,  gp::kLightBlue, gp::kRed,
                                                            gp::kYellow, gp::kGrey,      gp::kOrange};
    return index < kXdslColourCount ? kColours[index] : gp::kGrey;
}

XdslColourObjects::XdslColourObjects(int penWidth) {
    for (UINT i = 0; i < kXdslColourCount; ++i) {
        MakeSolidPen(pens[i], XdslColour(i), penWidth);
        brushes[i].CreateSolidBrush(XdslColour(i));
    }
    MakeSolidPen(black, gp::kBlack, penWidth);
}

void XdslColourObjects::Select(CDC* dc, UINT index) {
    if (index >= kXdslColourCount) return;
    dc->SelectObject(&pens[index]);
    dc->SelectObject(&brushes[index]);
}
