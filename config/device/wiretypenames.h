// The names of the wire type table, as the line test pages offer them.
#pragma once

#include "hxcfgconfigwrap.h"

#include <afxwin.h>

#include <vector>

// The wire type choice of a page: the names of the first wire type block
// in record order, or "Profile %d" for as many entries as the last block
// found had (10 before any).
class CWireTypeChoice {
public:
    std::vector<CString> Options(const CHxcfgConfigWrap* pConfig);

private:
    int m_nWireTypes = 10;
};
