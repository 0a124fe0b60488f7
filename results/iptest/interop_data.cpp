/*
 * Translates the switch numbers of an interoperability record into rows of hexadecimal number,
 * short name and description. The texts come from a constant table that is searched by number for
 * each entry in the record. A number without a table entry still gives a row, with the
 * unknown-value text in both text columns, so the reader sees each number that was read.
 */
#include "interop_data.h"

#include <algorithm>

// Descriptions the table does not hold show the short name.
const InteropBit InteropBitTable[54] = {
    {0, u"FT bit", u"Adapt FW behavior for France Telecom requirements"},
    {1, u"Favour DS SNRM over DS INP",
     u"Enable firmware fix to maximize the DS SNRM instead of INP protection"},
    {2, u"KPN AnnexB US tones bit", nullptr},
    {3, u"Enhanced DS rates against CNXT", nullptr},
    {4, u"Comlabs (Norway) bit", nullptr},
    {5, u"Link at special long loops", nullptr},
    {6, u"Enable AFE Settings for RFI ", nullptr},
    {7, u"CT bit", nullptr},
    {8, u"BT bit", u"Enhanced REIN immunity in DMT & T1.413 mode"},
    {9, u"Performance improvement against ADI Anaconda", nullptr},
    {10, u"SRA fix for CNXT DSLAM", nullptr},
    {11, u"Fix for CNXT DSLAM", nullptr},
    {12, u"BT POTS filter", nullptr},
    {13, u"BRCM double train bit", nullptr},
    {14, u"Reduce training time against some GSPN DSLAMs",
     u"Avoid long-training time against GSPN based Huawei linecards in 0km (PLUS mode), and 5km (DMT mode)"},
    {15, u"Increase DS rate in TR-100 tests against CNXT", nullptr},
    {16, u"Improved fixed-rate reach", nullptr},
    {17, u"Performance improvement for Alcatel ABLT-F (BRCM) linecard", nullptr},
    {18, u"T1.413 loop attenuation", nullptr},
    {19, u"Use AnnexB activation tones for AnnexJ", nullptr},
    {20, u"Use AnnexB/J HW", nullptr},
    {21, u"Improved long loop performance", nullptr},
    {22, u"US enhanced framing", nullptr},
    {23, u"Avoid immediate linkdrop", nullptr},
    {24, u"Improved US performance against GSPN DSLAMs", nullptr},
    {25, u"US ANFP", nullptr},
    {26, u"Enable ADSL2+ Annex J", u"Enable ADSL2P ANXJ"},
    {27, u"Enable ADSL1/2/2+ Annex B", nullptr},
    {28, u"Enable improve downstream perf. stab. REIN/impulse noise", nullptr},
    {29, u"Disable improve downstream perf. stab. fixed RFI disturber", nullptr},
    {30, u"Disable CRC/FEC counters write back", nullptr},
    {31, u"PM L2", u"PM L2 Bit"},
    {32, u"Telefonica bit 1", nullptr},
    {33, u"Telefonica bit 2", nullptr},
    {34, u"Telefonica bit 3", nullptr},
    {35, u"Reduce training time fast mode", nullptr},
    {36, u"IKNS ShortLoopDSCRC", nullptr},
    {37, u"T&W bit", nullptr},
    {38, u"Fiberhome bit", nullptr},
    {39, u"AELEM", nullptr},
    {40, u"Control DS Rate degradation in Rate capped SRA Enabled profiles with BRCM", nullptr},
    {41, u"DS LATN reporting gap in Anx-A/M as compared to AR7", nullptr},
    {42, u"Enable UPBO-FEXT", nullptr},
    {43, u"BT Fixes", u"Enable BT related fixes listed below:"},
    {44, u"TELIASONERA Fixes", nullptr},
    {45, u"VRx318 FW Version in G.Hs message", nullptr},
    {46, u"Reduce training time against some GSPN DSLAMs",
     u"Avoid long-training time against GSPN based Huawei linecards in 0km (PLUS mode), and 5km (DMT mode)"},
    {47, u"Improve downstream performance & stability under REIN/Impulse noise", nullptr},
    {48, u"Telefonica bit 4", nullptr},
    {49, u"Enable the REIN adaptation in training phase.", nullptr},
    {50, u"DS performance at midlong loops with BRCM DSLAM in ADSL2+ mode.", nullptr},
    {51, u"Reboot Criteria (1) for FT (LOS, LOM & LCD)",
     u"Selected Reboot Criteria for FT (from previous R6 release)"},
    {52, u"Reboot Criteria (2) for FT (SES30 & ES90)",
     u"Selected Reboot Criteria for FT (from previous R6 release)"},
    {53, u"Fix for IKNS based CO", nullptr},
};

// The first body byte is the count and the switch numbers follow, one byte each. A body of 2, 8,
// 99 gives two rows: "0x08" with "BT bit" and its description, then "0x63" with the unknown-value
// text twice. Rows keep the record's order, and a number that occurs twice gives two rows.
std::vector<std::array<CString, 3>> DecodeInteropBits(IpBytes body, WORD wholeType) {
    std::vector<std::array<CString, 3>> rows;
    if (wholeType != 151 || !body.Has(0)) return rows;
    // The count comes from the record, so it is capped here and the loop also stops at the body's
    // end. A count of 200 is cut to 16, and a count of 10 with only five numbers behind it gives
    // five rows.
    const size_t count = std::min<size_t>(body.data[0], kMaxInteropEntries);
    for (size_t i = 0; i < count && body.Has(1 + i); ++i) {
        const BYTE number = body.data[1 + i];
        std::array<CString, 3> row;
        row[0].Format(u"0x%.2X", unsigned(number));
        // Preset for a number the search does not find; a match overwrites both columns.
        row[1] = row[2] = IpText(IDS_IP_UNKNOWN);
        for (const InteropBit& bit : InteropBitTable) {
            // The search compares the number field and does not index by position, so the table's
            // order matters only if a number is entered twice: the first entry then wins.
            if (bit.number != number) continue;
            row[1] = bit.name;
            // A null description has to be caught here, as many table entries have none.
            row[2] = bit.description ? bit.description : bit.name;
            break;
        }
        rows.push_back(row);
    }
    return rows;
}
