#pragma once

#include "nestui/FixtureTemplate.h"
#include "platform/ui/DialogBase.h"

#include <functional>

class CConfigData;

namespace tarnex::nestui {
class CFixtureDocument;
}

namespace tarnex::nestui::ui {

class CTemplatePreview;

// The fixture templates the fixture windows choose from, as the program read them at its start,
// with the files they are read from and saved to.
struct CFixtureTemplateStore {
    CFixtureTemplateList List;
    CString UserFile;
    CString ShippedFile;
    const CConfigData* Config = nullptr;
    // Reads the list again from its files.
    void Reload();
};
CFixtureTemplateStore& FixtureTemplates();
// Reads the list at the program's start: the user's file, else the shipped one under `dataFolder`.
void LoadFixtureTemplates(const CConfigData& config, const CString& dataFolder);

// "Fixture Properties": a fixture nest's template chosen from the list (with Edit Templates),
// where each part sits on its sheet, its offset and the head raise distance between parts.
class CFixtureProps : public tarnex::ui::CDialogBase {
public:
    enum : int {
        kIdTemplate = 1843,
        kIdEditTemplates = 3,
        kIdSheetSize = 1844,
        kIdTotalSheets = 1620,
        kIdDescription = 1851,
        kIdPreview = 1626,
        kIdCenter = 1110,
        kIdCorner = 1111,
        kIdClosestEdge = 1112,
        kIdOffset = 1010,
        kIdZDistance = 1011,
        kIdOffsetUnit = 1520,
        kIdZUnit = 1521,
    };
    CFixtureProps(CFixtureDocument& doc, CFixtureTemplateStore& templates, bool inches, IInteraction& interaction,
                  QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(tarnex::ui::CDataExchange& dx) override;
    void UpdateControls() override;
    void OnOK() override;
    void OnCommand(int id) override;

    // Runs the template editor on the list from a name: OK and the name it ended on, or empty
    // for Cancel.
    std::function<bool(CString& name)> EditTemplates;
    // Whether OK emptied the sheets.
    bool SheetsReset() const { return reset_; }
    const CFixtureTemplate& Copy() const { return copy_; }

private:
    void FillCombo();
    void ShowTemplate();

    CFixtureDocument& doc_;
    CFixtureTemplateStore& templates_;
    bool inches_;
    CFixtureTemplate copy_;
    int location_ = 0;
    float offset_ = 0, zDistance_ = 0;
    CTemplatePreview* preview_ = nullptr;
    bool reset_ = false;
};

} // namespace tarnex::nestui::ui
