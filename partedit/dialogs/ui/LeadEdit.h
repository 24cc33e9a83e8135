#pragma once

#include "partedit/dialogs/LeadEditModel.h"
#include "platform/ui/DialogBase.h"

#include <QRect>

#include <functional>

class CLaserReg;
class QSlider;

namespace tarnex::ui {

// "Edit Lead-in/Lead-out" of one path: every change that passes its checks is shown on the path
// at once through the preview, and "CW" / "CCW" move the lead along it by the slider's step. The
// caller keeps the path as it was and puts it back on Cancel. Without a preview it is the form
// for several paths at once, with neither slider nor move buttons.
class CLeadEdit : public CDialogBase {
public:
    using Model = partedit::CLeadEditModel;

    CLeadEdit(const partedit::CLeadEditValues& values, partedit::ILeadPreview* preview, CLaserReg& settings,
              bool inchDisplay, QWidget* parent = nullptr);

    Model& LeadModel() { return model_; }
    // OK: the values in inches.
    partedit::CLeadEditValues Result() const { return model_.Result(); }
    // The lead file chooser; the window's own opens the custom lead chooser.
    std::function<bool(CString& name, bool leadIn)> ChooseLead;

    // The path's place on the screen: the dialog opens beside it, not over it, in place of where
    // it was left.
    void OpenBeside(const QRect& path) { beside_ = path; }

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
    void UpdateControls() override;
    void OnOK() override;
    void OnCancel() override;
    void OnCommand(int id) override;

private:
    // A validated exchange, then the lead-in or lead-out as the controls now say.
    void PreviewIn();
    void PreviewOut();
    bool FeedInRange();
    // OK and Cancel keep the names, the slider and where the dialog stood.
    void Remember();

    CLaserReg& settings_;
    Model model_;
    partedit::ILeadPreview* preview_;
    QSlider* slider_ = nullptr;
    QRect beside_;
};

// The same form for "Edit All Lead Ins" and a selection window: no preview.
class CLeadinEditSimple : public CLeadEdit {
public:
    CLeadinEditSimple(const partedit::CLeadEditValues& values, CLaserReg& settings, bool inchDisplay,
                      QWidget* parent = nullptr)
        : CLeadEdit(values, nullptr, settings, inchDisplay, parent)
    {}
};

} // namespace tarnex::ui
