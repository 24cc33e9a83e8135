/*
 * Measures the visible controls of a window and reports, as lines of text, those whose text does
 * not fit, that leave their parent or that overlap a sibling. CheckLayout walks the window's
 * descendants once, sends labels, buttons and group boxes to the finding function for their kind,
 * and keeps each control in a list that the pairwise overlap test reads afterwards. An empty
 * string from a finding function means nothing to report. Sizes are read as they stand, so the
 * window must be shown and laid out before the call. The font scale class works apart from this,
 * by changing the application's font.
 */
#include "tests/support/ui/LayoutCheck.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace tarnex::uitest {

namespace {

constexpr int kScreenWidth = 1280, kScreenHeight = 800;

// The text as it shows: a mnemonic's "&" is drawn as an underline, "&&" as one "&".
QString Shown(QString text, bool mnemonic)
{
    if (!mnemonic)
        return text;
    // Pairs are parked as \x01 first, or the removal of single signs would eat them: "Save &&
    // E&xit" goes through "Save \x01 Exit" to "Save & Exit".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

int WidestLine(const QFontMetrics& metrics, const QString& text)
{
    int widest = 0;
    // Lines are measured one by one, as horizontalAdvance does not break at a newline. An empty
    // text gives 0.
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

QString Named(const QWidget* w, const QString& text)
{
    // Gives for example: QPushButton "Apply" (applyButton). A widget without an object name goes
    // without the brackets.
    QString name = QStringLiteral("%1 \"%2\"").arg(QString::fromUtf8(w->metaObject()->className()), text);
    if (!w->objectName().isEmpty())
        name += QStringLiteral(" (%1)").arg(w->objectName());
    return name;
}

// Inside a scrolled area the content may be larger than what shows: the user scrolls to it.
bool Scrolled(const QWidget* w, const QWidget* window)
{
    // The climb ends below the window, so a document window that itself sits in its area's
    // viewport does not make its controls count as scrolled.
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        const QWidget* above = p->parentWidget();
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(above); area && area->viewport() == p)
            return true;
        // Catches widgets that hang on the scroll area itself instead of its viewport.
        if (qobject_cast<const QScrollArea*>(p))
            return true;
    }
    return false;
}

bool IsControl(const QWidget* w)
{
    // Line edits, combo boxes and spin boxes get no text measure, but still take part in the page
    // and overlap tests.
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QGroupBox*>(w);
}

// A control's own parts (a spin box's edit, a combo box's list) are the control's business.
bool PartOfAControl(const QWidget* w)
{
    // Only the direct parent is asked. Under a QMdiSubWindow this skips what hangs straight on the
    // frame, while controls inside the document widget have another parent and are still checked.
    const QWidget* p = w->parentWidget();
    return p && (qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p) ||
                 qobject_cast<const QLineEdit*>(p) || qobject_cast<const QAbstractButton*>(p) ||
                 p->inherits("QTabBar") || p->inherits("QMdiSubWindow"));
}

