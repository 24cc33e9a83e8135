#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

#include <cstdint>

namespace tarnex::ui {

// Colours are 0x00BBGGRR; this one stands for the system colour of the item.
inline constexpr uint32_t kClrDefault = 0xFF000000;

// A progress bar that draws itself, with its text or its percentage on it. Its calls answer the
// progress-bar protocol: each returns what the message returns.
class CTextProgressCtrl : public QWidget {
public:
    explicit CTextProgressCtrl(QWidget* parent = nullptr);

    // Both words are taken as 16-bit values, as the short range message carries them.
    int SetRange(int low, int high) { return SetRange32(uint16_t(low), uint16_t(high)); }
    // The old range as maximum << 16 | (16-bit) minimum.
    int SetRange32(int low, int high);
    // The minimum when `low`, else the maximum; fills the two when given.
    int GetRange(bool low, int* minimum = nullptr, int* maximum = nullptr) const;
    // Held to minimum..top; returns the old position.
    int SetPos(int position);
    int DeltaPos(int delta) { return SetPos(position_ + delta); }
    int SetStep(int step);
    // One step; past either end it wraps around to the other.
    int StepIt();
    int GetPos() const { return position_; }

    uint32_t SetBarColor(uint32_t colour);
    uint32_t SetBkColor(uint32_t colour);
    uint32_t GetBarColor() const;
    uint32_t GetBkColor() const;
    uint32_t SetTextColor(uint32_t colour);
    uint32_t SetTextBkColor(uint32_t colour);
    uint32_t GetTextColor() const;
    uint32_t GetTextBkColor() const;

    // A block runs back and forth every `milliseconds`; the percentage is no longer shown.
    bool SetMarquee(bool on, int milliseconds);
    bool IsMarquee() const { return marquee_; }
    void MarqueeStep();
    void SetMarqueeSize(int percent) { blockPercent_ = percent; }

    int SetShowPercent(int show);
    // 0 left (bottom when vertical), 1 centred, 2 right (top when vertical).
    int SetTextAlign(int align);
    void SetVertical(bool vertical);
    bool IsVertical() const { return vertical_; }

    void SetWindowText(const QString& text);
    const QString& WindowText() const { return text_; }
    // What the bar shows: the text, or the percentage when that is on.
    QString DisplayedText() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int Top() const;
    void Redraw() { update(); }

    int showPercent_ = 1;
    uint32_t barColour_ = kClrDefault;
    uint32_t backColour_ = kClrDefault;
    uint32_t textColour_ = kClrDefault;
    uint32_t textBackColour_ = kClrDefault;
    int textAlign_ = 1;
    int position_ = 0;
    int step_ = 10;
    int minimum_ = 0;
    int maximum_ = 100;
    int blockPercent_ = 20;
    bool marquee_ = false;
    bool vertical_ = false;
    QString text_;
    QTimer timer_;
};

} // namespace tarnex::ui
