// The editor host with the decoder's Filter export: judges hand-built
// D-channel frames against a record.
#pragma once

#include "editor_host.h"

#include "../../decoder/qxdecode.h"

#include <commdlg.h>

#include <functional>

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

// The row of a check list whose item data is the code, or -1.
inline int RowOfCode(HWND list, unsigned code) {
    const int n = int(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int row = 0; row < n; ++row)
        if (SendMessageW(list, LB_GETITEMDATA, row, 0) == LRESULT(code)) return row;
    return -1;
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

    // Selects the node, ticks "filter active" on its page, edits it, saves
    // the filter and leaves with OK: the record handed back and the saved
    // file loaded into a fresh record let exactly the `pass` frames through.
    // `typeAt` is the frame's message-type octet, named on a failure.
    void ExpectSavedVerdicts(const NodePath& node, int templateId, const std::function<void(HWND)>& edit,
                             const std::vector<Bytes>& pass, const std::vector<Bytes>& fail, size_t typeAt) {
        Select(node);
        Step([&](HWND dlg) {
            HWND page = PageOf(dlg, templateId);
            ASSERT_NE(page, nullptr);
            kit::Click(kit::FindControl(page, 1039));
            edit(page);
        });
        SaveAs(u"edited.flt");
        PressButton(IDOK);
        ASSERT_EQ(Edit(Wide(folder_.path()).c_str()), IDOK);
        auto loaded = LoadSaved("edited.flt");
        for (const FILTER_SETTINGS* record : {rec.get(), loaded.get()}) {
            for (const Bytes& frame : pass)
                EXPECT_EQ(Judge(*record, frame), 1u) << "type " << int(frame.at(typeAt));
            for (const Bytes& frame : fail)
                EXPECT_EQ(Judge(*record, frame), 0u) << "type " << int(frame.at(typeAt));
        }
    }

    PFN_QXD_Filter filter_ = nullptr;
    TempFolder folder_;
};

} // namespace filtertest
