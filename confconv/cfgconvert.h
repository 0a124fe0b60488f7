// The configuration converter: whether a configuration image fits a tester,
// and the conversion of an image into the tester's own configuration.
#pragma once

#include "hcfgconvapi.h"

namespace hcfgconv {

// HCFG_CONV_NOT_NEEDED when the image's device information names the
// tester's type and firmware, HCFG_CONV_TO_OLDER_FIRMWARE when the tester of
// that type runs an older firmware, HCFG_CONV_NEEDED otherwise (another type,
// a newer tester firmware, a side without a readable device information).
int IsConvertNeeded(const BYTE* image, const BYTE* deviceInfo);

// Takes the source's blocks over into the target in place: a target block
// whose counterpart (same id, instance, length and, for a container, sub-block
// id; repeated keys pair in order) is in the source gets the source's bytes
// behind the 4-byte head; every other target block keeps its values and is
// reported with its first eight bytes, in target order, up to the report's
// room; the rest of the report is zeroed. 0 (target untouched) when either
// image has no body or no intact record list, else 1.
int ConvertCfg(const BYTE* source, BYTE* target, BYTE* report);

} // namespace hcfgconv
