#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>

class QTextBrowser;
class QUrl;
class QWidget;

namespace tarnex::app {

// The user guide in a window of the program: its Markdown pages in a text browser that follows
// the guide's own links and shows its pictures, with Back, Forward and Contents. Links that lead
// outside the guide are not opened.
class CHelpWindow : public QMainWindow {
public:
    explicit CHelpWindow(QString guideFolder, QWidget* parent = nullptr);

    // Shows the page (relative to the guide's folder, "nest.md"); a page the guide lacks, or no
    // guide at all, shows why instead.
    void ShowPage(const QString& page);
    // The page shown, relative to the guide's folder; empty when none is.
    QString CurrentPage() const;
    QTextBrowser* Browser() const { return browser_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnLink(const QUrl& link);
    // Each picture of the page at its own size, or smaller to fit the window's width.
    void FitPictures();
    void UpdateTitle(const QUrl& source);

    QString folder_;
    QTextBrowser* browser_ = nullptr;
};

// F1 at the widget (the focus of a window or a dialog): the page of the nearest window, dialog or
// page that has one, else the contents, in the help window kept in `window` (made beside `owner`
// when there is none). Over a modal dialog the page opens in a help window of the dialog's own,
// which the dialog leaves usable.
CHelpWindow* ShowHelpAt(const QWidget* widget, QPointer<CHelpWindow>& window, QWidget* owner);
// Help Topics: the contents page.
CHelpWindow* ShowHelpContents(QPointer<CHelpWindow>& window, QWidget* owner);

} // namespace tarnex::app
