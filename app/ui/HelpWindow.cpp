/*
 * Shows the Markdown user guide in a window with Back, Forward and Contents. ShowHelpAt and
 * ShowHelpContents choose a page, Ready finds or makes a window that can take input, and Show
 * brings it forward. Inside the window ShowPage and OnLink set the browser's source, and its
 * sourceChanged signal then updates the title, the pictures and the buttons. Pictures are fitted
 * again whenever the viewport is resized.
 */
#include "app/ui/HelpWindow.h"

#include "app/HelpTopics.h"
#include "platform/ui/HelpContext.h"
#include "platform/ui/Icons.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QStatusBar>
#include <QImage>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextFragment>
#include <QTextStream>
#include <QToolBar>
#include <QUrl>

namespace tarnex::app {

namespace {

// The page's first heading, for the window's title.
QString PageTitle(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream text(&file);
    // Only a first-level heading counts: "## Files" does not begin with "# ".
    while (!text.atEnd()) {
        const QString line = text.readLine();
        if (line.startsWith(QLatin1String("# ")))
            return line.mid(2).trimmed();
    }
    return {};
}

// Beside the program's window: the right part of its screen, tall enough for a page and its
// pictures.
void PlaceBeside(QWidget& help, const QWidget* owner)
{
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // For a free area of 1920 by 1080 at the origin, three fifths would be 1152, so the width is
    // held to 1000; the height is 972 and the corner lies at 920, 54. QRect::right() is left +
    // width - 1, hence the + 1 below.
    const int width = std::min(area.width() * 3 / 5, 1000);
    const int height = area.height() * 9 / 10;
    help.setGeometry(area.right() - width + 1, area.top() + (area.height() - height) / 2, width, height);
}

// A window is placed only when it is made, so one the user has moved stays where it is. The shared
// window is reused after it was closed; if its owner deletes it the QPointer turns null, and the
// next call makes a new one.
CHelpWindow* Ready(QPointer<CHelpWindow>& window, QWidget* owner)
{
    const QString folder = QString::fromStdString(GuideFolder(QCoreApplication::applicationDirPath().toStdString()));
    if (QWidget* modal = QApplication::activeModalWidget()) {
        // A window of the main window's is blocked while the dialog runs; one of the dialog's is not.
        auto* own = modal->findChild<CHelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
        if (!own) {
            own = new CHelpWindow(folder, modal);
            // Closing deletes it, so the next request from this dialog makes another. It is not
            // stored in the shared pointer.
            own->setAttribute(Qt::WA_DeleteOnClose);
            PlaceBeside(*own, modal);
        }
        return own;
    }
    if (!window) {
        window = new CHelpWindow(folder, owner);
        PlaceBeside(*window, owner);
    }
    return window;
}

CHelpWindow* Show(CHelpWindow* help, const std::string& page)
{
    // The page is set before the window appears; raise and activateWindow are for one that is open
    // already.
    help->ShowPage(QString::fromStdString(page));
    help->show();
    help->raise();
    help->activateWindow();
    return help;
}

} // namespace

CHelpWindow::CHelpWindow(QString guideFolder, QWidget* parent)
    : QMainWindow(parent, Qt::Window), folder_(std::move(guideFolder))
{
    setObjectName(QStringLiteral("CHelpWindow"));
    setWindowTitle(QStringLiteral("Tarnex Help"));
    setWindowIcon(ui::Icon("help-contents"));
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("helpBrowser"));
    // With this off the browser does not follow a click itself but emits anchorClicked, and OnLink
    // decides.
    browser_->setOpenLinks(false);
    browser_->setOpenExternalLinks(false);
    if (!folder_.isEmpty())
        browser_->setSearchPaths({folder_});
    browser_->document()->setDocumentMargin(16);
    setCentralWidget(browser_);
    // The pictures follow the width the page is shown at.
    browser_->viewport()->installEventFilter(this);
    QToolBar* bar = addToolBar(QStringLiteral("Help"));
    bar->setMovable(false);
    QAction* back = bar->addAction(ui::Icon("go-previous"), QStringLiteral("Back"), browser_, &QTextBrowser::backward);
    QAction* forward = bar->addAction(ui::Icon("go-next"), QStringLiteral("Forward"), browser_, &QTextBrowser::forward);
    bar->addAction(ui::Icon("go-home"), QStringLiteral("Contents"), this,
                   [this] { ShowPage(QString::fromLatin1(kHelpContentsPage)); });
    back->setShortcut(QKeySequence::Back);
    forward->setShortcut(QKeySequence::Forward);
    // The signals report changes, so the state for an empty history is set by hand.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::anchorClicked, this, &CHelpWindow::OnLink);
    // Links, Back, Forward and the pages ShowPage finds all come through here, so the title and
    // the picture sizes are right whichever way a page was reached.
    connect(browser_, &QTextBrowser::sourceChanged, this, [this, back, forward](const QUrl& source) {
        UpdateTitle(source);
        FitPictures();
        back->setEnabled(browser_->isBackwardAvailable());
        forward->setEnabled(browser_->isForwardAvailable());
    });
    statusBar();
}

