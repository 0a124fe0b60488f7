// The grid page of an access, interface or ISDN block whose fields are not
// described: the block shown read-only, one row per 8 bytes from offset 4
// (the instance byte and the payload). Name: the block offset as "0x%.4X";
// value: the bytes in hexadecimal. Nothing on the page changes the block.
#pragma once

#include "hcfggridbasicdialog.h"

class CAccessGridPage : public CHcfgGridBasicDialog {
public:
    enum : int { kFirstOffset = 4, kBytesPerRow = 8 };

    explicit CAccessGridPage(CWnd* pParent) : CHcfgGridBasicDialog(pParent) {}

    void InitGrid() override;
    // FALSE refills the rows from the block; TRUE only ends an open edit.
    void Transfer(BOOL bSave) override;
    void OnEndEditCell(int nRow, int nCol) override {}

protected:
    void OnOK() override {}
    void OnCancel() override {}
};
