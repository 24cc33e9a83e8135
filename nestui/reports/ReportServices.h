#pragma once

#include "nestui/reports/NestReport.h"

#include <memory>
#include <utility>
#include <vector>

class CConfigData;

namespace tarnex::reports {

// The layout drawn by the nest model: its parts labelled by cut number with the sequence, by their
// part's line in the summary without it, as the sheet table beside the picture numbers them.
class CLayoutPictures final : public ILayoutPictures {
public:
    std::unique_ptr<CPartImage> LayoutPicture(const CNest& nest, const CNestLayout& layout, int size,
                                              int mode) const override;
};

// The run time of each part as the plot of the written program measures it: the time between the
// program's "PART:" and "PART END" comments, averaged over the part's occurrences.
class CPlotPartRunTimes final : public IPartRunTimes {
public:
    // `config` gives the machine the plot times.
    explicit CPlotPartRunTimes(const CConfigData& config) : config_(config) {}

    // Times the program and the subprograms it calls: the interpreter's status. A program that
    // cannot be read or does not run to its end leaves every part without a time.
    int ReadProgram(const CString& programPath) override;
    double RunTimePerPart(const CPart& part) const override;
    std::vector<CSheetTimes> SheetTimes() const override { return sheets_; }
    std::vector<CString> Libraries() const override { return libraries_; }

private:
    const CConfigData& config_;
    std::vector<std::pair<CString, double>> times_;
    std::vector<CSheetTimes> sheets_;
    std::vector<CString> libraries_;
};

} // namespace tarnex::reports
