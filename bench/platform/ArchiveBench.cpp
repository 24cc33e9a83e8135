// Reading archives of many small objects, as old part files and configurations are.
#include "platform/Archive.h"

#include <benchmark/benchmark.h>

namespace {

// Measures how fast an archive gives back many small objects. Serialize writes and reads the four
// fields in one order, which must stay the same in both branches. The class is registered first, n
// elements are written once, and each timed iteration reads the whole buffer from the start
// through a new archive.
class CBenchElement : public CObject {
    DECLARE_SERIAL(CBenchElement)
public:
    int32_t g = 1;
    float x = 0, y = 0;
    CString note;
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << g << x << y << note;
        else
            ar >> g >> x >> y >> note;
    }
};
IMPLEMENT_SERIAL(CBenchElement, CObject, 1)

void BM_ReadObjects(benchmark::State& state)
{
    CClassRegistry::Register(RUNTIME_CLASS(CBenchElement));
    CArchive out;
    const int n = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<CBenchElement>> elements;
    for (int i = 0; i < n; ++i) {
        auto e = std::make_unique<CBenchElement>();
        e->x = static_cast<float>(i);
        e->note = u"arc";
        out.WriteObject(e.get());
        // Kept alive until writing ends, so no two elements share an address; an archive that
        // tracks objects by pointer would take them for one.
        elements.push_back(std::move(e));
    }
    for (auto _ : state) {
        CArchive in(out.Buffer());
        for (int i = 0; i < n; ++i)
            benchmark::DoNotOptimize(in.ReadObjectAs<CBenchElement>());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ReadObjects)->Arg(1000)->Arg(100000);

} // namespace
