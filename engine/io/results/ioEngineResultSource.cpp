/*
 * Answers the result writers' questions by passing each one on to the engine's C inquiry calls,
 * which fill the caller's records through pointers, and handing back the engine's status code.
 * Names travel through a local character buffer before they become strings. Sequencing is the
 * exception: it drives a whole engine session, feeding it the current layout read through the same
 * inquiries, and its result comes back through ioSequenceResultCB rather than as a return value.
 * The class has no fields, so the position of a walk over torches, totals or sequenced parts is
 * not kept here.
 */
#include "engine/io/results/ioResultSource.h"

#include "engine/api/zorafit.h"
#include "engine/base/nestEngine.h"
#include "engine/io/results/ioResultFiles.h"

namespace zorafit {

namespace {

constexpr std::size_t nameRoom = 1024; // more than any name the engine hands out

class engineSource final : public ioResultSource {
public:
    int nestedParameters(ioNestParameters& p) override
    {
        return NInqNestedParameters(&p.resolution, &p.cutterDiameter, &p.clearance, &p.partOffset, &p.sheetOffset);
    }
    int connectingDistance(double& distance) override { return NInqConnectingDistance(&distance); }
    int resolution(double& resolution) override { return NInqResolution(&resolution); }
    int nestedSheet(ioNestedSheet& s) override
    {
        // Zero-filled so that the copy below reads an empty string, not leftover stack bytes,
        // should the call write no name.
        char name[nameRoom] = {};
        const int r = NInqNestedSheet(name, &s.index, &s.rectangular, &s.length, &s.width, &s.collar, &s.area,
                                      &s.partTypes, &s.partArea, &s.cutArea, &s.nestedLength, &s.nestedWidth);
        s.name = name;
        return r;
    }
    int nextTorch(ioTorch& t) override
    {
        // No index goes in, so callers simply ask again until the status is not 1 or partTypes is
        // 0.
        return NInqLayGetNextTorch(&t.torches, &t.pitch, &t.regionStart, &t.regionEnd, &t.partTypes);
    }
    int partType(int index, std::string& name, int& instances) override
    {
        char text[nameRoom] = {};
        const int r = NInqNestedPartType(index, text, &instances);
        name = text;
        return r;
    }
    int instance(int partType, int index, ioInstance& in) override
    {
        return NInqNestedInstance(partType, index, &in.xll, &in.yll, &in.xMatrix, &in.yMatrix, &in.boxLength,
                                  &in.boxWidth, &in.angle, &in.mirror, &in.identifier);
    }
    int partShape(const std::string& name, int& rectangular, double& length, double& width) override
    {
        return NInqNestedPartShape(name.c_str(), &rectangular, &length, &width);
    }
    int commonEdgeCount(int& count) override { return NInqCommonEdgeCount(&count); }
    int commonEdge(int index, ioCommonEdge& e) override
    {
        return NInqCommonEdge(index, &e.partId, &e.x1, &e.y1, &e.x2, &e.y2, &e.commonPartId, &e.cx1, &e.cy1, &e.cx2,
                              &e.cy2);
    }
    int sheetTotalNested(std::string& name, int& layouts) override
    {
        char text[nameRoom] = {};
        const int r = NInqSheetTotalNested(text, &layouts);
        name = text;
        return r;
    }
    int partNested(std::string& name, int& nested) override
    {
        char text[nameRoom] = {};
        const int r = NInqPartNested(text, &nested);
        name = text;
        return r;
    }
    int nextSequencedPart(int& id) override { return NInqSequencedPart(&id); }

    int sequenceLayout(const ioSequenceSettings& s) override
    {
        // The calls are nested in brackets: parameters between NStartSetSeqParams and
        // NEndSetSeqParams, then the layout between NStartLayoutInput and NEndLayoutInput, and
        // only then the run itself. The result callback is registered first, and it writes to the
        // stream that ioWriteSequenceResult has put in the shared state.
        NStartAutoSeq();
        NSetSequenceResultCB(ioSequenceResultCB);
        NStartSetSeqParams();
        NSetMaxNeighborDistance(s.maxNeighbourDistance);
        NSetThermalDistance(s.thermalDistance);
        NSetSequenceCorner(s.startCorner);
        NSetQuickSeqGen(s.quick);
        NSetSeqByLeadEnts(s.byLeadEntities);
        // Only an exact "X" gives 1; an empty or lower-case direction gives 2.
        NSetSequenceDirection(s.direction == "X" ? 1 : 2);
        NSetSequenceStyle(s.style);
        NSetMultiTorchInfo(30, s.autoclamping);
        NEndSetSeqParams();
        NStartLayoutInput();
        ioNestedSheet sheet;
        nestedSheet(sheet);
        NAddNestedSheet(sheet.name.c_str(), sheet.rectangular, sheet.length, sheet.width);
        ioTorch t;
        // The guard bounds the walk, so a source that kept answering 1 could not hold the program
        // here.
        for (int guard = 0; guard < 100000 && nextTorch(t) == 1 && t.partTypes != 0; ++guard) {
            // Part types and instances count from 1, so the loops run up to and including their
            // counts.
            for (int i = 1; i <= t.partTypes; ++i) {
                std::string name;
                int count = 0;
                partType(i, name, count);
                for (int j = 1; j <= count; ++j) {
                    ioInstance in;
                    instance(i, j, in);
                    NAddPartToSequece(name.c_str(), in.identifier, t.torches, t.pitch, in.xMatrix, in.yMatrix,
                                      in.angle);
                }
            }
        }
        NEndLayoutInput();
        NAutoSeqParts();
        NCloseAutoSeq();
        return 1;
    }

    // The layout writer adds the copies to ioState itself, so this source has nothing left to
    // record.
    void countCopies(int) override {}

    std::string timerReport() override
    {
        // An empty string means the timer is switched off, and the summary writer then makes no
        // report file.
        nestEngine& e = nestCurrentEngine();
        return e.timerSwitch ? e.order.timer.summary() : std::string();
    }
};

} // namespace

std::unique_ptr<ioResultSource> ioEngineResultSource() { return std::make_unique<engineSource>(); }

} // namespace zorafit
