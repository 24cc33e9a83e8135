#pragma once

// A job file written from the records its reader holds, laid out with tabs, read back by the
// reader to the same records. Only fields that differ from their start values are written,
// with the few exceptions the layout keeps.

#include <fstream>
#include <string>
#include <string_view>

#include "engine/io/nip/nipParameters.h"
#include "engine/io/nip/nipPartList.h"
#include "engine/io/nip/nipSettings.h"
#include "engine/io/nip/nipSheetList.h"

namespace zorafit {

class NipWriter {
public:
    NipWriter() = default;
    NipWriter(const NipWriter&) = delete;
    NipWriter& operator=(const NipWriter&) = delete;
    virtual ~NipWriter() = default;

    // False when the name is empty or the file cannot be made; an existing file is replaced.
    bool open(const std::string& path);
    // Closes the file; false when any of it could not be written.
    bool close();

    // Each writes one top-level group, nothing when given no record; the lists also nothing
    // when they hold no part or sheet.
    void writeSettings(const NipSettingsSection* settings);
    void writeParameters(const NipParametersSection* parameters);
    void writePartList(const NipPartListSection* partList);
    void writeSheetList(const NipSheetListSection* sheetList);

    void writeFlatEnd(const NipFlatEndSection* group);
    void writeOptimizer(const NipOptimizerParamsSection* group);
    void writeMasterPlate(const NipMasterPlateParamsSection* group);
    void writeShearParams(const NipShearParamsSection* group);
    void writeStripParams(const NipStripParamsSection* group);
    void writeParallelogramParams(const NipPrlgmParamsSection* group);
    void writeCuttingSequence(const NipCutSeqParamsSection* group);
    void writeCutterPath(const NipCutterPathParamsSection* group);
    // Named so that it switches guillotine cuts on only when the job has them on.
    void writeGuillotinCut(const NipGuillotinParamsSection* group, bool switchedOn);

    void writeMultiTorch(const NipMultiTorchSection* group);
    void writeLocalArea(const NipLocalAreaSection* group);
    void writeSheetShearParams(const NipSheetShearParamsSection* group);
    void writeCollarParams(const NipSheetCollarParamsSection* group);

private:
    void header(int tabs, std::string_view name);
    void footer(int tabs);
    void line(int tabs, std::string_view key, std::string_view separator, const std::string& value);
    // Each writes its line only when the value is set.
    void text(int tabs, std::string_view key, std::string_view separator, const std::string& value);
    void integer(int tabs, std::string_view key, std::string_view separator, int value);
    void real(int tabs, std::string_view key, std::string_view separator, double value);
    // A group none of whose lines was written would read back as no group at all, so it gets
    // this line, whose value reads back as the record holds it.
    void keep(int tabs, std::string_view key, std::string_view separator, const std::string& value);
    void part(const NipPartSection& part);
    void sheet(const NipSheetSection& sheet);

    std::ofstream out_;
    // What ends an entry line: some groups write a blank before the parenthesis.
    std::string_view closer_ = ")";
    // Whether the group opened last has a line yet.
    bool wrote_ = false;
};

} // namespace zorafit
