// The strings that several parts of the program show are linked into every
// program of the core, whichever parts it uses.
#include "sharedstrings.h"

#include <afx.h>

#include <gtest/gtest.h>

TEST(SharedStrings, TheUnwritableFileMessageLoads) {
    CString text;
    ASSERT_TRUE(text.LoadString(IDS_FILE_NOT_WRITABLE));
    EXPECT_EQ(text, u"Le fichier ne peut etre ouvert, il est probablement protege en ecriture.");
}
