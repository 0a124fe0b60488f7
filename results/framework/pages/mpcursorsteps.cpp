/*
 * Keeps a registry of cursor-step functions keyed by page class name, beside a fixed table that
 * gives the class name for a record type. A caller can go from type to name to function, and
 * either lookup may yield null. The scoped object swaps one entry in and puts the former binding
 * back when destroyed.
 */
#include "mpcursorsteps.h"

#include <map>
#include <string>

namespace {

// The function-local static is built on first use, so registrations made during static
// initialisation of other files find the map ready.
std::map<std::string, MpCursorStepFn>& Steps() {
    static std::map<std::string, MpCursorStepFn> steps;
    return steps;
}

struct TypeClass {
    WORD type;
    const char* pageClass;
};
const TypeClass kTypeClasses[] = {
    {101, "CVdslGraph"},    {132, "CVdslSnrGraph"}, {146, "CDmtScope"},      {159, "CDmtScope"},
    {286, "CDmtScope"},     {148, "CVdslQlnGraph"}, {149, "CVdslHlogGraph"}, {154, "CLineScope"},
    {175, "CLineScope"},    {185, "CLineScope"},    {205, "CLineScope"},     {320, "CLineScope"},
    {394, "CLineScope"},    {395, "CLineScope"},    {411, "CLineScope"},     {412, "CLineScope"},
    {164, "CTDRGraph"},     {176, "CTDRGraph"},     {186, "CTDRGraph"},      {194, "CTDRGraph"},
    {198, "CTDRGraph"},     {199, "CTDRGraph"},     {413, "CTDRGraph"},      {414, "CTDRGraph"},
    {166, "CLQReceive"},    {179, "CLQMasterQLN"},  {188, "CLQMasterQLN"},   {180, "CLQMasterSATN"},
    {189, "CLQMasterSATN"}, {181, "CLQMasterSNR"},  {190, "CLQMasterSNR"},   {182, "CLQMasterBpT"},
    {191, "CLQMasterBpT"},  {517, "CAdslBits"},     {518, "CAdslSnr"},
};

} // namespace

void MpRegisterPageCursorStep(const char* pageClass, MpCursorStepFn step) {
    if (pageClass) Steps()[pageClass] = step;
}

MpCursorStepFn MpFindPageCursorStep(const char* pageClass) {
    if (!pageClass) return nullptr;
    auto it = Steps().find(pageClass);
    return it == Steps().end() ? nullptr : it->second;
}

// Compares the whole value, with no bits masked off. Several types may share a class: 146, 159 and
// 286 all give "CDmtScope".
const char* MpCursorPageClassOfType(WORD type) {
    for (const TypeClass& row : kTypeClasses)
        if (row.type == type) return row.pageClass;
    return nullptr;
}

MpScopedPageCursorStep::MpScopedPageCursorStep(const char* pageClass, MpCursorStepFn step)
    : m_pszClass(pageClass), m_pfnSaved(MpFindPageCursorStep(pageClass)) {
    MpRegisterPageCursorStep(pageClass, step);
}

MpScopedPageCursorStep::~MpScopedPageCursorStep() {
    if (!m_pszClass) return;
    // A null saved step means there was no function to restore, so the entry is erased.
    if (m_pfnSaved)
        Steps()[m_pszClass] = m_pfnSaved;
    else
        Steps().erase(m_pszClass);
}
