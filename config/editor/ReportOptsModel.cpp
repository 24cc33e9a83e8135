#include "config/editor/ReportOptsModel.h"

#include "platform/Path.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace tarnex::config {

namespace {

constexpr char16_t kNone[] = u"None";

bool BeginsWithNoCase(const CString& text, const CString& start)
{
    return text.GetLength() >= start.GetLength() && text.Left(start.GetLength()).EqualsNoCase(start);
}

} // namespace

std::vector<CString> StyleSheetChoices(const CString& folder, const CString& stored, int& selected)
{
    std::vector<CString> files;
    std::error_code ec;
    if (!folder.IsEmpty())
        for (const auto& entry : std::filesystem::directory_iterator(ToNative(folder), ec)) {
            std::error_code fileEc;
            if (!entry.is_regular_file(fileEc))
                continue;
            const CString name = FromNative(entry.path().filename().string());
            if (name.GetLength() > 4 && name.Right(4).EqualsNoCase(u".xsl"))
                files.push_back(name);
        }
    std::sort(files.begin(), files.end(), [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
    std::vector<CString> choices = {kNone};
    choices.insert(choices.end(), files.begin(), files.end());
    selected = -1;
    if (stored.IsEmpty())
        return choices;
    for (size_t i = 0; i < choices.size(); ++i)
        if (BeginsWithNoCase(choices[i], stored)) {
            selected = int(i);
            return choices;
        }
    // A style sheet that is not (or not yet) in the folder stays chosen.
    choices.push_back(stored);
    selected = int(choices.size()) - 1;
    return choices;
}

CReportOptsModel::CReportOptsModel(CConfigEditorModel& editor) : editor_(editor)
{
    const auto textOrCsv = [this] { return ReportStyle == 1 || ReportStyle == 3; };
    const auto check = [&](int id, const CString& label, int* member, std::function<bool()> enabled) {
        rows_.push_back(CheckRow(id, label, member, std::move(enabled)));
    };
    rows_.push_back(CFormRow{
        .Id = kIdStyle,
        .Label = u"Report style:",
        .Kind = FormKind::Combo,
        .Member = &ReportStyle,
        .Choices = {u"Don't create report", u"Plain text file", u"XML report file", u"CSV file", u"PDF file"}});
    rows_.push_back(CFormRow{.Id = kIdFixedFolder,
                             .Label = u"Report file directory:",
                             .Kind = FormKind::Radio,
                             .Member = &ReportFixedFolder,
                             .Choices = {u"Same directory as NC file", u"Fixed location:"},
                             .Enabled = [this] { return ReportStyle != 0; }});
    check(3105, u"List of sheet sizes or remnant names in processing order", &ReportSheetList, textOrCsv);
    check(3106, u"Clamp zone dimensions", &ReportClampZones, textOrCsv);
    check(kIdPartQuantities, u"Overall part quantities ", &ReportPartQuantities, textOrCsv);
    check(3108, u"Part quantities per sheet", &ReportQuantitiesPerSheet, textOrCsv);
    check(kIdPartExtents, u"Part extents and setup notes ", &ReportPartExtents,
          [this] { return (ReportStyle == 1 || ReportStyle == 3) && ReportPartQuantities != 0; });
    check(3110, u"Estimated run times and travel distances", &ReportRunTimes, textOrCsv);
    check(3119, u"Part and sheet weights", &ReportWeights, textOrCsv);
    check(3120, u"Process parameter file names", &ReportLibraryNames, textOrCsv);
    check(3121, u"All utilization calculations", &ReportAllUtilization, textOrCsv);
    // The user lines on screen top to bottom: elements 0, 2, 1, 3.
    int line = 0;
    for (int element : {0, 2, 1, 3}) {
        check(3111 + element, CString::Formatted(u"User line %d", ++line), &ReportUserLineOn[element], textOrCsv);
        rows_.push_back(
            CFormRow{.Id = 3115 + element,
                     .Label = {},
                     .Kind = FormKind::Text,
                     .Member = &ReportUserLine[element],
                     .Enabled = [this, textOrCsv, element] { return textOrCsv() && ReportUserLineOn[element] != 0; }});
    }
    for (int element = 0; element < 3; ++element) {
        check(3123 + 2 * element, CString::Formatted(u"Every Sheet line %d", element + 1), &ReportSheetLineOn[element],
              textOrCsv);
        rows_.push_back(
            CFormRow{.Id = 3124 + 2 * element,
                     .Label = {},
                     .Kind = FormKind::Text,
                     .Member = &ReportSheetLine[element],
                     .Enabled = [this, textOrCsv, element] { return textOrCsv() && ReportSheetLineOn[element] != 0; }});
    }
    rows_.push_back(CFormRow{.Id = kIdStyleSheet,
                             .Label = u"XSLT style sheet:",
                             .Kind = FormKind::Combo,
                             .Member = &StyleSheetIndex,
                             .Enabled = [this] { return StyleSheetsEnabled(); }});
    check(kIdCutSequence, u"Show cut sequence in nest pictures", &ReportShowCutSequence,
          [this] { return ReportStyle == 4; });
    LoadFromConfig(editor_.Work());
    editor_.SetPageModel(ConfigPage::ReportOpts, this);
}

void CReportOptsModel::FillStyleSheets()
{
    const CString keep = StyleSheetIndex >= 0 ? ChosenStyleSheet() : storedStyleSheet_;
    styleSheets_ = StyleSheetChoices(StyleSheetPath, keep, StyleSheetIndex);
    for (CFormRow& row : rows_)
        if (row.Id == kIdStyleSheet)
            row.Choices = styleSheets_;
}

CString CReportOptsModel::ChosenStyleSheet() const
{
    return StyleSheetIndex >= 0 && StyleSheetIndex < int(styleSheets_.size()) ? styleSheets_[size_t(StyleSheetIndex)]
                                                                              : CString();
}

void CReportOptsModel::LoadFromConfig(const CConfigData& c)
{
    ReportStyle = c.ReportStyle;
    ReportFixedFolder = c.ReportFixedFolder;
    ReportFolder = c.ReportFolder;
    ReportSheetList = c.ReportSheetList;
    ReportClampZones = c.ReportClampZones;
    ReportPartQuantities = c.ReportPartQuantities;
    ReportQuantitiesPerSheet = c.ReportQuantitiesPerSheet;
    ReportPartExtents = c.ReportPartExtents;
    ReportRunTimes = c.ReportRunTimes;
    ReportWeights = c.ReportWeights;
    ReportLibraryNames = c.ReportLibraryNames;
    ReportAllUtilization = c.ReportAllUtilization;
    for (int i = 0; i < 4; ++i) {
        ReportUserLineOn[i] = c.ReportUserLineOn[i];
        ReportUserLine[i] = c.ReportUserLine[i];
    }
    for (int i = 0; i < 3; ++i) {
        ReportSheetLineOn[i] = c.ReportSheetLineOn[i];
        ReportSheetLine[i] = c.ReportSheetLine[i];
    }
    StyleSheetPath = c.StyleSheetPath;
    ReportShowCutSequence = c.ReportShowCutSequence;
    storedStyleSheet_ = c.ReportStyleSheet;
    StyleSheetIndex = -1;
    FillStyleSheets();
}

void CReportOptsModel::StoreToConfig(CConfigData& c)
{
    c.ReportStyle = ReportStyle;
    c.ReportFixedFolder = ReportFixedFolder;
    c.ReportFolder = ReportFolder;
    c.ReportSheetList = ReportSheetList;
    c.ReportClampZones = ReportClampZones;
    c.ReportPartQuantities = ReportPartQuantities;
    c.ReportQuantitiesPerSheet = ReportQuantitiesPerSheet;
    c.ReportPartExtents = ReportPartExtents;
    c.ReportRunTimes = ReportRunTimes;
    c.ReportWeights = ReportWeights;
    c.ReportLibraryNames = ReportLibraryNames;
    c.ReportAllUtilization = ReportAllUtilization;
    for (int i = 0; i < 4; ++i) {
        c.ReportUserLineOn[i] = ReportUserLineOn[i];
        c.ReportUserLine[i] = ReportUserLine[i];
    }
    for (int i = 0; i < 3; ++i) {
        c.ReportSheetLineOn[i] = ReportSheetLineOn[i];
        c.ReportSheetLine[i] = ReportSheetLine[i];
    }
    c.StyleSheetPath = StyleSheetPath;
    c.ReportShowCutSequence = ReportShowCutSequence;
    // Nothing chosen keeps what was stored.
    c.ReportStyleSheet = StyleSheetIndex >= 0 ? ChosenStyleSheet() : storedStyleSheet_;
}

} // namespace tarnex::config
