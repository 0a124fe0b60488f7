// Texts of the optical and PON result pages in the library's string table.
// Ids the framework or another family already holds keep their one text
// there (the tab titles, "Parameter", "Value", "!!! Unknown value !!!").
#include "win/resources.h"

namespace {

const qx::StringTableEntry kOpticalStrings[] = {
    // PON ID formats and the identifier rows.
    {7473, u"PON ID Format:"},
    {7469, u"HEX"},
    {7470, u"ASCII"},
    {7471, u"Telekom"},
    {7472, u"KPN"},
    {8139, u"Orange"},
    {8140, u"Netcologne"},
    {6536, u"PON ID:"},
    {7479, u"OLT-FSZ:"},
    {7480, u"Slot:"},
    {7481, u"Port:"},
    {7482, u"IP address:"},
    {7483, u"Board:"},
    // Link state.
    {8022, u"Link state:"},
    {8005, u"Link not initialized"},
    {8006, u"Link initialized"},
    {8007, u"Link loss"},
    {8008, u"Link active"},
    // ONT state.
    {6178, u"ONT state:"},
    {6166, u"Initializing"},
    {6167, u"Detecting"},
    {6168, u"Set password"},
    {6169, u"Set serial"},
    {6170, u"Rebooting"},
    {6171, u"Startup"},
    {6172, u"Initial (O1)"},
    {6173, u"Standby (O2)"},
    {6174, u"Serial no. (O3)"},
    {6175, u"Ranging (O4)"},
    {6176, u"Operation (O5)"},
    {6177, u"Popup, LOS or LOF alarm (O6)"},
    {7468, u"Emergency Stop state"},
    {7814, u"Wrong SFP"},
    // ODN class.
    {6626, u"ODN class:"},
    {6635, u"Not received (n/r)"},
    {6627, u"A"},
    {6628, u"B"},
    {6629, u"B+"},
    {6630, u"C"},
    {6631, u"C+"},
    {7887, u"D"},
    {7888, u"N1"},
    {7889, u"N2"},
    {7890, u"Reserved"},
    {7891, u"E1"},
    {7892, u"E2"},
    {7893, u"BP"},
    {7894, u"CP"},
    // Level check.
    {59280, u"Attenuation:"},
    {7520, u"OLT (Tx):"},
    {7519, u"ONT (Rx):"},
    {7803, u"Reference (Rx):"},
    {7818, u"OLT - Ref:"},
    {7804, u"Difference:"},
    {7477, u"Power:"},
    {7478, u"Level:"},
    {7884, u"Access type:"},
    {7882, u"GPON (1490 nm)"},
    {7883, u"XGS-PON (1577 nm)"},
};
QX_STRING_TABLE(kOpticalStrings);

} // namespace
