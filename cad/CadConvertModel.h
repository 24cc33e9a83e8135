#pragma once

#include "cad/CadConvertSettings.h"
#include "cad/records/LayerItem.h"
#include "platform/CString.h"
#include "platform/CTypedPtrList.h"
#include "platform/FormRow.h"

#include <vector>

class CConfigData;
class CLaserReg;
class CProcParmEntry;

namespace tarnex {
class IInteraction;
}

namespace tarnex::cad {

// The conversion dialog ("Cad File Convert", or "Cad Batch Convert" before a batch) without its
// window: the settings record it fills, the output name, the material and process chosen, the
// rules that show and enable its controls, its rows, and what Browse, a change of "Convert to" or
// of the material, and "Convert" do. The pages edit the record's part properties.
class CCadConvertModel {
public:
    enum : int {
        kDialogId = 242,
        kOutput = 1690,
        kOutputLabel = 1493,
        kBrowse = 1398,
        kConvertTo = 1504,
        kUnits = 1505,
        kEndpointTol = 1372,
        kEndpointUnits = 1379,
        kOpenPaths = 1373,
        kJoin = 1374,
        kCleanup = 1375,
        kFeatAvoid = 1507,
        kCloseDrawing = 1508,
        kConvertText = 1510,
        kFont = 1797,
        kTextProcess = 1796,
        kMaterial = 1105,
        kTabs = 1801,
        kPropsGroup = 1803,
    };
    // The dialog's boxes of rows: the output name, the conversion settings beside the text
    // settings, and the material over the part properties' pages.
    static constexpr const char16_t* kGroupOutput = u"Output";
    static constexpr const char16_t* kGroupSettings = u"Settings";
    static constexpr const char16_t* kGroupText = u"Text";
    static constexpr const char16_t* kGroupMaterial = u"Default Part Properties";

    // One drawing: `drawingInch` and `layers` are the drawing's, `hasText` whether it has texts
    // to convert. A batch passes no layers, inches and text. `inchDisplay` is the program's
    // display unit.
    CCadConvertModel(CConfigData& config, CLaserReg& settings, IInteraction& interaction, const CString& drawingPath,
                     bool batch, int drawingInch, const CTypedPtrList<CLayerItem>* layers, bool hasText,
                     bool inchDisplay);

    // The values the dialog shows when it opens: the material item chosen by the stored text
    // (its beginning, without case), else the first item whose text is then stored; its part
    // properties copied into the record; the stroke fonts after "Don't change font".
    void Init(const std::vector<CString>& strokeFonts);

    CadConvertSettings Settings;
    CString OutputName;
    // The drawing declares its unit: OK leaves "CAD Units", which decides for drawings that do not.
    bool DrawingDeclaresUnit = false;
    // The material item, -1 without process entries; the font item, 0 "Don't change font".
    int MaterialIndex = -1;
    int FontIndex = 0;

    bool IsBatch() const { return batch_; }
    bool HasText() const { return hasText_; }
    bool InchDisplay() const { return inchDisplay_; }
    const CTypedPtrList<CLayerItem>* DrawingLayers() const { return layers_; }
    const CString& DrawingPath() const { return drawingPath_; }

    CString Caption() const;
    CString OutputLabel() const;
    std::vector<CString> MaterialChoices() const;
    std::vector<CString> FontChoices() const;
    std::vector<CString> TextProcessChoices() const;

    // Show and enable rules.
    bool IsPart() const { return Settings.ConvertTo == kConvertToPart; }
    bool CloseDrawingShown() const { return !batch_; }
    bool TextShown() const { return hasText_ && IsPart(); }
    bool TextOptionsEnabled() const { return TextShown() && Settings.ConvertText != 0; }
    // The material combo, the tabs with their pages and the properties group.
    bool PartPropertiesShown() const { return IsPart(); }

    // The dialog's own rows (not the pages'), in tab order.
    std::vector<CFormRow> Rows();
    // After a saving exchange: the font item becomes "CAD Change Font" and "CAD Font".
    void TakeFont();

    // "Convert to" changed (its value is in the record already): the output name follows.
    void ConvertToChanged();
    // The material item changed: its text is stored and its part properties replace the record's.
    void MaterialChanged(int index);

    // What "Browse..." asks for: a folder in a batch, else a part or sheet file to save.
    struct CBrowse {
        bool Folder = false;
        CString Filter;
        CString Extension;
        CString Title;
        CString StartFolder;
        CString Name;
    };
    CBrowse Browse() const;
    // The folder or file chosen becomes the output name.
    void Browsed(const CString& chosen);

    // "Convert" after every value passed: the part properties go into the chosen process entry
    // (without the rows that repeat the default process) and the entries' file is written (a
    // failure is said, naming the file, and the conversion goes on); the CAD values go into the
    // settings; the output folder is remembered and the output name gets its extension.
    void Commit();

private:
    CProcParmEntry* Entry(int index) const;
    CString OutputFolder(int convertTo) const;

    CConfigData& config_;
    CLaserReg& settings_;
    IInteraction& interaction_;
    CString drawingPath_;
    bool batch_;
    const CTypedPtrList<CLayerItem>* layers_;
    bool hasText_;
    bool inchDisplay_;
    std::vector<CString> fonts_;
};

// The text of a process number of the layer grid: the configuration's 12 names, then
// "Don't convert" (12) and "Preprocessed" (13).
std::vector<CString> LayerProcessChoices(const CConfigData& config);

} // namespace tarnex::cad
