#pragma once

#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace tarnex::ui {

// A hover tip of a view: when the mouse rests over the view for half a second the tip shows its
// lines beside the cursor; any movement, key or click takes it away again. Derived tips fill the
// lines from what lies under the cursor in ShowTip and then call the base. At most one tip of the
// program is shown at a time.
class TFXDataTip : public QWidget {
public:
    static constexpr int kShowDelayMs = 500;
    // What is added to the double-click time before a tip that passed a click on goes.
    static constexpr int kHideAfterClickMs = 100;

    TFXDataTip();
    ~TFXDataTip() override;
    TFXDataTip(const TFXDataTip&) = delete;
    TFXDataTip& operator=(const TFXDataTip&) = delete;

    // Makes the tip a small bordered window of the view, which then gets the tip's clicks. The
    // view is the tip's parent, so a tip that is not the view's member must go before the view.
    virtual bool Create(QWidget* owner);
    // Shows the lines at the anchor; nothing before Create or without lines.
    virtual void ShowTip();

    void AddLine(const QString& text) { lines_.append(text); }
    // The anchor stays: derived tips clear their lines inside ShowTip, just before showing.
    void ClearLines();
    void HideTip();
    // From the owner's mouse-move handler, with the point in the owner's coordinates: over the
    // owner it restarts the wait before the tip shows. A tip that is off does nothing.
    void TrackMouse(const QPoint& point);

    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool IsEnabled() const { return enabled_; }
    bool IsCreated() const { return created_; }
    bool IsShown() const;
    const QStringList& Lines() const { return lines_; }
    QPoint Anchor() const { return anchor_; }
    QWidget* Owner() const { return owner_; }

    // The tip on the screen now, or none.
    static TFXDataTip* Current();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void OnShowTimer();
    void PassClickOn(QMouseEvent* event);
    bool NearHoverStart(const QPoint& global) const;

    QPointer<QWidget> owner_;
    QStringList lines_;
    QPoint anchor_;
    QPoint hoverStart_;
    QSize tolerance_{2, 2};
    bool created_ = false;
    bool enabled_ = false;
    QTimer showTimer_;
    QTimer hideTimer_;
};

} // namespace tarnex::ui
