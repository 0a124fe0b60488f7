// How a page class gets its creator for the block-type tables: one line in
// the source of its family,
//
//   HCFG_RUBRIC_PAGE(CVoipCodec)
//
// which defines the creator the tables call for every row naming the class.
// A class with two creators, or none, does not link.
//
// The page class is constructed with the parent window only, fixes its
// dialog template as its IDD and derives from CHcfgRbrcNodeDialog.
#pragma once

#include "hcfgnodedialog.h"
#include "rubricregistry.h"

// Constructs the page, sets its three references, then creates its window
// from its template as a child of pParent; a page whose window cannot be
// created is deleted through its virtual destructor and gives null. The
// creator never reads the block, the configuration or the flags.
template <class TPage>
CHcfgRbrcNodeDialog* CreateRubricPage(CWnd* pParent, tagSTF_RUBRIC* pBlock, CHxcfgConfigWrap* pConfig,
                                      CONFIG_FEATURE_FLAGS* pFlags) {
    CHcfgRbrcNodeDialog* page = new TPage(pParent);
    page->m_pBlock = pBlock;
    page->m_pConfig = pConfig;
    page->m_pFlags = pFlags;
    if (!page->Create(TPage::IDD, pParent)) {
        delete page;
        return nullptr;
    }
    return page;
}

#define HCFG_RUBRIC_CREATOR(cls) RubricCreatePage_##cls
#define HCFG_DECLARE_RUBRIC_CREATOR(cls)                                                                     \
    CHcfgRbrcNodeDialog* HCFG_RUBRIC_CREATOR(cls)(CWnd*, tagSTF_RUBRIC*, CHxcfgConfigWrap*,                  \
                                                  CONFIG_FEATURE_FLAGS*)

#define HCFG_RUBRIC_PAGE(cls)                                                                                \
    HCFG_DECLARE_RUBRIC_CREATOR(cls);                                                                        \
    CHcfgRbrcNodeDialog* HCFG_RUBRIC_CREATOR(cls)(                                                           \
        CWnd * pParent, tagSTF_RUBRIC * pBlock, CHxcfgConfigWrap * pConfig, CONFIG_FEATURE_FLAGS * pFlags) { \
        return CreateRubricPage<cls>(pParent, pBlock, pConfig, pFlags);                                      \
    }
