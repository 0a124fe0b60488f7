/*
 * Checks how MFC exceptions are thrown, caught, deleted and turned into message text. Exceptions
 * travel as pointers, so much of the checking concerns ownership: a class that counts its
 * destructions shows whether a handler, a macro or the scope ended the object. The message tests
 * read the text through one helper that also exposes cut or missing text. The report tests swap a
 * process-wide hook and put the previous one back, and the recording hook leaves its arguments in
 * a global for the test to inspect.
 */
#include <afx.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

// An exception that counts its destructions, to see who deletes it.
class CCountedException : public CException {
public:
    // Shared by all objects of the class, so a test that compares the count sets it to zero first.
    static int s_destroyed;
    ~CCountedException() override { ++s_destroyed; }
};
int CCountedException::s_destroyed = 0;

std::u16string MessageOf(const CException* e, UINT room = 256) {
    std::u16string buffer(room, u'#');
    if (!e->GetErrorMessage(buffer.data(), room)) return u"<none>";
    return buffer.c_str();
}

struct HookCall {
    std::u16string text;
    // Tells a null text from an empty one, which look the same in the text field.
    bool hadText = false;
    UINT type = 0;
    UINT id = 0;
    int calls = 0;
};
// The hook is a plain function without a context argument, so its record has to be global.
HookCall g_hook;

int RecordingHook(LPCWSTR text, UINT type, UINT id) {
    g_hook.hadText = text != nullptr;
    g_hook.text = text ? text : u"";
    g_hook.type = type;
    g_hook.id = id;
    ++g_hook.calls;
    // Differs from the 1 that ReportError returns without a hook, so a test can tell that the
    // hook's result is passed through.
    return 7;
}

} // namespace

TEST(Exceptions, ThrowHelpersThrowPointersOfTheirClass) {
    struct Case {
        void (*thrower)();
        CRuntimeClass* cls;
        const char16_t* message;
    } cases[] = {
        {AfxThrowInvalidArgException, RUNTIME_CLASS(CInvalidArgException),
         u"Encountered an improper argument."},
        {AfxThrowNotSupportedException, RUNTIME_CLASS(CNotSupportedException),
         u"An unsupported operation was attempted."},
        {AfxThrowMemoryException, RUNTIME_CLASS(CMemoryException), u"Out of memory."},
        {AfxThrowUserException, RUNTIME_CLASS(CUserException), u"An unknown error has occurred."},
        {AfxThrowResourceException, RUNTIME_CLASS(CResourceException),
         u"A required resource was unavailable."},
    };
    for (const Case& c : cases) {
        bool caught = false;
        // Catching by the base pointer accepts whichever class was thrown; the exact class is then
        // checked through its run-time class.
        try {
            c.thrower();
        } catch (CException* e) {
            caught = true;
            EXPECT_TRUE(e->IsKindOf(c.cls)) << c.cls->m_lpszClassName;
            EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CSimpleException)));
            EXPECT_EQ(MessageOf(e), c.message);
            // A plain catch leaves the object to the handler, which has to release it with Delete.
            e->Delete();
        }
        EXPECT_TRUE(caught) << c.cls->m_lpszClassName;
    }
}

// The memory exception must be available when nothing can be allocated, so one object serves all
// throws and Delete must leave it intact.
TEST(Exceptions, MemoryExceptionIsSharedAndSurvivesDelete) {
    CMemoryException* first = nullptr;
    CMemoryException* second = nullptr;
    try {
        AfxThrowMemoryException();
    } catch (CMemoryException* e) {
        first = e;
        e->Delete();
    }
    try {
        AfxThrowMemoryException();
    } catch (CMemoryException* e) {
        second = e;
        // Reads the message after the first handler has already called Delete, which shows that
        // the object is still usable.
        EXPECT_EQ(MessageOf(e), u"Out of memory.");
        e->Delete();
    }
    // Two null pointers would also compare equal, so this makes sure that something was caught.
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(first, second);
}

TEST(Exceptions, MessageIsCutToTheBuffer) {
    // FALSE turns off automatic deletion, as an object on the stack requires.
    CInvalidArgException e(FALSE);
    // The room includes the terminator: 5 characters hold "Enco" and the null, and a room of 1
    // holds the null alone.
    EXPECT_EQ(MessageOf(&e, 5), u"Enco");
    EXPECT_EQ(MessageOf(&e, 1), u"");
    WCHAR one = u'#';
    EXPECT_FALSE(e.GetErrorMessage(&one, 0));
    // With no room at all, not even a terminator may be written.
    EXPECT_EQ(one, u'#');
    EXPECT_FALSE(e.GetErrorMessage(nullptr, 10));
    CCountedException plain;
    // An exception class that supplies no message makes GetErrorMessage return FALSE.
    EXPECT_EQ(MessageOf(&plain), u"<none>");
}

