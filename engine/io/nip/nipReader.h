#pragma once

// A job file read into its syntax tree and the four records of its top-level groups, found in
// the order SETTINGS, PARAMETERS, PARTLIST, SHEETLIST.

#include <memory>
#include <string>
#include <string_view>

#include "engine/base/nestCallbackTypes.h"
#include "engine/io/nip/nipParameters.h"
#include "engine/io/nip/nipPartList.h"
#include "engine/io/nip/nipSettings.h"
#include "engine/io/nip/nipSheetList.h"
#include "engine/io/nip/nipTree.h"

namespace zorafit {

// Why a read failed, for the messages that say so.
enum class nipReadFault {
    none,
    cannotOpen,
    syntax,     // a chunk too long or groups nested too deep
    noSettings, // the group missing, out of order or empty
    noParameters,
    noPartList,
    noSheetList,
    badNumber, // a number no field holds (nipFirstBadNumber)
};

class NipReader {
public:
    NipReader() = default;
    NipReader(const NipReader&) = delete;
    NipReader& operator=(const NipReader&) = delete;
    virtual ~NipReader() = default;

    // 1 when the last group's step said so (the sheet list's never does), else 0.
    int parse(std::string_view text);
    void clear();
    // Writes the four records as a job file: 1, or 0 when the file could not be made or written.
    int writeBack(const std::string& path) const;

    NipSettingsSection* settings() const { return settings_.get(); }
    NipParametersSection* parameters() const { return parameters_.get(); }
    NipPartListSection* partList() const { return partList_.get(); }
    NipSheetListSection* sheetList() const { return sheetList_.get(); }
    const Section& root() const { return root_; }

    // True when all four records exist.
    bool complete() const { return settings_ && parameters_ && partList_ && sheetList_; }
    nipReadFault fault() const { return fault_; }
    const nipSyntaxResult& syntax() const { return syntax_; }

private:
    Section root_;
    std::unique_ptr<NipSettingsSection> settings_;
    std::unique_ptr<NipParametersSection> parameters_;
    std::unique_ptr<NipPartListSection> partList_;
    std::unique_ptr<NipSheetListSection> sheetList_;
    nipReadFault fault_ = nipReadFault::none;
    nipSyntaxResult syntax_;
};

// The one job the engine's batch side reads at a time.
NipReader& nipReader();

// 1 when the file opened and all four records exist afterwards, else 0.
int nipReadFile(const std::string& path);
int nipRelease();
// 0 when the job read last was written to the file, -1 when it could not be.
int nipWriteFile(const std::string& path);
int nipGetSettings(NipSettingsSection*& record);
int nipGetParameters(NipParametersSection*& record);
int nipGetPartList(NipPartListSection*& record);
int nipGetSheetList(NipSheetListSection*& record);

// The catalogue messages of a failed read, reported fatal through the engine's handler: 201 with
// the file's name, then the message naming the group that was missing or out of order, or the
// refusal of the text with its line.
void nipReportReadFailure(const std::string& path, const NipReader& reader, nestErrorCB report);

} // namespace zorafit
