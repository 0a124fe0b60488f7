// The fixed data of the factory table's rows (mptyperows.cpp).
#pragma once

#include <cstddef>

struct MpTypeRow {
    unsigned type;
    unsigned title;
    unsigned group;
    bool exportsCsv;
    const char* pageClass;
};

constexpr size_t MP_TYPE_ROW_COUNT = 565;
extern const MpTypeRow g_aMpTypeRows[MP_TYPE_ROW_COUNT];
