#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class CArchive;
class CObject;

// Set in a class's schema when its reader accepts every stored schema.
inline constexpr uint32_t VERSIONABLE_SCHEMA = 0x80000000u;

// Run-time class record: name, schema (with the versionable flag), base and a creator of an empty
// object, which the archive reader uses to build objects by the class name stored in a file.
struct CRuntimeClass {
    const char* m_lpszClassName;
    uint32_t m_wSchema;
    std::unique_ptr<CObject> (*m_pfnCreateObject)();
    const CRuntimeClass* m_pBaseClass;

    std::unique_ptr<CObject> CreateObject() const;
    bool IsDerivedFrom(const CRuntimeClass* base) const;
    bool IsVersionable() const { return (m_wSchema & VERSIONABLE_SCHEMA) != 0; }
    // The schema number as stored in archives (without the versionable flag).
    uint16_t StoredSchema() const { return static_cast<uint16_t>(m_wSchema & 0xFFFF); }
};

class CObject {
public:
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual void Serialize(CArchive& ar);
    bool IsKindOf(const CRuntimeClass* cls) const;

    static const CRuntimeClass classCObject;
};

// The classes an archive may create by name, in the order they were registered.
class CClassRegistry {
public:
    static void Register(const CRuntimeClass* cls); // registering twice keeps the first place
    static const CRuntimeClass* Find(std::string_view name);
    static const std::vector<const CRuntimeClass*>& Classes();
};

#define RUNTIME_CLASS(cls) (&cls::class##cls)

#define DECLARE_SERIAL(cls)                                                                                            \
public:                                                                                                                \
    static const CRuntimeClass class##cls;                                                                             \
    static const CRuntimeClass* GetThisClass() { return &class##cls; }                                                 \
    const CRuntimeClass* GetRuntimeClass() const override;                                                             \
    static std::unique_ptr<CObject> CreateObject();

#define IMPLEMENT_SERIAL(cls, base, schema)                                                                            \
    const CRuntimeClass cls::class##cls = {#cls, (schema), &cls::CreateObject, RUNTIME_CLASS(base)};                   \
    const CRuntimeClass* cls::GetRuntimeClass() const { return RUNTIME_CLASS(cls); }                                   \
    std::unique_ptr<CObject> cls::CreateObject() { return std::make_unique<cls>(); }
