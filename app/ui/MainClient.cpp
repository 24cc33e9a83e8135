/*
 * Draws the desktop behind the document windows. The picture is painted once into a transparent
 * image that the document area keeps; each paint fills the exposed region with the background
 * colour and lays the image over the middle.
 */
#include "app/ui/MainClient.h"

#include <QPainter>
#include <QPainterPath>
#include <QPaintEvent>

#include <algorithm>

namespace tarnex::app {

QImage MakeBackgroundPicture()
{
    QImage image(360, 240, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // The sheet, a little darker than the desktop, with its parts in the nesting colour.
    const QRectF sheet(20, 20, 320, 160);
    p.setPen(QPen(QColor(120, 132, 145), 2));
    p.setBrush(QColor(160, 172, 184));
    p.drawRect(sheet);

    p.setPen(QPen(QColor(60, 70, 82), 1.5));
    p.setBrush(QColor(255, 128, 0));
    const QRectF plates[] = {{34, 34, 90, 60}, {34, 106, 90, 60}, {136, 34, 60, 132}};
    for (const QRectF& plate : plates) {
        QPainterPath outline;
        outline.addRoundedRect(plate, 6, 6);
        QPainterPath hole;
        // A fifth of the shorter side, 12 for these plates. Subtracting the circle leaves the
        // sheet's colour showing through.
        const double r = std::min(plate.width(), plate.height()) / 5.0;
        hole.addEllipse(plate.center(), r, r);
        p.drawPath(outline.subtracted(hole));
    }
    for (const QPointF centre : {QPointF(236, 64), QPointF(300, 64), QPointF(236, 136), QPointF(300, 136)}) {
        QPainterPath ring;
        ring.addEllipse(centre, 26, 26);
        QPainterPath inner;
        inner.addEllipse(centre, 10, 10);
        p.drawPath(ring.subtracted(inner));
    }
    // The cut path of the laser between two parts.
    p.setPen(QPen(QColor(200, 30, 30), 1.5, Qt::DashLine));
    // Spans the gap from the first plate's right edge (34 + 90 = 124) to the tall plate's left
    // edge at 136.
    p.drawLine(QPointF(124, 64), QPointF(136, 64));

    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(30);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(70, 82, 96));
    p.drawText(QRectF(0, 186, 360, 50), Qt::AlignCenter, QStringLiteral("Tarnex"));
    return image;
}

CMainClient::CMainClient(QWidget* parent) : QMdiArea(parent), picture_(MakeBackgroundPicture())
{
    setBackground(QColor(kMainBackground));
}

void CMainClient::paintEvent(QPaintEvent* event)
{
    // QMdiArea is a scroll area, so the painter has to open on its viewport rather than on the
    // widget itself.
    QPainter p(viewport());
    const QRect area = viewport()->rect();
    p.fillRect(event->rect(), QColor(kMainBackground));
    // An area smaller than the picture crops it evenly on both sides: a width of 300 gives an
    // offset of -30.
    const QPoint corner(area.left() + (area.width() - picture_.width()) / 2,
                        area.top() + (area.height() - picture_.height()) / 2);
    p.drawImage(corner, picture_);
}

void CMainClient::resizeEvent(QResizeEvent* event)
{
    QMdiArea::resizeEvent(event);
    // The picture is centred, so all of the area moves with a new size.
    viewport()->update();
}

} // namespace tarnex::app
