#pragma once

// User-defined trials: named sets of changes to a nesting job, one option per change, read from
// a trial request file and written back as a results file of the same line form.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/nip/nipTree.h"

namespace zorafit {

class ChangedPartAttributes : public Section {
public:
    std::string target = "$";
    std::string fitType = "$";
    int partPriority = -9999;
    std::string partComEdge = "$";
    std::string partFreeRot = "$";
    double stepAngle = -9999.0;
};

class ChangedSheetAttributes : public Section {
public:
    std::string target = "$";
    std::string nestCorner = "$";
    std::string multiCornerNest = "$";
    std::string nestDirn = "$";
};

class ChangedParameters : public Section {
public:
    std::string partSeqType = "$";
    std::string exactNest = "$";
    std::string accurateNest = "$";
    std::string vortaxelNest = "$";
    std::string target = "$";
};

class UserDefinedTrial : public Section {
public:
    // Each adds the change when the key holds a whole option name of its group; a key naming
    // only part of one adds nothing, so no change is kept without its option. True when added.
    bool addPartChange(const std::string& target, const std::string& key, const std::string& value);
    bool addSheetChange(const std::string& target, const std::string& key, const std::string& value);
    bool addParameterChange(const std::string& target, const std::string& key, const std::string& value);

    std::vector<std::unique_ptr<ChangedPartAttributes>> partChanges;
    std::vector<std::unique_ptr<ChangedSheetAttributes>> sheetChanges;
    std::vector<std::unique_ptr<ChangedParameters>> parameterChanges;
    std::string trialName = "$";
};

class UDTReqHandler {
public:
    UDTReqHandler() = default;
    UDTReqHandler(const UDTReqHandler&) = delete;
    UDTReqHandler& operator=(const UDTReqHandler&) = delete;
    virtual ~UDTReqHandler() = default;

    // 0 when the file cannot be opened, else 1 after reading it whole.
    int readRequestFile(const std::string& path);
    void readRequestText(std::string_view text);
    // Writes every closed trial; nothing when there is none or the file cannot be made. 0.
    int writeResultsFile(const std::string& path);
    std::string resultsText() const;

    // Whether the key is part of one of the group's option names (an empty key is).
    static bool isPartOption(std::string_view key);
    static bool isSheetOption(std::string_view key);
    static bool isParameterOption(std::string_view key);

    // The trials an END line closed, in file order.
    std::vector<std::unique_ptr<UserDefinedTrial>> trials;

private:
    static void writeTrial(std::string& out, const UserDefinedTrial& trial);
    static void writePartChange(std::string& out, const ChangedPartAttributes& change);
    static void writeSheetChange(std::string& out, const ChangedSheetAttributes& change);
    static void writeParameterChange(std::string& out, const ChangedParameters& change);
};

// Reads the request file when a name is given and writes the results file when one is given. 0.
int nipProcessTrialFiles(const char* requestPath, const char* resultsPath);

} // namespace zorafit
