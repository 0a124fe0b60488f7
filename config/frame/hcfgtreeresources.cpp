// Texts of the configuration tree: group names and the names of profile
// groups without a name block.
#include "ui/res_tables.h"

#include <windows.h>

namespace {

// Each row pairs a resource id with its UTF-16 text, and the ids follow no numeric order: 32978
// and 32979 come before 32976. A text with %d or %s is a format pattern, so its placeholder must
// keep its type and number when the wording changes; "VL %d" formatted with 3 gives "VL 3". The
// text of 468 is two adjacent literals that the compiler joins, so the space before the first
// closing quote separates two words of the message.
const qx::StringTableEntry kTreeStrings[] = {
    {32978, u"BERT"},
    {32979, u"PRI"},
    {32976, u"BRI"},
    {32982, u"ISDN"},
    {141, u"PESQ"},
    {32977, u"POTS"},
    {58061, u"X.31"},
    {32980, u"Profiles"},
    {58007, u"SHDSL"},
    {528, u"Copper / cable tests"},
    {820, u"Remote access"},
    {1106, u"Cloud services"},
    {32981, u"Zodov"},
    {58165, u"IPTV profiles"},
    {464, u"VoD profiles"},
    {58213, u"VoIP profiles"},
    {58314, u"IPTV Scan profiles"},
    {267, u"PPP profiles"},
    {1072, u"Server profiles"},
    {854, u"Kelvane auto tests"},
    {944, u"IP auto test"},
    {1008, u"APN profiles"},
    {1097, u"Server (Firmware, Configuration, Measurement prot.)"},
    {1264, u"Management profiles"},
    {1389, u"Ookla\u00ae Server profiles"},
    {1465, u"iPerf profiles"},
    {1478, u"Portcheck profiles"},
    {1480, u"Truepace direct profiles"},
    {58136, u"ADSL"},
    {145, u"VDSL"},
    {334, u"Bridge/Router"},
    {784, u"Bridge"},
    {785, u"Router"},
    {268, u"Virtual line profiles"},
    {696, u"RFC2544 profiles"},
    {57906, u"Profil %d"},
    {269, u"VL %d"},
    {697, u"RFC2544 %d"},
    {58034, u"Would you like to save the changes?"},
    {32804, u"<%s> will be written to Zodov"},
    {32805, u"Save configuration to file without prompting"},
    {465, u"No IPTV channel list import struct found!  Please check the current ZODOV configuration."},
    {467, u"The selected file cannot be opened!"},
    {468, u"The IPTV channel struct in the ZODOV configuration can only save %d channels! The import is "
          u"completed!"},
    {469, u"The import of the IPTV channel list completed successfully."},
    {470, u"The import csv-file has a wrong format! Please correct the file."},
    {471, u"Import IPTV channel list"},
    {58288, u"Unknown Rubrics are received from the Zodov.\nThey are shown as hexadecimal values."},
};
// The array is local to this unnamed namespace, so other files cannot name it; this line is what
// hands its rows on.
QX_STRING_TABLE(kTreeStrings);

} // namespace
