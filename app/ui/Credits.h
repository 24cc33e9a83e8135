#pragma once

#include "platform/ui/DialogBase.h"

#include <QColor>
#include <QString>
#include <QTimer>

#include <vector>

namespace tarnex::app {

// The credits behind the About box: the lines rise one pixel every 40 ms and start again after the
// last; OK stops them.
class CCredits : public ui::CDialogBase {
public:
    struct Line {
        QString Text;
        int PointSize;
        QColor Colour;
    };
    enum ControlId { kIdText = 1627 };
    static constexpr int kTickMs = 40;

    explicit CCredits(QWidget* parent = nullptr);

    static const std::vector<Line>& Lines();
    // How far the lines have risen, in pixels, since they last started.
    int Offset() const { return offset_; }
    bool Running() const { return timer_.isActive(); }
    // One tick of the timer: the lines rise a pixel, and start again once the last has left.
    void Tick();
    void OnOK() override;
    void OnCancel() override;

private:
    QTimer timer_;
    int offset_ = 0;
};

} // namespace tarnex::app
