/*
 * Checks run-time class information and the diagnostic macros of the object layer. Small classes
 * declared with the DYNAMIC and DYNCREATE macros register themselves, and the tests then reach
 * them by descriptor, by name and through casts. The diagnostic tests switch QX_DEBUG inside one
 * running process and capture stderr, so they depend on the macros following the variable at run
 * time. Captures must be closed before the next one opens, and objects made through a run-time
 * class belong to the test, which deletes them.
 */
#include <afx.h>

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <cstdlib>
#include <string>

namespace {

// Sets or clears QX_DEBUG for one test and restores it afterwards.
class DebugMode {
public:
    explicit DebugMode(bool on) {
        // Copies the old value at once, because the pointer from getenv may stop being valid after
        // setenv. The flag keeps an unset variable apart from one set to an empty value.
        if (const char* old = getenv("QX_DEBUG")) m_old = old, m_hadOld = true;
        if (on)
            setenv("QX_DEBUG", "1", 1);
        else
            unsetenv("QX_DEBUG");
    }
    ~DebugMode() {
        if (m_hadOld)
            setenv("QX_DEBUG", m_old.c_str(), 1);
        else
            unsetenv("QX_DEBUG");
    }

private:
    std::string m_old;
    bool m_hadOld = false;
};

} // namespace

// Test classes at namespace scope, declared as a deliverable would declare them
// (this program is compiled with hidden visibility, like the deliverables).
class CShape : public CObject {
    // Gives type information but no creator, so CreateObject on this class returns null.
    DECLARE_DYNAMIC(CShape)
public:
    int m_corners = 0;
};
IMPLEMENT_DYNAMIC(CShape, CObject)

class CCircle : public CShape {
    DECLARE_DYNCREATE(CCircle)
protected:
    CCircle() { m_radius = 7; } // creatable only through the run-time class
public:
    int m_radius;
};
IMPLEMENT_DYNCREATE(CCircle, CShape)

class CRing : public CCircle {
    DECLARE_DYNCREATE(CRing)
public:
    CRing() = default;
};
IMPLEMENT_DYNCREATE(CRing, CCircle)

class CUnrelated : public CObject {
    DECLARE_DYNAMIC(CUnrelated)
};
IMPLEMENT_DYNAMIC(CUnrelated, CObject)

// A class named like one of the layer's own, to show that a module finds its
// own class first.
namespace twin {
// The namespace makes this a separate C++ type, yet the macros record the name without it. Two
// classes are thus registered as CUserException.
class CUserException : public CObject {
    DECLARE_DYNAMIC(CUserException)
};
IMPLEMENT_DYNAMIC(CUserException, CObject)
} // namespace twin

TEST(RuntimeClass, RecordsNameSizeSchemaBaseAndCreator) {
    CRuntimeClass* circle = RUNTIME_CLASS(CCircle);
    EXPECT_STREQ(circle->m_lpszClassName, "CCircle");
    EXPECT_EQ(circle->m_nObjectSize, (int)sizeof(CCircle));
    // 0xFFFF marks a class without serialization support, which is why IsSerializable is false
    // below.
    EXPECT_EQ(circle->m_wSchema, 0xFFFFu);
    ASSERT_NE(circle->m_pfnGetBaseClass, nullptr);
    EXPECT_EQ(circle->m_pfnGetBaseClass(), RUNTIME_CLASS(CShape));
    EXPECT_EQ(RUNTIME_CLASS(CShape)->m_pfnGetBaseClass(), RUNTIME_CLASS(CObject));
    // CObject ends the chain: it has no function for a base class, so walking upwards must stop at
    // null.
    EXPECT_EQ(RUNTIME_CLASS(CObject)->m_pfnGetBaseClass, nullptr);
    EXPECT_EQ(CCircle::GetThisClass(), circle);
    EXPECT_EQ(RUNTIME_CLASS(CShape)->m_pfnCreateObject, nullptr);

    CObject* made = circle->CreateObject();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetRuntimeClass(), circle);
    // The value 7 is set only in the constructor, so it shows that the object was constructed and
    // not just allocated.
    EXPECT_EQ(static_cast<CCircle*>(made)->m_radius, 7);
    EXPECT_FALSE(made->IsSerializable());
    delete made;

    // Without a creator the call returns null and does not throw.
    EXPECT_EQ(RUNTIME_CLASS(CShape)->CreateObject(), nullptr);
}

