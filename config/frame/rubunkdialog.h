// The page of a block whose type no table knows: a caption line naming the
// block's id and total length, and the block's bytes behind its four head
// bytes (instance byte and payload) in an editable hexadecimal view. Edits
// go back into the block in place; the block's length never changes.
#pragma once

#include "hcfgnodedialog.h"

#include "kits/hex_edit.h"

namespace qx {
struct DialogTemplate;
}

// The layout of a page showing a block's bytes: caption line, "Content:",
// the hexadecimal view. Every page that derives from CRubUnkDialog uses it.
extern const qx::DialogTemplate kBlockBytesPage;

// The hexadecimal view of a block, for any page that shows one: the bytes
// behind the head (length − 4 of them; none for a block of four bytes or
// fewer), 4 address digits, address and character columns, 8 bytes a row.
void ShowBlockBytes(CHexEditBase& view, const tagSTF_RUBRIC* pBlock);
// Copies the view's bytes back over the same bytes of the block; never
// more than the block holds behind its head, whatever the view holds.
void StoreBlockBytes(const CHexEditBase& view, tagSTF_RUBRIC* pBlock);

class CRubUnkDialog : public CHcfgRbrcNodeDialog {
public:
    enum { IDD = 130 };
    enum : int { IDC_CAPTION = 1007, IDC_HEXVIEW = 1010 };

    explicit CRubUnkDialog(CWnd* pParent);

    void Transfer(BOOL bSave) override;

    CStatic m_Caption;
    CHexEditBase m_HexView;
    CString m_strCaption;

protected:
    CRubUnkDialog(UINT nIDTemplate, CWnd* pParent);

    // The caption line and the view from the block.
    void ShowBlock();

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};
