#pragma once

#include <QImage>
#include <QMdiArea>

namespace tarnex::app {

// The colour behind the document windows.
inline constexpr QRgb kMainBackground = qRgb(180, 190, 199);

// The picture centred on the empty desktop of the main window: a sheet with nested parts and the
// program's name, drawn once.
QImage MakeBackgroundPicture();

// The document area of the main window: the background colour with the picture at its natural
// size in the middle, repainted whenever the area changes size.
class CMainClient : public QMdiArea {
public:
    explicit CMainClient(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage picture_;
};

} // namespace tarnex::app
