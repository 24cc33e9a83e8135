#pragma once

#include "nestui/CutSequencePageModel.h"
#include "platform/ui/DialogBase.h"

#include <memory>

class QComboBox;
class QGridLayout;
class QLabel;

namespace tarnex::ui {
class IDocumentHost;
}

namespace tarnex::nestui::ui {

// The nest window's "Cut Sequence" tab: the cut-sequence options of its nest, edited in place. A
// check box or drop-down is stored at once; a typed value when its field is left and at every
// page exchange (Create Nest, Create NC, Save, a change of units).
class CCutSequencePage : public tarnex::ui::CPropertyPageBase {
public:
    CCutSequencePageModel& Model() { return model_; }
    // The display units changed: the values are stored first, then shown in the new unit.
    void SetInches(bool inches);
    // The controls show the nest's values again (a material's cutoff rule was applied).
    void Refresh();

    void DoDataExchange(tarnex::ui::CDataExchange& dx) override;
    void UpdateControls() override;
    void UpdateUnitLabels();

protected:
    CCutSequencePage(int resourceId, CNestDocument& doc, CCutSequencePageModel::Kind kind, bool inches,
                     QWidget* parent);
    // Builds the common controls; the grid page puts its grid values above them.
    void Build(QGridLayout* top);
    bool Inches() const { return inches_; }
    CNestDocument& Document() { return doc_; }

private:
    void OnButton(int id);
    void RefreshSummary();
    std::vector<CString> ProcessNames() const;

    CNestDocument& doc_;
    CCutSequencePageModel model_;
    bool inches_;
    QLabel* summary_ = nullptr;
};

// The cut-sequence page of an ordinary nest, with slug cutting and the sheet identification etch.
class CNormalSequencePage : public CCutSequencePage {
public:
    CNormalSequencePage(CNestDocument& doc, bool inches, QWidget* parent = nullptr);
};

// The cut-sequence page of a grid nest, with the grid's material, sheet size and copies.
class CGridSequencePage : public CCutSequencePage {
public:
    CGridSequencePage(CNestDocument& doc, bool inches, QWidget* parent = nullptr);
    // The material list again from the configuration (the list drops down, or the nest took a
    // part's material).
    void FillMaterials();

private:
    QComboBox* material_ = nullptr;
};

// The cut-sequence page for the nest: the grid page for a grid nest.
CCutSequencePage* MakeCutSequencePage(CNestDocument& doc, bool inches, QWidget* parent);

} // namespace tarnex::nestui::ui