QString LabelFinding(const QLabel* label)
{
    // A plain font measure says nothing about the size of a picture or of rich text, so such
    // labels are left out.
    if (label->text().isEmpty() || !label->pixmap().isNull() || label->textFormat() == Qt::RichText ||
        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
        return {};
    const QFontMetrics metrics = label->fontMetrics();
    // A label draws "&" as a mnemonic only when it has a buddy; otherwise the sign shows and
    // counts in the width.
    const QString text = Shown(label->text(), label->buddy() != nullptr);
    // contentsRect() already leaves out the frame. The margin is taken off on both sides, the
    // indent on one: 100 px with margin 2 and indent 6 leave 100 - 4 - 6 = 90. A negative indent
    // on a framed label stands for half the width of an "x".
    int available = label->contentsRect().width() - 2 * label->margin();
    if (label->indent() > 0)
        available -= label->indent();
    else if (label->indent() < 0 && label->frameWidth() > 0)
        available -= metrics.horizontalAdvance(QLatin1Char('x')) / 2;
    if (label->wordWrap()) {
        // Wrapped text grows downwards, so the height is what can run short. One pixel is let
        // through: 33 needed in 32 passes, 34 is reported.
        const int needed = label->heightForWidth(label->width());
        if (needed > label->height() + 1)
            return QStringLiteral("%1 needs %2 px of height, shows %3")
                .arg(Named(label, text))
                .arg(needed)
                .arg(label->height());
        return {};
    }
    const int needed = WidestLine(metrics, text);
    if (needed > available + 1)
        return QStringLiteral("%1 needs %2 px, shows %3").arg(Named(label, text)).arg(needed).arg(available);
    return {};
}

QString ButtonFinding(const QAbstractButton* button)
{
    if (button->text().isEmpty())
        return {};
    const QString text = Shown(button->text(), true);
    if (qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button)) {
        // The size hint includes the box and its gap, which a measure of the text alone would
        // miss.
        const int needed = button->sizeHint().width();
        if (needed > button->width() + 1)
            return QStringLiteral("%1 needs %2 px, shows %3").arg(Named(button, text)).arg(needed).arg(button->width());
        return {};
    }
    if (qobject_cast<const QPushButton*>(button)) {
        // With an icon, a text of 70 px needs 70 + 6 + 20 = 96: a button 96 wide passes, one of 95
        // is reported.
        const int needed = button->fontMetrics().horizontalAdvance(text) + 6 + (button->icon().isNull() ? 0 : 20);
        if (needed > button->width())
            return QStringLiteral("%1 needs %2 px, shows %3").arg(Named(button, text)).arg(needed).arg(button->width());
    }
    // Other kinds of button, such as tool buttons, get no text finding.
    return {};
}

QString GroupFinding(const QGroupBox* group)
{
    if (group->title().isEmpty())
        return {};
    const QString text = Shown(group->title(), true);
    // A checkable group with a title of 90 px needs 90 + 16 + 20 = 126.
    const int needed = group->fontMetrics().horizontalAdvance(text) + 16 + (group->isCheckable() ? 20 : 0);
    if (needed > group->width())
        return QStringLiteral("%1 needs %2 px, shows %3").arg(Named(group, text)).arg(needed).arg(group->width());
    return {};
}

// Used to name both controls of an overlap. The text keeps its "&" signs, and kinds without a case
// here come out empty, to be told apart by class and object name.
QString ShownText(const QWidget* w)
{
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(w))
        return group->title();
    return {};
}

} // namespace