TEST(Exceptions, CatchMacrosDeleteTheCaughtObjectOnce) {
    CCountedException::s_destroyed = 0;
    int handler = 0;
    TRY {
        THROW(new CCountedException);
    }
    CATCH(CInvalidArgException, e) {
        handler = 1;
    }
    // The class has no run-time class of its own, so the clause is chosen by its C++ type. The
    // earlier clause for an unrelated class must be passed over.
    AND_CATCH(CCountedException, e) {
        handler = 2;
        EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CException)));
    }
    END_CATCH
    EXPECT_EQ(handler, 2);
    // The handler did not call Delete, so this one destruction is the macros' work.
    EXPECT_EQ(CCountedException::s_destroyed, 1);

    // A handler that deletes the object itself, as try/catch code does.
    TRY {
        THROW(new CCountedException);
    }
    CATCH_ALL(e) {
        // The macros must notice that the object is already gone: the count goes from 1 to 2, and
        // a second deletion would make it 3.
        e->Delete();
    }
    END_CATCH_ALL
    EXPECT_EQ(CCountedException::s_destroyed, 2);

    // A handler left by a new exception still deletes the one it caught.
    TRY{TRY{THROW(new CCountedException);
}
CATCH_ALL(e) {
    // Leaves the inner handler by a throw. The caught object has to be deleted on the way out,
    // while the new exception goes on to the outer CATCH.
    AfxThrowUserException();
}
END_CATCH_ALL
}
CATCH(CUserException, e) {
    handler = 3;
}
END_CATCH
EXPECT_EQ(handler, 3);
// The third counted object was deleted although its handler did not reach its end.
EXPECT_EQ(CCountedException::s_destroyed, 3);
}

TEST(Exceptions, ThrowLastPassesTheSameObjectOn) {
    CCountedException::s_destroyed = 0;
    CException* inner = nullptr;
    CException* outer = nullptr;
    TRY{TRY{THROW(new CCountedException);
}
CATCH_ALL(e) {
    inner = e;
    // Throws the caught object again, so the inner block's cleanup must give up ownership instead
    // of deleting it.
    THROW_LAST();
}
END_CATCH_ALL
}
CATCH(CCountedException, e) {
    outer = e;
    // Still zero inside the outer handler: the inner one has been left, yet the object is alive.
    EXPECT_EQ(CCountedException::s_destroyed, 0);
}
END_CATCH
EXPECT_EQ(inner, outer);
// The outer block, as the last to handle the object, deletes it once.
EXPECT_EQ(CCountedException::s_destroyed, 1);

// Passing on with a plain throw from a macro handler hands it over too.
try {
    TRY {
        THROW(new CCountedException);
    }
    CATCH_ALL(e) {
        THROW_LAST();
    }
    END_CATCH_ALL
} catch (CException* e) {
    // The 1 comes from the first half of the test; the second object is still alive when it
    // arrives here.
    EXPECT_EQ(CCountedException::s_destroyed, 1);
    // No macro cleans up after a plain catch, so ownership ends here and the count becomes 2.
    e->Delete();
}
EXPECT_EQ(CCountedException::s_destroyed, 2);
}

TEST(Exceptions, StackExceptionIsNotDeleted) {
    CCountedException::s_destroyed = 0;
    {
        CCountedException onStack;
        // With the flag cleared, Delete leaves the object alone, both when the handler calls it
        // and when the macros clean up. Freeing a stack object would corrupt memory.
        onStack.m_bAutoDelete = FALSE;
        TRY {
            THROW(&onStack);
        }
        CATCH_ALL(e) {
            e->Delete();
        }
        END_CATCH_ALL
        EXPECT_EQ(CCountedException::s_destroyed, 0);
    }
    // The one destruction is the object going out of scope.
    EXPECT_EQ(CCountedException::s_destroyed, 1);
}

