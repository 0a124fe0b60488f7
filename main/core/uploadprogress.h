// CUploadProgress: the progress window of a file that a tester uploads. Its
// "Annuler" discards the partly received file through its owner, the
// device's capture file.
#pragma once

#include "exporthmptocsvprogress.h"

#define IDD_UPLOAD_PROGRESS 237
#define IDS_UPLOAD_RUNNING 2012

class CUploadProgress : public CProgressWindowBase {
public:
    explicit CUploadProgress(CZodovBinFile* pOwner)
        : CProgressWindowBase(IDD_UPLOAD_PROGRESS, IDS_UPLOAD_RUNNING), m_pOwner(pOwner) {}

    CZodovBinFile* Owner() const { return m_pOwner; }

protected:
    void OnCancel() override;

private:
    CZodovBinFile* m_pOwner;
};