QStringList CheckLayout(const QWidget* window, const QString& name)
{
    QStringList findings;
    const auto say = [&](const QString& what) { findings << name + QStringLiteral(": ") + what; };
    // width() and height() leave out the window frame. Exactly 1280 x 800 still passes.
    if (window->width() > kScreenWidth || window->height() > kScreenHeight)
        say(QStringLiteral("the window is %1 x %2, larger than a %3 x %4 screen")
                .arg(window->width())
                .arg(window->height())
                .arg(kScreenWidth)
                .arg(kScreenHeight));
    // A document window beyond its area hides its edges (and its buttons) behind the main window's.
    if (const auto* sub = qobject_cast<const QMdiSubWindow*>(window); sub && sub->mdiArea()) {
        // The sub window's geometry is relative to this viewport, whose rect starts at 0,0, so the
        // two can be compared directly. One pixel of overhang is let through on each side.
        const QRect area = sub->mdiArea()->viewport()->rect();
        if (!area.adjusted(-1, -1, 1, 1).contains(sub->geometry()))
            say(QStringLiteral("the window at %1,%2 %3 x %4 lies beyond its document area of %5 x %6")
                    .arg(sub->x())
                    .arg(sub->y())
                    .arg(sub->width())
                    .arg(sub->height())
                    .arg(area.width())
                    .arg(area.height()));
    }
    if (window->isWindow() && !(window->windowFlags() & Qt::FramelessWindowHint) && !window->windowTitle().isEmpty()) {
        // The window system draws the caption, so its width is only estimated, from the
        // application font in bold: a title of 230 px asks for a window of 330.
        QFont bold = QApplication::font();
        bold.setBold(true);
        // The caption bar's buttons and icon take about 100 pixels beside the title.
        const int needed = QFontMetrics(bold).horizontalAdvance(window->windowTitle()) + 100;
        if (needed > window->width())
            say(QStringLiteral("the title \"%1\" needs %2 px, the window is %3 wide")
                    .arg(window->windowTitle())
                    .arg(needed)
                    .arg(window->width()));
    }
    std::vector<const QWidget*> shown;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        // Controls on a tab page that is not in front are not visible, so one call covers only the
        // pages showing. isWindow() drops dialogs and popups that are merely owned by this window.
        if (!w->isVisible() || w->isWindow() || !IsControl(w) || PartOfAControl(w))
            continue;
        // Stored before the page test can skip the rest of the loop, so scrolled controls still
        // reach the overlap test.
        shown.push_back(w);
        QString finding;
        if (const auto* label = qobject_cast<const QLabel*>(w))
            finding = LabelFinding(label);
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            finding = ButtonFinding(button);
        else if (const auto* group = qobject_cast<const QGroupBox*>(w))
            finding = GroupFinding(group);
        if (!finding.isEmpty())
            say(finding);
        const QWidget* parent = w->parentWidget();
        if (!parent || Scrolled(w, window))
            continue;
        // geometry() is relative to the parent, so the page starts at 0,0, widened by a pixel all
        // round: in a parent 200 wide, a control at x 150 may be 51 wide but not 52.
        const QRect inside = QRect(QPoint(0, 0), parent->size()).adjusted(-1, -1, 1, 1);
        if (!inside.contains(w->geometry())) {
            QString text;
            if (const auto* label = qobject_cast<const QLabel*>(w))
                text = label->text();
            else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
                text = button->text();
            const QRect g = w->geometry();
            say(QStringLiteral("%1 at %2,%3 %4 x %5 lies outside its page of %6 x %7")
                    .arg(Named(w, text))
                    .arg(g.x())
                    .arg(g.y())
                    .arg(g.width())
                    .arg(g.height())
                    .arg(parent->width())
                    .arg(parent->height()));
        }
    }
    // Two controls side by side in one page that cover each other: the one below is hidden in part.
    // A group box holds its controls as children, so two siblings never overlap by design.
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const QWidget *a = shown[i], *b = shown[j];
            // Geometries share an origin only among siblings. As j starts past i, each pair is
            // seen once.
            if (a->parentWidget() != b->parentWidget())
                continue;
            // Overlaps of up to 2 px in either direction pass. A control at x 0, 100 wide, and one
            // at x 97 share 3 columns, which is reported if they also share more than 2 rows; at x
            // 98 they share 2 and pass.
            const QRect common = a->geometry().intersected(b->geometry());
            if (common.width() > 2 && common.height() > 2)
                say(QStringLiteral("%1 and %2 cover each other by %3 x %4")
                        .arg(Named(a, ShownText(a)), Named(b, ShownText(b)))
                        .arg(common.width())
                        .arg(common.height()));
        }
    return findings;
}

QStringList PrintLayoutFindings(const QString& heading, const QStringList& findings)
{
    std::printf("%s: %d finding(s)\n", heading.toUtf8().constData(), int(findings.size()));
    for (const QString& f : findings)
        std::printf("  %s\n", f.toUtf8().constData());
    // Puts the lines out now, so they are not lost in the buffer if the test process dies later.
    std::fflush(stdout);
    return findings;
}

CApplicationFontScale::CApplicationFontScale(double scale) : before_(QApplication::font())
{
    // A font set in pixels has a point size of -1 and is scaled by its pixel size instead, rounded
    // and kept at 1 or more: 13 px times 1.2 is 15.6 and becomes 16.
    QFont larger = before_;
    if (larger.pointSizeF() > 0)
        larger.setPointSizeF(larger.pointSizeF() * scale);
    else
        larger.setPixelSize(std::max(1, int(larger.pixelSize() * scale + 0.5)));
    QApplication::setFont(larger);
}

// Restores the font saved at construction, so nested scales must end in the reverse order of their
// making.
CApplicationFontScale::~CApplicationFontScale() { QApplication::setFont(before_); }

} // namespace tarnex::uitest