TEST(Exceptions, ReportErrorGoesThroughTheHook) {
    qx::ReportErrorHook previous = qx::SetReportErrorHook(RecordingHook);
    // Clears what an earlier call may have left, so the count of 3 below belongs to this test.
    g_hook = {};

    CNotSupportedException withText(FALSE);
    // The hook receives the type unchanged, and its return value becomes ReportError's result.
    EXPECT_EQ(withText.ReportError(0x30, 99), 7);
    EXPECT_TRUE(g_hook.hadText);
    EXPECT_EQ(g_hook.text, u"An unsupported operation was attempted.");
    EXPECT_EQ(g_hook.type, 0x30u);

    // Without a message of its own the string resource is shown instead...
    CCountedException noText;
    noText.ReportError(0, 1234);
    // The hook gets a null text together with the id, so looking up the string resource is left to
    // the hook.
    EXPECT_FALSE(g_hook.hadText);
    EXPECT_EQ(g_hook.id, 1234u);
    // ... or the general text when there is none either.
    noText.ReportError();
    EXPECT_TRUE(g_hook.hadText);
    EXPECT_EQ(g_hook.text, u"No error message is available.");
    EXPECT_EQ(g_hook.calls, 3);

    // Setting a hook returns the one it replaces, so this line restores the previous hook and also
    // checks that ours was still in place.
    EXPECT_EQ(qx::SetReportErrorHook(previous), &RecordingHook);
}

TEST(Exceptions, ReportErrorWithoutHookWritesStderr) {
    // A null hook selects the fallback, which writes the message and a newline to stderr.
    qx::ReportErrorHook previous = qx::SetReportErrorHook(nullptr);
    CResourceException e(FALSE);
    testing::internal::CaptureStderr();
    EXPECT_EQ(e.ReportError(), 1); // IDOK
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "A required resource was unavailable.\n");
    qx::SetReportErrorHook(previous);
}

// ---- file and archive exceptions ----------------------------------------------------

TEST(FileException, MessageNamesTheFile) {
    struct Case {
        int cause;
        LPCTSTR file;
        const char16_t* expected;
    } cases[] = {
        {CFileException::fileNotFound, u"\\data\\a.qtf", u"/data/a.qtf was not found."}, // the user's separator
        {CFileException::accessDenied, u"b.hmp", u"Access to b.hmp was denied."},
        {CFileException::sharingViolation, u"c.cmf", u"A sharing violation occurred while accessing c.cmf."},
        {CFileException::endOfFile, u"d", u"An attempt was made to access d past its end."},
        {CFileException::badPath, nullptr, u"an unnamed file contains an incorrect path."},
        {CFileException::none, u"e", u"No error occurred."},
        {99, u"f", u"An unknown error occurred while accessing f."},
        {-1, u"", u"An unknown error occurred while accessing an unnamed file."},
    };
    for (const Case& c : cases) {
        // The system code -1 stands for no known code, so no reason follows the sentence. A null
        // and an empty file name both read as "an unnamed file", and causes outside the known
        // range, here 99 and -1, get the general sentence.
        CFileException e(c.cause, -1, c.file);
        EXPECT_EQ(MessageOf(&e), c.expected) << c.cause;
    }
    CFileException cut(CFileException::fileNotFound, 2, u"abcdef");
    // Cutting works as for the simple exceptions: a room of 4 holds three characters and the
    // terminator.
    EXPECT_EQ(MessageOf(&cut, 4), u"abc");
    // The general sentence names no reason: the system's follows when known.
    CFileException general(CFileException::genericException, ERROR_INVALID_DATA, u"g.hmp");
    EXPECT_EQ(MessageOf(&general), u"An unknown error occurred while accessing g.hmp. The data is invalid.");
    // A long path neither cuts the sentence nor loses the reason when the
    // caller's buffer has the room.
    const std::u16string longPath = u"/data/" + std::u16string(600, u'x') + u".hmp";
    CFileException longName(CFileException::genericException, ERROR_INVALID_DATA, longPath.c_str());
    // The path has 610 characters and the whole message 674, more than the helper's default room
    // of 256, hence the 1024.
    EXPECT_EQ(MessageOf(&longName, 1024),
              u"An unknown error occurred while accessing " + longPath + u". The data is invalid.");
}

