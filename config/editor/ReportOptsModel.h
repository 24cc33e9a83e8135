#pragma once

#include "config/editor/ConfigEditorModel.h"
#include "platform/FormRow.h"

#include <vector>

// "Production Report" without its window: the report's form and folder, the items of a text or
// CSV report, the style sheet of an XML report and the PDF option.
namespace tarnex::config {

// The entries of the style-sheet list: "None", then the ".xsl" files of the folder (in any case,
// sorted without case), and the stored name when no entry begins with it, so that it is kept.
// `selected` is the entry the stored name selects.
std::vector<CString> StyleSheetChoices(const CString& folder, const CString& stored, int& selected);

class CReportOptsModel : public IConfigPageModel {
public:
    enum Id : int {
        kIdStyle = 3253,
        kIdFixedFolder = 3256,
        kIdFolder = 3258,
        kIdFolderBrowse = 3259,
        kIdPartQuantities = 3107,
        kIdPartExtents = 3109,
        kIdStyleSheet = 3254,
        kIdStyleSheetPath = 3261,
        kIdStyleSheetBrowse = 3255,
        kIdCutSequence = 3122,
    };

    explicit CReportOptsModel(CConfigEditorModel& editor);

    void LoadFromConfig(const CConfigData& config) override;
    void StoreToConfig(CConfigData& config) override;
    const std::vector<CFormRow>& Rows() const { return rows_; }

    // Refills the style-sheet list from the folder, keeping the chosen name.
    void FillStyleSheets();
    const std::vector<CString>& StyleSheets() const { return styleSheets_; }
    bool FolderBrowseEnabled() const { return ReportStyle != 0 && ReportFixedFolder == 1; }
    bool StyleSheetsEnabled() const { return ReportStyle == 2; }

    int ReportStyle = 0, ReportFixedFolder = 0;
    CString ReportFolder;
    int ReportSheetList = 0, ReportClampZones = 0, ReportPartQuantities = 0, ReportQuantitiesPerSheet = 0;
    int ReportPartExtents = 0, ReportRunTimes = 0, ReportWeights = 0, ReportLibraryNames = 0;
    int ReportAllUtilization = 0;
    int ReportUserLineOn[4] = {};
    CString ReportUserLine[4];
    int ReportSheetLineOn[3] = {};
    CString ReportSheetLine[3];
    int StyleSheetIndex = -1;
    CString StyleSheetPath;
    int ReportShowCutSequence = 0;

private:
    CString ChosenStyleSheet() const;

    CConfigEditorModel& editor_;
    std::vector<CFormRow> rows_;
    std::vector<CString> styleSheets_;
    CString storedStyleSheet_;
};

} // namespace tarnex::config
