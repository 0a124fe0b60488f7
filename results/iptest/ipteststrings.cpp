// Texts of the IP test result pages in the library's string table. Ids the
// framework registers ("Parameter", "Value", "Test Error:", the unknown
// value, the tab titles) are its own.
#include "win/resources.h"

namespace {
const qx::StringTableEntry kIpTestStrings[] = {
    // Exit statuses.
    {59562, u"PPPd Exit Status:"},
    {59563, u"Init-Script Exit Status:"},
    {59598, u"Download Exit Status:"},
    {59625, u"Download Error Number:"},
    {59624, u"Router-Script Exit Status:"},
    // Transfer configuration.
    {59576, u"Source:"},
    {59577, u"Number of downloads:"},
    {59578, u"Service:"},
    {59581, u"HTTP"},
    {59582, u"FTP"},
    {6319, u"DOREV"},
    {6465, u"Endless"},
    {59903, u"Source"},
    {59904, u"File name"},
    {59905, u"Probes"},
    {59906, u"User name"},
    {59907, u"Password"},
    {59908, u"Profile name"},
    {735, u"Number of parallel downloads:"},
    {59845, u"Destination:"},
    {59846, u"File name:"},
    {59848, u"Probes:"},
    {59849, u"Service:"},
    {59850, u"User name:"},
    {59851, u"Password:"},
    {59852, u"Profile name:"},
    // Transfer results.
    {59584, u"Probes:"},
    {59585, u"Downloaded file size:"},
    {59869, u"Uploaded file size:"},
    {737, u"File size:"},
    {5999, u"Sum downloaded size:"},
    {59586, u"Avg. time per probe:"},
    {59588, u"Avg. transfer rate:"},
    {6316, u"Avg. DOREV rate:"},
    {805, u"Used number of parallel up-/downloads:"},
    {5431, u"IP version:"},
    {5432, u"IPv4"},
    {5433, u"IPv6"},
    // VPI/VCI scan.
    {59653, u"VPI Start:"},
    {59656, u"VPI End:"},
    {59657, u"VCI Start:"},
    {59658, u"VCI End:"},
    {59659, u"Answer timeout:"},
    {59660, u"Count of pings:"},
    {59664, u"VPI:"},
    {59665, u"VCI:"},
    {59769, u"Can not be detected"},
    // End of service.
    {5462, u"SIP port:"},
    {7273, u"Quick leave:"},
    {7744, u"RTSP port:"},
    {5551, u"IPv6 Firewall:"},
    {5552, u"On"},
    {5553, u"Off"},
    {5554, u"Discard prefix:"},
    {5555, u"On"},
    {5556, u"Off"},
};
QX_STRING_TABLE(kIpTestStrings);
} // namespace