TEST(FileException, CausesFromWin32CodesAndErrno) {
    // A code without a cause of its own, such as ERROR_INVALID_PARAMETER or the unknown -7, maps
    // to genericException.
    std::pair<LONG, int> osCases[] = {
        {0, CFileException::none},
        {ERROR_FILE_NOT_FOUND, CFileException::fileNotFound},
        {ERROR_PATH_NOT_FOUND, CFileException::badPath},
        {ERROR_TOO_MANY_OPEN_FILES, CFileException::tooManyOpenFiles},
        {ERROR_ACCESS_DENIED, CFileException::accessDenied},
        {ERROR_SHARING_VIOLATION, CFileException::sharingViolation},
        {ERROR_LOCK_VIOLATION, CFileException::lockViolation},
        {ERROR_DISK_FULL, CFileException::diskFull},
        {ERROR_HANDLE_EOF, CFileException::endOfFile},
        {ERROR_NEGATIVE_SEEK, CFileException::badSeek},
        {ERROR_DIR_NOT_EMPTY, CFileException::removeCurrentDir},
        {ERROR_BAD_FORMAT, CFileException::invalidFile},
        {ERROR_NOT_READY, CFileException::hardIO},
        {ERROR_INVALID_PARAMETER, CFileException::genericException},
        {-7, CFileException::genericException},
    };
    for (auto [code, cause] : osCases)
        EXPECT_EQ(CFileException::OsErrorToException(code), cause) << code;

    // Different errno values may share a cause: EACCES and EROFS both mean accessDenied.
    std::pair<int, int> errnoCases[] = {
        {0, CFileException::none},
        {ENOENT, CFileException::fileNotFound},
        {EACCES, CFileException::accessDenied},
        {EMFILE, CFileException::tooManyOpenFiles},
        {ENOSPC, CFileException::diskFull},
        {EBADF, CFileException::invalidFile},
        {ENOTDIR, CFileException::badPath},
        {EROFS, CFileException::accessDenied},
        {ESPIPE, CFileException::badSeek},
        {EIO, CFileException::hardIO},
    };
    for (auto [err, cause] : errnoCases)
        EXPECT_EQ(CFileException::ErrnoToException(err), cause) << err;
}

TEST(FileException, ThrowHelpersFillEveryField) {
    // A zero code means success. A throw here would lie outside any handler of this test and fail
    // it.
    CFileException::ThrowOsError(0, u"never"); // no error: nothing thrown
    CFileException::ThrowErrno(0);

    try {
        CFileException::ThrowOsError(ERROR_SHARING_VIOLATION, u"trace.qtf");
        ADD_FAILURE() << "not thrown";
    } catch (CException* e) {
        // Has to hold before the static_cast below, which does no check of its own.
        ASSERT_TRUE(e->IsKindOf(RUNTIME_CLASS(CFileException)));
        auto* fe = static_cast<CFileException*>(e);
        EXPECT_EQ(fe->m_cause, CFileException::sharingViolation);
        EXPECT_EQ(fe->m_lOsError, (LONG)ERROR_SHARING_VIOLATION);
        EXPECT_EQ(fe->m_strFileName, CString(u"trace.qtf"));
        e->Delete();
    }
    TRY {
        CFileException::ThrowErrno(ENOENT, u"gone.hcn");
    }
    // The macros delete the exception at the end of the block, so there is no Delete call as in
    // the plain catch above.
    CATCH(CFileException, e) {
        EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
        EXPECT_EQ(e->m_lOsError, (LONG)ERROR_FILE_NOT_FOUND);
        EXPECT_EQ(MessageOf(e), u"gone.hcn was not found.");
    }
    END_CATCH
    TRY {
        AfxThrowFileException(CFileException::diskFull);
    }
    CATCH(CFileException, e) {
        // Without a system code and a file name the fields take their defaults, -1 and an empty
        // string.
        EXPECT_EQ(e->m_lOsError, -1);
        EXPECT_TRUE(e->m_strFileName.IsEmpty());
    }
    END_CATCH
    EXPECT_EQ(CRuntimeClass::FromName("CFileException"), RUNTIME_CLASS(CFileException));
}

TEST(ArchiveException, CauseAndMessage) {
    TRY {
        AfxThrowArchiveException(CArchiveException::badClass, u"proto.hmp");
    }
    CATCH(CArchiveException, e) {
        EXPECT_EQ(e->m_cause, CArchiveException::badClass);
        EXPECT_EQ(MessageOf(e), u"proto.hmp contained an unexpected object.");
        // Archive exceptions are not derived from file exceptions, so a handler for CFileException
        // does not catch them.
        EXPECT_FALSE(e->IsKindOf(RUNTIME_CLASS(CFileException)));
    }
    END_CATCH
    CArchiveException eof(CArchiveException::endOfFile);
    // With no file name given, the archive message uses the same wording for an unnamed file as
    // the file exceptions do.
    EXPECT_EQ(MessageOf(&eof), u"An attempt was made to access an unnamed file past its end.");
}
