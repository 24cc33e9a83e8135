// The archive reader on arbitrary bytes: objects of a small class family with strings, counts,
// times and nested objects. It must fail with its exception, never crash or hang.
#include "platform/Archive.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

class CFuzzLeaf : public CObject {
    DECLARE_SERIAL(CFuzzLeaf)
public:
    void Serialize(CArchive& ar) override
    {
        // Only loading is handled. The fields are taken in a fixed order, number, text, then time,
        // and that order is the layout the input is read by.
        if (ar.IsLoading()) {
            ar >> value >> text;
            when = ar.ReadTime();
        }
    }
    int32_t value = 0;
    CString text;
    int64_t when = 0;
};
IMPLEMENT_SERIAL(CFuzzLeaf, CObject, 1)

class CFuzzNode : public CObject {
    DECLARE_SERIAL(CFuzzNode)
public:
    void Serialize(CArchive& ar) override
    {
        if (!ar.IsLoading())
            return;
        const uint32_t schema = ar.GetObjectSchema();
        ar >> name;
        // A node of schema 1 has no leaf in its data: its child count follows the name directly.
        // Reading a leaf there would take the count's bytes for an object.
        if (schema >= 2)
            leaf = ar.ReadObjectAs<CFuzzLeaf>();
        const int32_t n = ar.ReadCount(2);
        for (int32_t i = 0; i < n; ++i)
            children.push_back(ar.ReadObjectAs<CFuzzNode>());
    }
    CString name;
    std::unique_ptr<CFuzzLeaf> leaf;
    std::vector<std::unique_ptr<CFuzzNode>> children;
};
IMPLEMENT_SERIAL(CFuzzNode, CObject, VERSIONABLE_SCHEMA | 3)

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Both classes are registered once, before the first archive is opened.
    static const bool registered = [] {
        CClassRegistry::Register(RUNTIME_CLASS(CFuzzLeaf));
        CClassRegistry::Register(RUNTIME_CLASS(CFuzzNode));
        return true;
    }();
    (void)registered;
    // Only the archive's own exception is an accepted end; another type leaves the function and
    // fails the run.
    try {
        CArchive ar(std::span<const uint8_t>(data, size));
        while (!ar.AtEnd())
            ar.ReadObject(RUNTIME_CLASS(CObject));
    } catch (const CArchiveException&) {}
    return 0;
}
