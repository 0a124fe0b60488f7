// The framework's own texts in the library's string table, by id.
#pragma once

#include "afx.h"

#pragma GCC visibility push(default)

enum : UINT {
    IDS_MP_NOT_RECEIVED = 526,
    IDS_MP_NOT_AVAILABLE = 527,
    IDS_MP_NOT_USED = 528,
    IDS_MP_OVERFLOW = 529,
    IDS_MP_NO_VALUE = 807,
    IDS_MP_PREFIX_NONE = 5991,
    IDS_MP_PREFIX_KILO = 5992,
    IDS_MP_PREFIX_MEGA = 5993,
    IDS_MP_PREFIX_TERA = 5994,
    IDS_MP_PREFIX_PETA = 5995,
    IDS_MP_PREFIX_EXA = 5996,
    IDS_MP_PREFIX_ZETTA = 5997,
    IDS_MP_PREFIX_GIGA = 5998,
    IDS_MP_OPT_BELOW_50 = 7694,
    IDS_MP_OPT_BELOW_60 = 7695,
    IDS_MP_OPT_BELOW_40 = 7810,
    IDS_MP_OPT_ABOVE_5 = 7811,
    IDS_MP_OPT_ABOVE_6 = 7812,
    IDS_MP_OPT_ABOVE_10 = 7813,
    IDS_MP_OPT_BELOW_30 = 7835,
    IDS_MP_OPT_BELOW_35 = 7895,
    // A protocol file that was not opened: "%s" is its path.
    IDS_MP_FILE_EMPTY = 7960,
    IDS_MP_FILE_NOT_A_PROTOCOL = 7961,
    IDS_MP_FILE_CUT = 7962,
    IDS_MP_FILE_BAD_LAYOUT = 7963,
    IDS_MP_FILE_RECORD_PAST_END = 7964, // then "%d": the record's number
};

// String id of this library's table (empty when it has none).
CString MpLoadString(UINT id);

#pragma GCC visibility pop
