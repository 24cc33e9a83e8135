// Reading and writing part-sized XML documents: every data file of the program goes this way.
#include "common/XmlDoc.h"

#include <benchmark/benchmark.h>

namespace {

// A document shaped like a part file: features with a few dozen path elements each.
CString MakeDocument(int features)
{
    CXmlDoc doc(u"Part");
    doc.SetAttribInt(u"Version", 14);
    for (int f = 0; f < features; ++f) {
        doc.AddChildElem(u"Feature");
        doc.SetChildAttribInt(u"Type", f % 12);
        // Steps into the feature just added, so the vectors become its children. OutOfElem below
        // must match it, or the next feature would be nested in this one.
        doc.IntoElem();
        for (int v = 0; v < 40; ++v) {
            doc.AddChildElem(u"Vector");
            doc.SetChildAttribInt(u"G", 1 + v % 3);
            // Steps of 1/32 need just the five decimals asked for: f = 2 and v = 4 give 2.5 +
            // 0.125 = 2.625.
            doc.SetChildAttribDouble(u"X", f * 1.25 + v * 0.03125, 5);
            doc.SetChildAttribDouble(u"Y", v * 0.5, 5);
        }
        doc.OutOfElem();
    }
    return doc.GetDoc();
}

void BM_ParseAndRead(benchmark::State& state)
{
    const CString text = MakeDocument(static_cast<int>(state.range(0)));
    int64_t elements = 0;
    for (auto _ : state) {
        CXmlDoc doc;
        doc.SetDoc(text);
        doc.IntoElem();
        double sum = 0;
        while (doc.FindElem(u"Feature")) {
            doc.IntoElem();
            while (doc.FindElem(u"Vector")) {
                double x = 0;
                doc.GetAttribDouble(u"X", x);
                sum += x;
                ++elements;
            }
            // Returns to the feature level, so that the outer search goes on with the next feature
            // and not among the vectors.
            doc.OutOfElem();
        }
        benchmark::DoNotOptimize(sum);
    }
    // Items are vectors, 40 to a feature, so the argument 10 makes 400 per iteration.
    state.SetItemsProcessed(elements);
}
BENCHMARK(BM_ParseAndRead)->Arg(10)->Arg(200);

void BM_BuildAndEncode(benchmark::State& state)
{
    int64_t bytes = 0;
    for (auto _ : state) {
        CXmlDoc doc;
        // The document is built, turned into text and set again inside the timing, so the rate
        // covers those steps as well as the encoding.
        doc.SetDoc(MakeDocument(static_cast<int>(state.range(0))));
        const std::string file = doc.EncodeForFile();
        bytes += static_cast<int64_t>(file.size());
        benchmark::DoNotOptimize(file.data());
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_BuildAndEncode)->Arg(10)->Arg(200);

} // namespace
