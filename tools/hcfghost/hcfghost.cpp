/*
 * Runs one modal edit of a configuration file and carries its image to and from the editor. Edit
 * loads the file and owns the dialog from creation to destruction; the editor calls Reread and
 * Write with the host as context. Both return 0 even when they did nothing, so the counters show
 * what took place.
 */
#include "hcfghost.h"

#include "win/file_replace.h"

int CHcfgHost::Edit(LPCWSTR path) {
    if (!m_Editor.HcfgCreateDlg || !path || !m_File.LoadFile(path)) return -1;
    m_strPath = path;
    m_pEditorDlg = m_Editor.HcfgCreateDlg(this, &Write, m_bGiveReread ? &Reread : nullptr);
    if (!m_pEditorDlg) return -1;
    const int result = m_Editor.HcfgDoModal(m_pEditorDlg);
    m_Editor.HcfgDestroyDlg(m_pEditorDlg);
    m_pEditorDlg = nullptr;
    return result;
}

int WINAPI CHcfgHost::Reread(void* context) {
    auto* self = static_cast<CHcfgHost*>(context);
    // The dialog pointer is still null while HcfgCreateDlg runs, so a reread asked for from inside
    // it is ignored.
    if (!self || !self->m_pEditorDlg) return 0;
    ++self->m_nRereads;
    self->m_Editor.HcfgSetCurrentConfig(self->m_pEditorDlg, HCFG_CONFIG_KIND, self->m_File.GetBody(),
                                        self->m_File.GetPath());
    if (self->m_OnReread) self->m_OnReread(*self);
    return 0;
}

int WINAPI CHcfgHost::Write(void* context, DWORD size, const BYTE* image) {
    auto* self = static_cast<CHcfgHost*>(context);
    // Only an image exactly as long as its length word says.
    if (!self || !image || size < 4) return 0;
    const DWORD length =
        DWORD(image[0]) | DWORD(image[1]) << 8 | DWORD(image[2]) << 16 | DWORD(image[3]) << 24;
    // The length word does not count itself: 42 there needs a size of 46.
    if (size_t(length) + 4 != size) return 0;
    ++self->m_nWrites;
    self->m_File.SetImage(image, size);
    const std::vector<BYTE> bytes = self->m_File.BuildFileImage();
    qx::ReplaceFileContents(static_cast<LPCWSTR>(self->m_strPath), bytes.data(), bytes.size());
    return 0;
}
