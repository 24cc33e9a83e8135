#pragma once

#include "platform/ui/DialogBase.h"

#include <QColor>
#include <QString>
#include <QTimer>

#include <vector>

namespace tarnex::app {

// The credits behind the About box: the lines, some of them pictures, rise one pixel every 40 ms and
// start again after the last; OK stops them, and so does a picture the program does not carry, with
// a message.
class CCredits : public ui::CDialogBase {
public:
    struct Line {
        QString Text;
        int PointSize;
        QColor Colour;
        // A picture line shows the program's picture of this name in place of text.
        const char* Picture = nullptr;
    };
    enum ControlId { kIdText = 1627 };
    static constexpr int kTickMs = 40;
    static constexpr int kPictureSize = 64;

    explicit CCredits(QWidget* parent = nullptr, std::vector<Line> lines = Lines());

    static const std::vector<Line>& Lines();
    const std::vector<Line>& Shown() const { return lines_; }
    // How far the lines have risen, in pixels, since they last started.
    int Offset() const { return offset_; }
    bool Running() const { return timer_.isActive(); }
    // One tick of the timer: the lines rise a pixel, and start again once the last has left.
    void Tick();
    void OnOK() override;
    void OnCancel() override;

private:
    int TotalHeight() const;

    std::vector<Line> lines_;
    QTimer timer_;
    int offset_ = 0;
};

} // namespace tarnex::app
