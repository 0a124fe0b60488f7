#include <afx.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// An exception that counts its destructions, to see who deletes it.
class CCountedException : public CException {
public:
    static int s_destroyed;
    ~CCountedException() override { ++s_destroyed; }
};
int CCountedException::s_destroyed = 0;

std::u16string MessageOf(const CException* e, UINT room = 256) {
    WCHAR buffer[256] = {u'#'};
    if (!e->GetErrorMessage(buffer, room)) return u"<none>";
    return buffer;
}

struct HookCall {
    std::u16string text;
    bool hadText = false;
    UINT type = 0;
    UINT id = 0;
    int calls = 0;
};
HookCall g_hook;

int RecordingHook(LPCWSTR text, UINT type, UINT id) {
    g_hook.hadText = text != nullptr;
    g_hook.text = text ? text : u"";
    g_hook.type = type;
    g_hook.id = id;
    ++g_hook.calls;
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
        try {
            c.thrower();
        } catch (CException* e) {
            caught = true;
            EXPECT_TRUE(e->IsKindOf(c.cls)) << c.cls->m_lpszClassName;
            EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CSimpleException)));
            EXPECT_EQ(MessageOf(e), c.message);
            e->Delete();
        }
        EXPECT_TRUE(caught) << c.cls->m_lpszClassName;
    }
}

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
        EXPECT_EQ(MessageOf(e), u"Out of memory.");
        e->Delete();
    }
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(first, second);
}

TEST(Exceptions, MessageIsCutToTheBuffer) {
    CInvalidArgException e(FALSE);
    EXPECT_EQ(MessageOf(&e, 5), u"Enco");
    EXPECT_EQ(MessageOf(&e, 1), u"");
    WCHAR one = u'#';
    EXPECT_FALSE(e.GetErrorMessage(&one, 0));
    EXPECT_EQ(one, u'#');
    EXPECT_FALSE(e.GetErrorMessage(nullptr, 10));
    CCountedException plain;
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
    AND_CATCH(CCountedException, e) {
        handler = 2;
        EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CException)));
    }
    END_CATCH
    EXPECT_EQ(handler, 2);
    EXPECT_EQ(CCountedException::s_destroyed, 1);

    // A handler that deletes the object itself, as try/catch code does.
    TRY {
        THROW(new CCountedException);
    }
    CATCH_ALL(e) {
        e->Delete();
    }
    END_CATCH_ALL
    EXPECT_EQ(CCountedException::s_destroyed, 2);

    // A handler left by a new exception still deletes the one it caught.
    TRY{TRY{THROW(new CCountedException);
}
CATCH_ALL(e) {
    AfxThrowUserException();
}
END_CATCH_ALL
}
CATCH(CUserException, e) {
    handler = 3;
}
END_CATCH
EXPECT_EQ(handler, 3);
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
    THROW_LAST();
}
END_CATCH_ALL
}
CATCH(CCountedException, e) {
    outer = e;
    EXPECT_EQ(CCountedException::s_destroyed, 0);
}
END_CATCH
EXPECT_EQ(inner, outer);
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
    EXPECT_EQ(CCountedException::s_destroyed, 1);
    e->Delete();
}
EXPECT_EQ(CCountedException::s_destroyed, 2);
}

TEST(Exceptions, StackExceptionIsNotDeleted) {
    CCountedException::s_destroyed = 0;
    {
        CCountedException onStack;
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
    EXPECT_EQ(CCountedException::s_destroyed, 1);
}

TEST(Exceptions, ReportErrorGoesThroughTheHook) {
    qx::ReportErrorHook previous = qx::SetReportErrorHook(RecordingHook);
    g_hook = {};

    CNotSupportedException withText(FALSE);
    EXPECT_EQ(withText.ReportError(0x30, 99), 7);
    EXPECT_TRUE(g_hook.hadText);
    EXPECT_EQ(g_hook.text, u"An unsupported operation was attempted.");
    EXPECT_EQ(g_hook.type, 0x30u);

    // Without a message of its own the string resource is shown instead...
    CCountedException noText;
    noText.ReportError(0, 1234);
    EXPECT_FALSE(g_hook.hadText);
    EXPECT_EQ(g_hook.id, 1234u);
    // ... or the general text when there is none either.
    noText.ReportError();
    EXPECT_TRUE(g_hook.hadText);
    EXPECT_EQ(g_hook.text, u"No error message is available.");
    EXPECT_EQ(g_hook.calls, 3);

    EXPECT_EQ(qx::SetReportErrorHook(previous), &RecordingHook);
}

TEST(Exceptions, ReportErrorWithoutHookWritesStderr) {
    qx::ReportErrorHook previous = qx::SetReportErrorHook(nullptr);
    CResourceException e(FALSE);
    testing::internal::CaptureStderr();
    EXPECT_EQ(e.ReportError(), 1); // IDOK
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "A required resource was unavailable.\n");
    qx::SetReportErrorHook(previous);
}
