// Texts of the factory's tab titles, the group tabs and the CSV header.
#pragma once

#include "afx.h"

#pragma GCC visibility push(default)

enum : UINT {
    IDS_MP_CSV_SERIAL = 939,
    IDS_MP_CSV_FIRMWARE = 940,
    IDS_MP_CSV_DATE = 941,
    IDS_MP_CSV_TIME = 942,
    IDS_MP_CSV_CUSTOMER = 943,
    IDS_MP_CSV_INSTALLER = 944,
};

// A title of the factory table or group table, or a CSV header text; empty
// for an id the table does not hold.
CString MpLoadTitle(UINT id);

#pragma GCC visibility pop
