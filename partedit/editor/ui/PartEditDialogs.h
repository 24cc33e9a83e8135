#pragma once

#include "partedit/editor/PartEditHost.h"
#include "partedit/editor/ui/TabEditProvider.h"

#include <QRect>

#include <functional>

class CConfigData;
class CLaserReg;
class QWidget;

namespace tarnex::partedit {

// The part editor's dialogs as windows over the part window, in its display unit.
class CWindowedPartEditDialogs : public IPartEditDialogs {
public:
    CWindowedPartEditDialogs(QWidget& parent, const CConfigData& config, CLaserReg& settings,
                             std::function<bool()> inch);

    bool EditLeads(CLeadEditValues& values, ILeadPreview& preview) override;
    bool EditLeadsSimple(CLeadEditValues& values) override;
    bool SequenceNumber(CSeqNumValues& values, bool openPath) override;
    bool SkipFeatures(int& count) override;
    DialogEnd EditRamp(CRampSEData& ramp, int kind, bool removeButton) override;
    DialogEnd ArcTolerance(double& tolerance) override;
    DialogEnd FeatureOffset(double& offset) override;
    DialogEnd Feedrate(int& feed) override;
    DialogEnd Dwell(double& seconds) override;
    bool MachineCoordinates(double& x, double& y, bool inch, bool editable) override;
    bool AutoTabOptions(CTabSettings& values) override;
    bool NewTab(CTabSettings& values, bool typeEnabled) override;
    bool EditText(CTextEtchData& text, int& process) override;

    // Where a model box (inches) lies on the screen, for dialogs that open beside what they edit.
    std::function<QRect(double minX, double minY, double maxX, double maxY)> ModelBoxOnScreen;

private:
    QWidget& parent_;
    const CConfigData& config_;
    CLaserReg& settings_;
    std::function<bool()> inch_;
    CWindowedTabEdit tabs_;
};

} // namespace tarnex::partedit
