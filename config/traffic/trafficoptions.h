// The drop-down lists the RFC 2544 and traffic generator pages share.
#pragma once

#include "gridrows.h"

inline constexpr HcfgOption kTrafficOffOn[] = {{u"Off", 0}, {u"On", 1}};
inline constexpr HcfgOption kTrafficNoYes[] = {{u"No", 0}, {u"Yes", 1}};
inline constexpr HcfgOption kTrafficOwnIpMode[] = {{u"Static IP", 0}, {u"DHCP client", 1}};
inline constexpr HcfgOption kTrafficMacCheck[] = {
    {u"No check", 0}, {u"In source", 1}, {u"In destination", 2}, {u"In source or destination", 3}};
