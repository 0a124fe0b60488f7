// Where the configuration pages ("Config", "Assigned Conf.") find their
// record: the older protocol's first block of the types given, else the
// page's record, read through the container version for the newer types and
// at record byte 4 for the older ones (their data starts where newer records
// keep the line number).
#pragma once

#include "../iptest/iptestcommon.h"

#include <initializer_list>

#pragma GCC visibility push(default)

class CMDlgView;

// False when there is nothing to show.
bool AdslSettingsSource(const CMDlgView& page, std::initializer_list<WORD> oldTypes,
                        std::initializer_list<WORD> versionedTypes, IpBytes& body, WORD& wholeType);

#pragma GCC visibility pop
