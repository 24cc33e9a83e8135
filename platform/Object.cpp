/*
 * Links class records into a chain through their base pointers, with CObject at the root, and
 * keeps a list in which a record can be found by class name. IsKindOf gets the object's own record
 * through a virtual call and walks up that chain.
 */
#include "platform/Object.h"

#include <cstring>

const CRuntimeClass CObject::classCObject = {"CObject", 0xFFFF, nullptr, nullptr};

std::unique_ptr<CObject> CRuntimeClass::CreateObject() const
{
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    // Starts at the class itself, so a class counts as derived from itself; records are compared
    // by address.
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
        if (c == base)
            return true;
    return false;
}

const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

void CObject::Serialize(CArchive&) {}

bool CObject::IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }

namespace {

std::vector<const CRuntimeClass*>& RegistryList()
{
    // Built on first use, so registering during static initialisation works in any order.
    static std::vector<const CRuntimeClass*> list;
    return list;
}

} // namespace

void CClassRegistry::Register(const CRuntimeClass* cls)
{
    auto& list = RegistryList();
    for (const CRuntimeClass* c : list)
        if (c == cls)
            return;
    list.push_back(cls);
}

const CRuntimeClass* CClassRegistry::Find(std::string_view name)
{
    for (const CRuntimeClass* c : RegistryList())
        if (name == c->m_lpszClassName)
            return c;
    return nullptr;
}

const std::vector<const CRuntimeClass*>& CClassRegistry::Classes() { return RegistryList(); }
