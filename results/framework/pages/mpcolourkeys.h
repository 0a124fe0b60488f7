// Painting of the colour keys a page reports (CMDlgView::GetColourKeys) as
// printing prints them.
#pragma once

#include "mdlgview.h"

#pragma GCC visibility push(default)

// Paints the keys as lines with flat ends, so a key as thick as it is long
// shows as a box, as on paper.
void MpPaintColourKeys(CDC& dc, const std::vector<MpColourKey>& keys);

#pragma GCC visibility pop