void CHelpWindow::ShowPage(const QString& page)
{
    const QString path = QDir(folder_).filePath(page);
    if (folder_.isEmpty() || !QFileInfo(path).isFile()) {
        // setMarkdown does not change the source, so the sourceChanged handler does not run and
        // the title is set here.
        browser_->setMarkdown(
            folder_.isEmpty()
                ? QStringLiteral("# No user guide\n\nThe user guide is not installed beside the "
                                 "program (share/doc/tarnex/guide).")
                : QStringLiteral("# No such page\n\nThe user guide in %1 has no page %2.").arg(folder_, page));
        setWindowTitle(QStringLiteral("Tarnex Help"));
        return;
    }
    browser_->setSource(QUrl::fromLocalFile(path), QTextDocument::MarkdownResource);
}

// Relative to the guide folder, the form ShowPage takes; empty before a first page has been shown.
QString CHelpWindow::CurrentPage() const
{
    const QUrl source = browser_->source();
    return source.isLocalFile() ? QDir(folder_).relativeFilePath(source.toLocalFile()) : QString();
}

void CHelpWindow::OnLink(const QUrl& link)
{
    // Links are relative to the page on show. The local file name leaves out the fragment, so
    // "parts.md#holes" passes the suffix test, while target keeps it for the browser to scroll to.
    const QUrl target = browser_->source().resolved(link);
    const QString file = target.toLocalFile();
    if (!target.isLocalFile() || !file.endsWith(QLatin1String(".md")) || !QFileInfo(file).isFile() ||
        !QFileInfo(file).canonicalFilePath().startsWith(QFileInfo(folder_).canonicalFilePath())) {
        statusBar()->showMessage(QStringLiteral("Not a page of the user guide: %1").arg(link.toString()), 5000);
        return;
    }
    browser_->setSource(target, QTextDocument::MarkdownResource);
}

bool CHelpWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == browser_->viewport() && event->type() == QEvent::Resize)
        FitPictures();
    return QMainWindow::eventFilter(watched, event);
}

void CHelpWindow::FitPictures()
{
    QTextDocument* document = browser_->document();
    // Both margins and 24 pixels more are kept free: a viewport of 600 with the margin of 16
    // leaves 544.
    const qreal room = browser_->viewport()->width() - 2 * document->documentMargin() - 24;
    if (room <= 0)
        return;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            if (!format.isValid())
                continue;
            const QVariant picture = document->resource(QTextDocument::ImageResource, QUrl(format.name()));
            // The size is taken from the image itself, because the format holds the width of the
            // last fit; this lets a picture grow back when the window widens. A resource that is
            // no image gives an empty size and is skipped.
            const QSizeF natural = picture.canConvert<QImage>() ? QSizeF(picture.value<QImage>().size()) : QSizeF();
            if (natural.isEmpty())
                continue;
            // A picture as large as it was taken, or smaller to fit the window; never larger.
            const qreal width = std::min(natural.width(), room);
            if (qFuzzyCompare(format.width(), width))
                continue;
            // The height follows in proportion: 1088 by 600 in a room of 544 becomes 544 by 300.
            format.setWidth(width);
            format.setHeight(natural.height() * width / natural.width());
            QTextCursor cursor(document);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
}

void CHelpWindow::UpdateTitle(const QUrl& source)
{
    // A page without a heading, or one that cannot be read, gives an empty title and so the plain
    // window title.
    const QString title = PageTitle(source.toLocalFile());
    setWindowTitle(title.isEmpty() ? QStringLiteral("Tarnex Help") : QStringLiteral("Tarnex Help - %1").arg(title));
}

CHelpWindow* ShowHelpAt(const QWidget* widget, QPointer<CHelpWindow>& window, QWidget* owner)
{
    return Show(Ready(window, owner), HelpPageFor(ui::HelpContextsAt(widget)));
}

CHelpWindow* ShowHelpContents(QPointer<CHelpWindow>& window, QWidget* owner)
{
    return Show(Ready(window, owner), kHelpContentsPage);
}

} // namespace tarnex::app
