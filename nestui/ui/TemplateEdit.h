#pragma once

#include "nestui/TemplateEditModel.h"
#include "platform/ui/DialogBase.h"

#include <QTableWidget>
#include <QWidget>

class CConfigData;

class QBoxLayout;
class QPushButton;

namespace tarnex::nestui::ui {

// The machine table with a fixture's sheets, each cell scaled on its own axis and numbered when
// asked; nothing is drawn on a table of no size.
class CTemplatePreview : public QWidget {
public:
    CTemplatePreview(const CConfigData& config, bool numbered, QWidget* parent = nullptr);
    void SetTemplate(const CFixtureTemplate* t);
    // The sheet rectangles in the widget's pixels, as the paint draws them.
    std::vector<QRect> SheetRects() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    const CConfigData& config_;
    const CFixtureTemplate* template_ = nullptr;
    bool numbered_;
};

// "Template Name": OK only while the name is not empty.
class CTemplateName : public tarnex::ui::CDialogBase {
public:
    enum : int { kIdName = 1852 };
    explicit CTemplateName(const CString& name, QWidget* parent = nullptr);
    bool OnInitDialog() override;
    void DoDataExchange(tarnex::ui::CDataExchange& dx) override;
    const CString& Name() const { return name_; }

private:
    CString name_;
};

// "Edit Templates": the fixture templates of the list, chosen by name, created, renamed, deleted
// and edited, with the table's preview and the sheets' corners in a grid.
class CTemplateEdit : public tarnex::ui::CDialogBase {
public:
    enum : int {
        kIdTemplate = 1845,
        kIdRename = 1848,
        kIdNew = 1846,
        kIdDelete = 1809,
        kIdSheetX = 1013,
        kIdSheetY = 1014,
        kIdUnitX = 1849,
        kIdUnitY = 1850,
        kIdRows = 1011,
        kIdColumns = 1012,
        kIdDescription = 1851,
        kIdCorners = 1847,
        kIdPreview = 1626,
    };
    CTemplateEdit(CFixtureTemplateList& list, const CConfigData& config, bool inches, const CString& start,
                  IInteraction& interaction, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(tarnex::ui::CDataExchange& dx) override;
    void UpdateControls() override;
    void OnOK() override;
    void OnCommand(int id) override;

    // The name "New" and "Rename" ask for; empty when cancelled.
    std::function<CString(const CString& current)> AskName;

    const CTemplateEditModel& Model() const { return model_; }
    CTemplatePreview* Preview() const { return preview_; }
    // The handlers of the value edits, as their editing ends.
    void OnCountsChanged();
    void OnSizeChanged();

private:
    void FillCombo();
    void Load();
    void FillGrid();
    void OnCornerEdited(int row, int column);

    CTemplateEditModel model_;
    bool inches_;
    CString start_;
    int rows_ = 0, columns_ = 0;
    float sheetX_ = 0, sheetY_ = 0;
    CString description_;
    QTableWidget* grid_ = nullptr;
    CTemplatePreview* preview_ = nullptr;
    bool filling_ = false;
};

} // namespace tarnex::nestui::ui
