/*
 * Strokes each colour key from its start to its end with a pen of its own.
 */
#include "mpcolourkeys.h"

#include <algorithm>

void MpPaintColourKeys(CDC& dc, const std::vector<MpColourKey>& keys) {
    for (const MpColourKey& key : keys) {
        const LOGBRUSH brush{BS_SOLID, key.colour, 0};
        CPen pen;
        pen.CreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, std::max(1, key.width), &brush);
        CPen* old = dc.SelectObject(&pen);
        dc.MoveTo(key.from);
        dc.LineTo(key.to);
        // Deselects the pen before its destructor deletes it.
        dc.SelectObject(old);
    }
}
