#pragma once

#include "config/editor/CommPost2Model.h"
#include "platform/ui/DialogBase.h"

#include <QString>

#include <array>

class QCheckBox;
class QPlainTextEdit;

namespace tarnex::ui {

// NC code as an edit shows it (line ends as "\n") and back (line ends as in the NC files, "\r\n").
QString ToCodeEdit(const CString& code);
CString FromCodeEdit(const QString& text);

// A dialog of rows over a copy of its values; OK keeps the copy only when the exchange passes.
class CRowsDialog : public CDialogBase {
public:
    CRowsDialog(int resourceId, const QString& title, const QString& note, bool metric, QWidget* parent);
    void DoDataExchange(CDataExchange& dx) override;
    void UpdateControls() override;

protected:
    void Build(const std::vector<CFormRow>& rows);

private:
    const std::vector<CFormRow>* rows_ = nullptr;
    bool metric_;
    QString note_;
};

// "RS-232 Text Output (DPRNT)".
class CDprnt : public CRowsDialog {
public:
    CDprnt(const std::array<CDprntInfo, 6>& lines, bool metric, QWidget* parent = nullptr);
    const config::CDprntModel& Model() const { return model_; }

private:
    config::CDprntModel model_;
};

// "Optical Probe Settings".
class COptProbeSettings : public CRowsDialog {
public:
    COptProbeSettings(const config::ProbeValues& values, bool locateAtMax, bool edgeDetect, bool metric,
                      QWidget* parent = nullptr);
    const config::ProbeValues& Values() const { return values_; }

private:
    config::ProbeValues values_;
    config::COptProbeSettingsModel model_;
};

// "Edge Detection Macro Arguments".
class CEdgeDetectArgs : public CRowsDialog {
public:
    CEdgeDetectArgs(const config::EdgeArgValues& values, bool metric, QWidget* parent = nullptr);
    const config::EdgeArgValues& Values() const { return values_; }

private:
    config::EdgeArgValues values_;
    config::CEdgeDetectArgsModel model_;
};

// "Custom NC Code": a code block for each of the six places, edited when its box is on.
class CCustomCode : public CDialogBase {
public:
    CCustomCode(const std::array<CCustomCodeData, 6>& codes, QWidget* parent = nullptr);
    const std::array<CCustomCodeData, 6>& Codes() const { return codes_; }

    void DoDataExchange(CDataExchange& dx) override;
    void UpdateControls() override;

private:
    std::array<CCustomCodeData, 6> codes_;
    std::array<QCheckBox*, 6> checks_ = {};
    std::array<QPlainTextEdit*, 6> edits_ = {};
};

} // namespace tarnex::ui