TEST(RuntimeClass, KindOfFollowsTheWholeChain) {
    CShape shape;
    CObject* ring = RUNTIME_CLASS(CRing)->CreateObject();
    ASSERT_NE(ring, nullptr);
    // Covers the class itself, each ancestor up to CObject, an unrelated class, a derived class
    // asked of a base object, and a null class, which must give false.
    struct Case {
        const CObject* object;
        CRuntimeClass* cls;
        bool expected;
    } cases[] = {
        {ring, RUNTIME_CLASS(CRing), true},       {ring, RUNTIME_CLASS(CCircle), true},
        {ring, RUNTIME_CLASS(CShape), true},      {ring, RUNTIME_CLASS(CObject), true},
        {ring, RUNTIME_CLASS(CUnrelated), false}, {&shape, RUNTIME_CLASS(CCircle), false},
        {&shape, RUNTIME_CLASS(CShape), true},    {&shape, nullptr, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.object->IsKindOf(c.cls) != FALSE, c.expected)
            << c.object->GetRuntimeClass()->m_lpszClassName << " vs "
            << (c.cls ? c.cls->m_lpszClassName : "null");
    }

    EXPECT_EQ(DYNAMIC_DOWNCAST(CCircle, ring), static_cast<CCircle*>(ring));
    // The checked cast answers null both for an object of another class and for a null pointer, so
    // callers need a single test.
    EXPECT_EQ(DYNAMIC_DOWNCAST(CUnrelated, ring), nullptr);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CShape, (CObject*)nullptr), nullptr);
    EXPECT_EQ(STATIC_DOWNCAST(CShape, ring), static_cast<CShape*>(ring));
    delete ring;
}

TEST(RuntimeClass, FromNameFindsClassesOfEveryModule) {
    EXPECT_EQ(CRuntimeClass::FromName("CCircle"), RUNTIME_CLASS(CCircle));
    EXPECT_EQ(CRuntimeClass::FromName(u"CRing"), RUNTIME_CLASS(CRing));
    // Registered by the platform library, not by this program.
    EXPECT_EQ(CRuntimeClass::FromName("CInvalidArgException"), RUNTIME_CLASS(CInvalidArgException));
    EXPECT_EQ(CRuntimeClass::FromName(u"CObject"), RUNTIME_CLASS(CObject));
    // Names must match whole and with the same case: one differs only in case and another lacks
    // just the last letter.
    for (const char* missing : {"CNoSuchClass", "ccircle", "CCircl", ""})
        EXPECT_EQ(CRuntimeClass::FromName(missing), nullptr) << missing;
    EXPECT_EQ(CRuntimeClass::FromName((LPCSTR) nullptr), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName((LPCWSTR) nullptr), nullptr);
    // The accented letter must not be dropped on the way to a narrow name, or this would wrongly
    // find CCircle.
    EXPECT_EQ(CRuntimeClass::FromName(u"CCircle\u00e9"), nullptr);

    CObject* byName = CRuntimeClass::CreateObject(u"CRing");
    ASSERT_NE(byName, nullptr);
    EXPECT_TRUE(byName->IsKindOf(RUNTIME_CLASS(CRing)));
    delete byName;
    // Null has two causes here: CShape is registered but has no creator, and the other name is not
    // registered.
    EXPECT_EQ(CRuntimeClass::CreateObject("CShape"), nullptr);
    EXPECT_EQ(CRuntimeClass::CreateObject("CNoSuchClass"), nullptr);
}

TEST(RuntimeClass, SameNameInTwoModulesPrefersTheCallersModule) {
    // Makes sure that the two descriptors differ, since otherwise the next check would prove
    // nothing.
    ASSERT_NE(twin::CUserException::GetThisClass(), RUNTIME_CLASS(CUserException));
    EXPECT_EQ(CRuntimeClass::FromName("CUserException"), twin::CUserException::GetThisClass());
}

TEST(RuntimeClass, UnregisteredWhenItsInitObjectGoes) {
    // Static, so the descriptor outlives its registration. The fields are name, object size,
    // schema, no creator, and the function that returns the base class.
    static const CRuntimeClass transient = {"CTransientForTest", 8, 0xFFFF, nullptr, &CObject::GetThisClass};
    {
        // Registers the descriptor for as long as this object lives; its destructor takes the name
        // out again.
        AFX_CLASSINIT init(const_cast<CRuntimeClass*>(&transient));
        EXPECT_EQ(CRuntimeClass::FromName("CTransientForTest"), &transient);
        EXPECT_TRUE(transient.IsDerivedFrom(RUNTIME_CLASS(CObject)));
    }
    EXPECT_EQ(CRuntimeClass::FromName("CTransientForTest"), nullptr);
}

