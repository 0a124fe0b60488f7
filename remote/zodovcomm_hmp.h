// Reception of measurement protocols from the tester: the blocks of one
// transfer go into the old-layout protocol object (kinds 2 to 4) or the
// record container (kind 5) and, once complete, into a new file in the
// temporary folder. Runs on the serial link's reader thread.
#pragma once

#include "hmp5.h"
#include "measprot.h"

#include <afx.h>

class CZodovComm_HMP {
public:
    CZodovComm_HMP();

    // A new name in the temporary folder:
    // "<folder>\YY-MM-DD_hh.mm.ss.NNN.HMP" with a pseudo-random NNN; FALSE,
    // name unchanged, when there is no temporary folder.
    static BOOL MakeTempHmpName(CString* name);
    // The same name with another pseudo-random number.
    static void RenumberHmpName(CString* name);

protected:
    // Saves through save(path) into a file created exclusively under the
    // protocol's name (another number when the name is taken); on failure
    // the file name becomes the failure text and no file is left.
    template <class SaveFn> void SaveProtocol(SaveFn save);
    // Ends the container: saves it and clears it.
    void EndContainer();
    void SetFailureText();

    CString m_strFileName;
    CMeasureProtocol m_oldProtocol;
    CHmp5 m_container;
    CString m_strInstaller[4];
    int m_nKind = 0;
};
