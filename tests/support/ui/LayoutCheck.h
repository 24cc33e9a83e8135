#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

class QWidget;

namespace tarnex::uitest {

// What a user sees wrong in a shown window: a label, button, check box, radio button, group box or
// tab whose text is wider than the control shows it, a control that lies (partly) outside the page
// that holds it, two controls of one page over each other, a window larger than a 1280 x 800
// screen and a document window beyond its document area. Each finding is one line that names
// the window, the control (its text and id) and the sizes. Controls inside a scrolled area are
// judged against the area's content, not its viewport.
QStringList CheckLayout(const QWidget* window, const QString& name);

// Every finding so far, printed to the test's output under a heading; the same list comes back.
QStringList PrintLayoutFindings(const QString& heading, const QStringList& findings);

// The application's font times `scale` for as long as it lives (1.2: the "20 % larger" font a
// user with a high-resolution screen sets); the font before it comes back after it.
class CApplicationFontScale {
public:
    explicit CApplicationFontScale(double scale);
    ~CApplicationFontScale();
    CApplicationFontScale(const CApplicationFontScale&) = delete;
    CApplicationFontScale& operator=(const CApplicationFontScale&) = delete;

private:
    QFont before_;
};

} // namespace tarnex::uitest
