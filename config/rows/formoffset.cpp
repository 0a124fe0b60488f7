/*
 * Picks the first field's offset; a block too short gives 4.
 */
#include "formoffset.h"

int HcfgFormOffset(HcfgBytes block) {
    return block.Has(2, 2) && HcfgGetField(block, 2, 2) == kHcfgAccessProfileContainer ? 7 : 4;
}