TEST(Diagnostics, AssertOnlyEvaluatesAndReportsInDebugMode) {
    for (bool debug : {false, true}) {
        DebugMode mode(debug);
        int evaluated = 0;
        auto fails = [&] {
            ++evaluated;
            return false;
        };
        testing::internal::CaptureStderr();
        // With debugging off the expression must not run at all, so evaluated stays 0. With it on
        // the failure is reported and execution continues, which lets the next macro write to the
        // same capture.
        ASSERT(fails());
        ASSERT_VALID((CObject*)nullptr);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(evaluated, debug ? 1 : 0);
        if (debug) {
            EXPECT_NE(err.find("assertion failed: fails()"), std::string::npos) << err;
            EXPECT_NE(err.find("object_test.cpp"), std::string::npos) << err;
            EXPECT_NE(err.find("ASSERT_VALID of a null object"), std::string::npos) << err;
        } else {
            EXPECT_EQ(err, "");
        }
    }
}

TEST(Diagnostics, VerifyAlwaysEvaluates) {
    for (bool debug : {false, true}) {
        DebugMode mode(debug);
        int calls = 0;
        testing::internal::CaptureStderr();
        VERIFY(++calls == 1);
        // The first check passes with calls at 1. This one fails with calls at 2, and the count is
        // the same in both modes; only the report depends on debugging.
        VERIFY(++calls == 5);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(calls, 2);
        EXPECT_EQ(err.find("++calls == 1"), std::string::npos);
        EXPECT_EQ(err.find("++calls == 5") != std::string::npos, debug) << err;
    }
}

TEST(Diagnostics, TraceWritesOnlyInDebugMode) {
    {
        DebugMode mode(false);
        testing::internal::CaptureStderr();
        TRACE("hidden %d\n", 1);
        TRACE0("hidden too\n");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
    // Stays in force to the end of the test, unlike the scoped one above.
    DebugMode mode(true);
    testing::internal::CaptureStderr();
    TRACE("narrow %d-%s\n", 42, "x");
    // The text has no line end, yet the check below expects one, so the macro has to supply it.
    TRACE0("plain text");
    // Here %s takes a UTF-16 string, whereas the TRACE call above takes a narrow one. The accented
    // letter must come out as the UTF-8 bytes c3 a9.
    TRACE2("wide %d %s\n", 7, u"w\u00e9");
    // In a narrow format, capital %S stands for a wide argument.
    TRACE("%ld %S\n", (LONG)-5, u"wide in narrow");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("narrow 42-x\n"), std::string::npos) << err;
    EXPECT_NE(err.find("plain text\n"), std::string::npos) << err;
    EXPECT_NE(err.find("wide 7 w\xc3\xa9\n"), std::string::npos) << err;
    EXPECT_NE(err.find("-5 wide in narrow\n"), std::string::npos) << err;
}

TEST(Diagnostics, ValidAddressAndString) {
    char buffer[16] = {};
    EXPECT_FALSE(AfxIsValidAddress(nullptr, 4));
    EXPECT_TRUE(AfxIsValidAddress(buffer, sizeof buffer));
    EXPECT_FALSE(AfxIsValidString((LPCWSTR) nullptr));
    EXPECT_TRUE(AfxIsValidString(u"text"));
    EXPECT_TRUE(AfxIsValidString("text", 4));

    // In debug mode the range must be mapped.
    DebugMode mode(true);
    void* page = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(page, MAP_FAILED);
    EXPECT_TRUE(AfxIsValidAddress(page, 4096));
    // Unmapping the page gives an address that was valid a moment ago and is now known to be
    // unmapped.
    munmap(page, 4096);
    EXPECT_FALSE(AfxIsValidAddress(page, 16));
    // The buffer itself is mapped, but adding this length to its address passes the end of the
    // address space. The check must not be fooled by the wrapped sum.
    EXPECT_FALSE(AfxIsValidAddress(buffer, ~(UINT_PTR)0));
}
