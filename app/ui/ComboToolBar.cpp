/*
 * Fills the increment box with steps for the chosen unit and turns the selected text back into a
 * distance in inches.
 */
#include "app/ui/ComboToolBar.h"

#include <QComboBox>

#include <charconv>
#include <string>

namespace tarnex::app {

namespace {

// Both lists need six entries, as SetUnits selects index 5, and each text must start with its
// number.
const char* const kInchSteps[] = {"0.001 in.", "0.005 in.", "0.020 in.", "0.100 in.", "0.250 in.", "1.000 in."};
const char* const kMillimetreSteps[] = {"0.01 mm", "0.05 mm", "0.25 mm", "1.00 mm", "5.00 mm", "20.00 mm"};

} // namespace

CComboToolBar::CComboToolBar(QWidget* parent) : QToolBar(parent), box_(new QComboBox(this))
{
    box_->setObjectName(QStringLiteral("id%1").arg(kIdIncrementBox));
    box_->setEditable(false);
    box_->setFixedWidth(90);
    box_->setToolTip(QStringLiteral("Move Increment"));
    SetUnits(true);
    box_->setEnabled(nudge_);
}

void CComboToolBar::SetUnits(bool inches)
{
    inches_ = inches;
    box_->clear();
    for (const char* step : inches ? kInchSteps : kMillimetreSteps)
        box_->addItem(QString::fromLatin1(step));
    box_->setCurrentIndex(5);
}

double CComboToolBar::GetNudgeDistance() const
{
    // The texts are our own, but read them as a number alone, whatever the locale.
    const std::string text = box_->currentText().toStdString();
    double value = 0.0;
    // Parsing stops at the space before the unit, so "0.250 in." gives 0.25; a text without a
    // leading number leaves 0.
    std::from_chars(text.data(), text.data() + text.size(), value);
    // For example, "5.00 mm" gives 5 / 25.4, about 0.197 in.
    return inches_ ? value : value / 25.4;
}

void CComboToolBar::SetNudge(bool enabled)
{
    nudge_ = enabled;
    box_->setEnabled(enabled);
}

} // namespace tarnex::app
