#pragma once

#include "platform/ui/DialogBase.h"
#include "platform/ui/DocFrame.h"
#include "process/editor/RV70FormModel.h"
#include "process/editor/RV70ProcPrmDocument.h"

namespace tarnex::process::ui {

// The form of an RV70 material library: pierce values on the left, cut values on the right,
// notes below, in the main window's units.
class CRV70ProcPrmView : public QWidget, public tarnex::ui::CExchangeHost {
public:
    CRV70ProcPrmView(CRV70ProcPrmDocument& document, bool inches, QWidget* parent = nullptr);

    CRV70FormModel& Form() { return form_; }
    void DoDataExchange(tarnex::ui::CDataExchange& dx) override;
    void UpdateControls() override;
    // The first display: the record into the form, marked unmodified unless the open check
    // changed the record.
    void OnInitialUpdate();
    // Validates and stores the form into the record; false when a box refused its value.
    bool StoreValues();
    void SetInchUnits(bool inches);

private:
    void SetUnitLabels();

    CRV70ProcPrmDocument& document_;
    CRV70FormModel form_;
    // The form as it would stand had nobody edited it: a store takes only what differs from it.
    CRV70FormModel untouched_;
    bool converting_ = false;
};

class CRV70ProcPrmFrame : public tarnex::ui::CDocFrame {
public:
    CRV70ProcPrmFrame(CRV70ProcPrmDocument& document, tarnex::ui::IDocumentHost& host, QWidget* parent = nullptr);

    CRV70ProcPrmView& FormView() const { return *view_; }
    void SetInchUnits(bool inches) override { view_->SetInchUnits(inches); }
    QSize DefaultSize() const override { return {780, 640}; }

private:
    CRV70ProcPrmView* view_ = nullptr;
};

// Opens a ".libx" in a new window of the host: false when it could not be read or the user
// declined it (both said already); no window is left then.
bool OpenRV70Window(tarnex::ui::IDocumentHost& host, const CConfigData& config, const CString& path);

// The window OpenRV70Window made last, for the tests; null once it is gone.
CRV70ProcPrmFrame* LastRV70Window();

} // namespace tarnex::process::ui
