// Feature flags: what the tester of a configuration offers. CConfigArray
// derives one byte per feature number (1 offered, 0 not) from the tester's
// device information: a preset by tester type, then the tester's option bits,
// then the display languages of its country. The tree keeps the array for
// the configuration it builds and every page reads it.
#pragma once

#include "afx.h"

struct HXCFG_DEVICE_INFO;

enum : int { CONFIG_FEATURE_COUNT = 117 };

struct CONFIG_FEATURE_FLAGS {
    BYTE abFlag[CONFIG_FEATURE_COUNT];

    BYTE& operator[](int feature) { return abFlag[feature]; }
    BYTE operator[](int feature) const { return abFlag[feature]; }
};
static_assert(sizeof(CONFIG_FEATURE_FLAGS) == CONFIG_FEATURE_COUNT);

class CConfigArray {
public:
    CConfigArray() = default;
    virtual ~CConfigArray();

    // Computes the flags from a decoded device information. 1 when the
    // information was fully evaluated and its country has display languages;
    // 0 otherwise. When there is no layout (structure version above 3), no
    // preset for the type code, or firmware older than the preset needs, the
    // array is left untouched.
    int Build(CONFIG_FEATURE_FLAGS& flags, const HXCFG_DEVICE_INFO* info);
    // The same from the raw bytes of a data item (0, array untouched, when
    // they are not a device information).
    int Build(CONFIG_FEATURE_FLAGS& flags, const BYTE* bytes, int length);

    // The option bytes of structure versions 2 and 3 (only bytes 0 to 4 are
    // read; bytes at or beyond count read as 0).
    void ApplyOptionBits(CONFIG_FEATURE_FLAGS& flags, const BYTE* options, int count, UINT typeCode,
                         UINT fwMajor, UINT fwMinor);
};
