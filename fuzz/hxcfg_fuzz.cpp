// Arbitrary bytes as a configuration file (.hcn of every layout version) and
// as a selection map: the loader, the device information and the feature
// flags computed from it, and the map matching every record of the image.
#include "cfgselectionmap.h"
#include "configarray.h"
#include "hxcfgconfigwrap.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The version-1 path is taken whenever the header says so; let half the
    // inputs say it whatever they hold.
    std::vector<BYTE> bytes(data, data + size);
    if (bytes.size() >= 6 && (bytes[0] & 1)) {
        bytes[4] = 1;
        bytes[5] = 0;
    }

    CHxcfgConfigWrap wrap;
    wrap.m_strName = u"fuzz";
    wrap.LoadFileImage(bytes.data(), bytes.size());

    HXCFG_DEVICE_INFO info;
    if (wrap.DecodeDeviceInfo(info)) {
        HxcfgFormatTesterModel(info);
        HxcfgFormatSerial(info);
        HxcfgFormatSoftwareVersion(info);
        HxcfgCountryText(info.wCountry);
        CONFIG_FEATURE_FLAGS flags = {};
        CConfigArray().Build(flags, &info);
    }
    CStringA text;
    wrap.GetText(text);

    // The same bytes as a map, matched against every record of the image.
    CHxcfgSelection map;
    map.LoadImage(bytes.data(), bytes.size());
    const BYTE* body = wrap.GetBody();
    const BYTE* end = body + wrap.GetBodyLength() + 4;
    const BYTE* record = nullptr;
    for (int i = 0; i < wrap.GetRecordCount() && (record = wrap.NextRecord(record)); ++i)
        map.Excludes(record, size_t(end - record));

    // Edits and a save image of what was loaded.
    wrap.SetImage(body);
    const BYTE rec[] = {7, 0, 165, 0, 2, 7, 0};
    wrap.AddRecords(rec, 1);
    wrap.SetText("edited");
    wrap.BuildFileImage();
    return 0;
}
