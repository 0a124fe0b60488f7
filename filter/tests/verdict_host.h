// The editor host with the decoder's Filter export: judges hand-built
// D-channel frames against a record.
#pragma once

#include "editor_host.h"

#include "../../decoder/qxdecode.h"

#include <commdlg.h>

namespace filtertest {

using Bytes = std::vector<BYTE>;

// An I frame of SAPI 0, TEI 64, with a layer-3 message: discriminator,
// call reference 5 of one octet, message type, and the octets that follow.
inline Bytes IFrame(BYTE discriminator, BYTE messageType, std::initializer_list<BYTE> tail = {}) {
    Bytes b = {0x00, 0x81, 0x00, 0x02, discriminator, 0x01, 0x05, messageType};
    b.insert(b.end(), tail);
    return b;
}

// A V5 frame: envelope-function address (repeated as the data-link
// address), UI control, discriminator 0x48, layer-3 address 3, message type
// and the element octets.
inline Bytes V5Frame(int ef, BYTE messageType, std::initializer_list<BYTE> elements = {}) {
    const BYTE high = BYTE((ef >> 7) << 2), low = BYTE(((ef & 0x7F) << 1) | 1);
    Bytes b = {high, low, high, low, 0x03, 0x48, 0x00, 0x03, messageType};
    b.insert(b.end(), elements);
    return b;
}

class VerdictHost : public EditorHost {
protected:
    void SetUp() override {
        EditorHost::SetUp();
        filter_ = reinterpret_cast<PFN_QXD_Filter>(GetProcAddress(decoder_.GetModule(), "Filter"));
        ASSERT_NE(filter_, nullptr);
    }
    // 1 when the frame passes the record, decoded as a frame of the trace's
    // protocol.
    DWORD Judge(const FILTER_SETTINGS& settings, const Bytes& octets) {
        std::vector<BYTE> r(20 + 1 + octets.size(), 0);
        r[16] = STRACE_DCH_TN;
        const size_t length = 1 + octets.size();
        r[18] = BYTE(length);
        std::copy(octets.begin(), octets.end(), r.begin() + 21);
        tDecodeSettings decode = {protocol_, 0, nullptr};
        tDecodeParam p = {};
        p.rec = reinterpret_cast<const _STRACE*>(r.data());
        p.settings = &decode;
        p.mask = DCAT_TEXT;
        return filter_(&p, &settings);
    }
    // Queues Save, answered with `name` in the temporary folder.
    void SaveAs(const char16_t* name) {
        PressButton(1052);
        Step([name](HWND fileDialog) {
            SetDlgItemTextW(fileDialog, edt1, name);
            kit::Click(GetDlgItem(fileDialog, IDOK));
        });
    }
    // A fresh record of the trace's protocol and devices, the saved file
    // loaded into it.
    std::unique_ptr<FILTER_SETTINGS> LoadSaved(const std::string& name) {
        auto loaded = std::make_unique<FILTER_SETTINGS>();
        std::memset(loaded.get(), 0, sizeof *loaded);
        loaded->protocol = protocol_;
        resData_(loaded.get(), info_, nullptr);
        std::memcpy(loaded->sources, rec->sources, sizeof loaded->sources);
        loadFilt_(loaded.get(), Wide(folder_.File(name)).c_str());
        return loaded;
    }

    PFN_QXD_Filter filter_ = nullptr;
    TempFolder folder_;
};

} // namespace filtertest
