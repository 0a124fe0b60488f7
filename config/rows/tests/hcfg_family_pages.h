// The page classes of the page families (copper and device, RFC 2544 and
// traffic, IP and IP test, IPTV, VoIP and xDSL) and of the access pages, as
// their own lists name them, and the block types the rubric tables give
// them: what the page tests and the page fuzz target walk.
#pragma once

#include "rubricregistry.h"

#include <afxwin.h>

#include <map>
#include <set>
#include <string>
#include <vector>

// The family list of every page class: the name of the list that names it
// (its .inc file without the extension), one list for each family.
inline const std::map<std::string, std::string>& HcfgPageFamilies() {
    static const std::map<std::string, std::string> families = [] {
        std::map<std::string, std::string> classes;
        const char* family = "";
#define HCFG_FAMILY_PAGE(cls, ...) classes.emplace(#cls, family);
        family = "vlpagelist";
#define VIRTUAL_LINE_PAGE HCFG_FAMILY_PAGE
#include "vlpagelist.inc"
#undef VIRTUAL_LINE_PAGE
        family = "accesspagelist";
#define ACCESS_IP_PAGE HCFG_FAMILY_PAGE
#include "accesspagelist.inc"
#undef ACCESS_IP_PAGE
        family = "testsettingpagelist";
#define IP_TEST_SETTING_PAGE HCFG_FAMILY_PAGE
#include "testsettingpagelist.inc"
#undef IP_TEST_SETTING_PAGE
        family = "pingpagelist";
#define IP_PING_PAGE HCFG_FAMILY_PAGE
#include "pingpagelist.inc"
#undef IP_PING_PAGE
        family = "portcheckpagelist";
#define PORT_CHECK_PAGE HCFG_FAMILY_PAGE
#include "portcheckpagelist.inc"
#undef PORT_CHECK_PAGE
        family = "iptablespagelist";
#define IP_TABLE_PAGE HCFG_FAMILY_PAGE
#include "iptablespagelist.inc"
#undef IP_TABLE_PAGE
        family = "serverprofilepagelist";
#define SERVER_PROFILE_PAGE HCFG_FAMILY_PAGE
#include "serverprofilepagelist.inc"
#undef SERVER_PROFILE_PAGE
        family = "downloadpagelist";
#define DOWNLOAD_PAGE HCFG_FAMILY_PAGE
#include "downloadpagelist.inc"
#undef DOWNLOAD_PAGE
        family = "autotestpagelist";
#define AUTO_TEST_PAGE HCFG_FAMILY_PAGE
#include "autotestpagelist.inc"
#undef AUTO_TEST_PAGE
        family = "devicepagelist";
#define DEVICE_PAGE HCFG_FAMILY_PAGE
#include "devicepagelist.inc"
#undef DEVICE_PAGE
        family = "servicepagelist";
#define SERVICE_PAGE HCFG_FAMILY_PAGE
#include "servicepagelist.inc"
#undef SERVICE_PAGE
        family = "copperpagelist";
#define COPPER_PAGE HCFG_FAMILY_PAGE
#include "copperpagelist.inc"
#undef COPPER_PAGE
        family = "rfctestpagelist";
#define RFC_TEST_PAGE HCFG_FAMILY_PAGE
#include "rfctestpagelist.inc"
#undef RFC_TEST_PAGE
        family = "rfccommonpagelist";
#define RFC_COMMON_PAGE HCFG_FAMILY_PAGE
#include "rfccommonpagelist.inc"
#undef RFC_COMMON_PAGE
        family = "rfcframetablelist";
#define RFC_FRAME_TABLE_PAGE HCFG_FAMILY_PAGE
#include "rfcframetablelist.inc"
#undef RFC_FRAME_TABLE_PAGE
        family = "rfcselectionpagelist";
#define RFC_SELECTION_PAGE HCFG_FAMILY_PAGE
#include "rfcselectionpagelist.inc"
#undef RFC_SELECTION_PAGE
        family = "trafficgenpagelist";
#define TRAFFIC_GEN_PAGE HCFG_FAMILY_PAGE
#include "trafficgenpagelist.inc"
#undef TRAFFIC_GEN_PAGE
        family = "mediapagelist";
#define MEDIA_PAGE HCFG_FAMILY_PAGE
#include "mediapagelist.inc"
#undef MEDIA_PAGE
        family = "xdsloptpagelist";
#define XDSL_OPTION_PAGE HCFG_FAMILY_PAGE
#include "xdsloptpagelist.inc"
#undef XDSL_OPTION_PAGE
        family = "iperfpagelist";
#define IPERF_PAGE HCFG_FAMILY_PAGE
#include "iperfpagelist.inc"
#undef IPERF_PAGE
        family = "truepacepagelist";
#define TRUEPACE_PAGE HCFG_FAMILY_PAGE
#include "truepacepagelist.inc"
#undef TRUEPACE_PAGE
        family = "speedtestpagelist";
#define SPEEDTEST_PAGE HCFG_FAMILY_PAGE
#include "speedtestpagelist.inc"
#undef SPEEDTEST_PAGE
        family = "shdslpagelist";
#define SHDSL_PAGE HCFG_FAMILY_PAGE
#include "shdslpagelist.inc"
#undef SHDSL_PAGE
        family = "xdslratedpagelist";
#define XDSL_RATED_PAGE HCFG_FAMILY_PAGE
#include "xdslratedpagelist.inc"
#undef XDSL_RATED_PAGE
        family = "autodetectpagelist";
#define AUTO_DETECT_PAGE HCFG_FAMILY_PAGE
#include "autodetectpagelist.inc"
#undef AUTO_DETECT_PAGE
        family = "iptvpagelist";
#define IPTV_PAGE HCFG_FAMILY_PAGE
#include "iptvpagelist.inc"
#undef IPTV_PAGE
        family = "accessgridpages";
#define ACCESS_GRID_PAGE HCFG_FAMILY_PAGE
#include "accessgridpages.inc"
#undef ACCESS_GRID_PAGE
        family = "accessviewpages";
#define ACCESS_VIEW_PAGE HCFG_FAMILY_PAGE
#include "accessviewpages.inc"
#undef ACCESS_VIEW_PAGE
#undef HCFG_FAMILY_PAGE
        return classes;
    }();
    return families;
}

inline const std::set<std::string>& HcfgFamilyPageClasses() {
    static const std::set<std::string> classes = [] {
        std::set<std::string> names;
        for (const auto& [cls, family] : HcfgPageFamilies())
            names.insert(cls);
        return names;
    }();
    return classes;
}

// A block type of a family page: its container (0: a main-table block),
// its id (the sub id under a container) and the class the table names.
struct HcfgFamilyBlockType {
    WORD wContainer;
    WORD wId;
    std::string cls;
};

// Every row of the rubric tables whose class is a family page, in table order.
inline std::vector<HcfgFamilyBlockType> HcfgFamilyBlockTypes() {
    std::vector<HcfgFamilyBlockType> types;
    for (const RUBRIC_TABLE& table : RubricTables)
        for (int r = 1; r < table.nRows - 1; ++r)
            if (HcfgFamilyPageClasses().count(table.ppszPageClass[r]))
                types.push_back({table.wContainerId, WORD(table.pRows[r].dwRubricId), table.ppszPageClass[r]});
    return types;
}
