// The SIP registration result blocks (versions 0 to 3) and the outbound
// proxy list as rows, shared by the VoIP line result page and the VoIP
// registration result page; the registration result records (types 268,
// 330, 463, 484) as the registration page shows and writes them.
#pragma once

#include "../../iptest/iptestcommon.h"
#include "afx.h"
#include "mprecord.h"

#pragma GCC visibility push(default)

constexpr size_t kSipProxyListSize = 151;

CString GetSipRegisterStateText(BYTE code);
CString GetSipStatusCodeText(BYTE code);

// The rows of a registration block at offset: version 0 every field,
// versions 1 to 3 those whose flag bit is set. The DNS lookup of versions 2
// and 3 stands in a grid only when its "done" byte is set, always in CSV.
// Fields the view does not wholly hold have no row.
void AddSipRegistrationItems(IpItems& items, IpBytes bytes, size_t offset, int version);
// The proxies in use (at most the five the list has room for).
void AddSipProxyItems(IpItems& items, IpBytes bytes, size_t offset);

// A registration result record (its type word as stored and its body):
// the service state rows (no name row), the result rows, and whether the
// log is to be shown (content flag bit 1). The result rows of a record of
// another type are empty.
struct VoipRegistrationResult {
    IpItems service, result;
    bool log = false;
};
VoipRegistrationResult DecodeVoipRegistration(WORD wholeType, IpBytes body, IpOut out);

#pragma GCC visibility pop
