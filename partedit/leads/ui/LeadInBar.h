#pragma once

#include "partedit/leads/LeadDocument.h"
#include "platform/ui/DialogBase.h"

#include <QWidget>

#include <functional>
#include <vector>

class QLabel;

namespace tarnex::partedit {

// The segment bar of the lead window: the current segment's values in rows, the notes, and the
// buttons that step through, insert and delete segments.
class CLeadInBar : public QWidget, public ui::CExchangeHost {
public:
    enum : int {
        kSegmentLabel = 1659,
        kType = 1652,
        kSweep = 1656,
        kSweepLabel = 1663,
        kSweepUnit = 1664,
        kLength = 1494,
        kLengthLabel = 1661,
        kLengthUnit = 1497,
        kAngle = 1495,
        kFeed = 1496,
        kFeedValue = 1511,
        kFeedPercent = 1512,
        kDwell = 1500,
        kM45 = 1054,
        kM67 = 1055,
        kProcess = 1657,
        kStart = 1814,
        kStartLabel = 1815,
        kStartUnit = 1502,
        kStartTail = 1816,
        kNotes = 1658,
        kPrev = 1651,
        kNext = 1650,
        kInsertBefore = 1654,
        kInsertAfter = 1655,
        kDelete = 1653,
    };

    CLeadInBar(CLeadDocument& model, std::vector<CString> processNames, QWidget* parent = nullptr);

    void DoDataExchange(ui::CDataExchange& dx) override;
    void UpdateControls() override;
    // The labels of the display unit.
    void SetUnitLabels();

    // A button of the bar was pressed.
    std::function<void(int id)> Command;
    // A value was edited (the document becomes modified); `rebuild` when the lead is built again.
    std::function<void(bool rebuild)> Edited;

private:
    CLeadDocument& model_;
};

} // namespace tarnex::partedit
