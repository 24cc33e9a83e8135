/*
 * Shows a colour swatch on a button and lets the user pick another from a pop-up. The pop-up is
 * built from the one palette that all colour buttons share, and a choice there updates the
 * palette's ranks before the pop-up ends. The pop-up hands back only a cell index, and the button
 * then reads the colour from the palette at that index. A colour taken from the full dialog
 * therefore has to be in the palette before the pop-up closes.
 */
#include "platform/ui/ColorButton.h"

#include "platform/ui/Colours.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace tarnex::ui {

CColorPalette& CColorPalette::Instance()
{
    static CColorPalette palette;
    return palette;
}

void CColorPalette::Reset()
{
    colours_ = {0,        0x80,     0x8000,   0x8080, 0x800000, 0x800080, 0x808000, 0xC0C0C0, 0xC0DCC0, 0xF0CAA6,
                0xF0FBFF, 0xA4A0A0, 0x808080, 0xFF,   0xFF00,   0xFFFF,   0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    // Matched to the colours by index, each rank from 1 to 20 once. Cell 10 starts with rank 20,
    // so the first new custom colour replaces 0xF0FBFF.
    ranks_ = {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 20, 18, 16, 14, 12, 10, 8, 6, 4, 2};
}

void CColorPalette::Use(int index)
{
    const int rank = ranks_[size_t(index)];
    // Only cells ranked before the chosen one move back, which keeps the ranks a permutation of 1
    // to 20. Choosing a cell of rank 5 turns ranks 1 to 4 into 2 to 5 and leaves 6 to 20 alone.
    for (int& r : ranks_)
        if (r < rank)
            ++r;
    ranks_[size_t(index)] = 1;
}

int CColorPalette::UseCustom(uint32_t colour)
{
    auto found = std::find(colours_.begin(), colours_.end(), colour);
    int index = 0;
    if (found != colours_.end()) {
        index = int(found - colours_.begin());
    } else {
        // Exactly one cell has the last rank as long as Use keeps the ranks a permutation, so this
        // search finds one.
        index = int(std::find(ranks_.begin(), ranks_.end(), kSize) - ranks_.begin());
        colours_[size_t(index)] = colour;
    }
    Use(index);
    return index;
}

CColorBtnDlg::CColorBtnDlg(QWidget* parent) : QDialog(parent, Qt::Popup)
{
    auto* grid = new QGridLayout(this);
    grid->setSpacing(2);
    grid->setContentsMargins(3, 3, 3, 3);
    const CColorPalette& palette = CColorPalette::Instance();
    for (int i = 0; i < CColorPalette::kSize; ++i) {
        auto* cell = new QPushButton(this);
        cell->setFixedSize(18, 18);
        cell->setFlat(true);
        cell->setAutoFillBackground(true);
        // The colours are read once, here; a replaced colour shows because OpenPalette builds a
        // new pop-up each time.
        cell->setStyleSheet(
            QStringLiteral("background-color: %1; border: 1px solid gray;").arg(ToQColor(palette.Colour(i)).name()));
        QObject::connect(cell, &QPushButton::clicked, this, [this, i] { ChooseCell(i); });
        grid->addWidget(cell, i / 4, i % 4);
        cells_[size_t(i)] = cell;
    }
    auto* other = new QPushButton(QStringLiteral("Other..."), this);
    QObject::connect(other, &QPushButton::clicked, this, [this] {
        // The full dialog; on Cancel the palette stays open.
        const QColor c = QColorDialog::getColor(Qt::white, this);
        if (c.isValid())
            ChooseOther(ToColorref(c));
    });
    grid->addWidget(other, CColorPalette::kSize / 4, 0, 1, 4);
}

void CColorBtnDlg::ChooseCell(int index)
{
    CColorPalette::Instance().Use(index);
    chosen_ = index;
    accept();
}

void CColorBtnDlg::ChooseOther(uint32_t colour)
{
    chosen_ = CColorPalette::Instance().UseCustom(colour);
    accept();
}

CColorBtn::CColorBtn(QWidget* parent) : QPushButton(parent)
{
    setMinimumSize(60, 24);
    QObject::connect(this, &QPushButton::clicked, this, [this] { OpenPalette(); });
}

void CColorBtn::SetColour(uint32_t colour)
{
    colour_ = colour;
    update();
}

void CColorBtn::OpenPalette()
{
    CColorBtnDlg popup(this);
    popup.adjustSize();
    QPoint at = mapToGlobal(rect().bottomLeft());
    if (const QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        if (at.y() + popup.height() > area.bottom())
            at.setY(mapToGlobal(rect().topLeft()).y() - popup.height());
        if (at.x() + popup.width() > area.right())
            at.setX(area.right() - popup.width());
    }
    popup.move(at);
    // The colour is read after the choice has updated the palette, so a custom colour is already
    // in its cell. A dismissed pop-up leaves the button's colour as it was.
    if (popup.exec() == QDialog::Accepted && popup.Chosen() >= 0)
        SetColour(CColorPalette::Instance().Colour(popup.Chosen()));
}

void CColorBtn::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    const QRect r = rect();
    // An etched line and a small arrow at the right, the swatch left of them.
    const int line = r.right() - 10;
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(line, r.top() + 4, line, r.bottom() - 4);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    const int mid = r.center().y();
    // Three lines of 5, 3 and 1 pixels, each a row lower, make an arrow that points down.
    for (int i = 0; i < 3; ++i)
        painter.drawLine(line + 3 + i, mid - 1 + i, line + 7 - i, mid - 1 + i);
    if (isEnabled())
        painter.fillRect(QRect(QPoint(r.left() + 5, r.top() + 4), QPoint(r.right() - 15, r.bottom() - 4)),
                         ToQColor(colour_));
}

} // namespace tarnex::ui
