/*
 * Fetches one address into a local file while a dialog shows how far it is. OnInitDialog checks
 * the address, opens the partial file and starts the request; from then on the reply's signals
 * drive the work, with readyRead appending blocks and refreshing the figures and finished choosing
 * between renaming the file into place and reporting an error. The handlers share the reply, the
 * partial file and the byte counts, and a flag set by OnCancel tells the finish handler that the
 * user stopped the transfer.
 */
#include "app/ui/HttpDownloadDlg.h"

#include "app/UpdateCheck.h"
#include "platform/ui/QtText.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cerrno>

namespace tarnex::app {
namespace {

QString Text(int id, const QString& first = QString(), const QString& second = QString())
{
    return Q(UpdateTextOf(id, C(first), C(second)));
}

} // namespace

CHttpDownloadDlg::CHttpDownloadDlg(QWidget* parent) : CDialogBase(6821, QStringLiteral("File Download"), parent)
{
    auto* layout = new QVBoxLayout(this);
    status_ = new QLabel(this);
    layout->addWidget(AddControl(kIdStatus, status_));
    fileFrom_ = new QLabel(this);
    fileFrom_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(AddControl(kIdFileFrom, fileFrom_));
    progress_ = new QProgressBar(this);
    // Qt shows a range of 0 to 0 as a busy bar; it stays one until OnReadyRead learns a length.
    progress_->setRange(0, 0);
    progress_->setMinimumWidth(360);
    layout->addWidget(AddControl(kIdProgress, progress_));
    auto* figures = new QGridLayout;
    figures->addWidget(new QLabel(QStringLiteral("Estimated time left:"), this), 0, 0);
    timeLeft_ = new QLabel(this);
    figures->addWidget(AddControl(kIdTimeLeft, timeLeft_), 0, 1);
    figures->addWidget(new QLabel(QStringLiteral("Transfer rate:"), this), 1, 0);
    rate_ = new QLabel(this);
    figures->addWidget(AddControl(kIdRate, rate_), 1, 1);
    figures->setColumnStretch(1, 1);
    layout->addLayout(figures);
    auto* buttons = new QDialogButtonBox(this);
    AddButton(ui::kIdCancel, buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole));
    layout->addWidget(buttons);
    network_ = new QNetworkAccessManager(this);
}

CHttpDownloadDlg::~CHttpDownloadDlg()
{
    // abort() makes the reply emit finished, so it is disconnected first; otherwise OnFinished
    // would run on a dialog already being destroyed.
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
    }
}

QUrl CHttpDownloadDlg::ParseUrl(const QString& address)
{
    QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || (url.host().isEmpty() && url.scheme() != QStringLiteral("file")))
        url = QUrl(QStringLiteral("http://") + address, QUrl::StrictMode);
    return url;
}

bool CHttpDownloadDlg::OnInitDialog()
{
    // A download that cannot start ends the dialog with Cancel once it runs.
    const auto refuse = [this] {
        QTimer::singleShot(0, this, [this] { done(ui::kIdCancel); });
        return false;
    };
    const QUrl url = ParseUrl(Url);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() ||
        (scheme != QStringLiteral("http") && scheme != QStringLiteral("https") && scheme != QStringLiteral("file")))
        return refuse();
    // The question comes before the partial file is opened, so a No leaves the disk as it was.
    if (QFileInfo::exists(LocalFile) && AskBeforeOverwriting &&
        !Interaction().AskYesNo(UpdateTextOf(kUpdateReplace, C(LocalFile)), false))
        return refuse();
    // Truncating drops what a stopped download left under this name; the transfer starts from the
    // first byte.
    file_.setFileName(PartFile(LocalFile));
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        Interaction().ShowMessage(UpdateTextOf(kUpdateOpenError, CString::Formatted(u"%i", errno)), MessageKind::error);
        return refuse();
    }
    const QString path = url.path();
    fileName_ = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    fileFrom_->setText(
        Text(kUpdateFileFrom, fileName_, url.host().isEmpty() ? QStringLiteral("this computer") : url.host()));
    status_->setText(Text(kUpdateConnecting, url.host().isEmpty() ? url.toString() : url.host()));
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setRawHeader("Pragma", "no-cache");
    request.setRawHeader("Accept", "*/*");
    // Started before the request, so the pace behind the time left includes the connecting.
    elapsed_.start();
    reply_ = network_->get(request);
    connect(reply_, &QNetworkReply::readyRead, this, [this] { OnReadyRead(); });
    connect(reply_, &QNetworkReply::finished, this, [this] { OnFinished(); });
    connect(reply_, &QNetworkReply::redirected, this,
            [this](const QUrl& to) { status_->setText(Text(kUpdateRedirecting, to.toString())); });
    return true;
}

void CHttpDownloadDlg::OnReadyRead()
{
    if (!reply_ || aborting_)
        return;
    // -1 means that no block has come yet. An unknown length becomes 0, which keeps the busy bar
    // and leaves out the percentage and the time left.
    if (length_ < 0) {
        status_->setText(Text(kUpdateFileInfo));
        length_ = reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        // The bar counts units of 1024 bytes, as a size in bytes may not fit an int; 1,600 bytes
        // round to a range of 2.
        if (length_ > 0)
            progress_->setRange(0, int((length_ + 512) / 1024));
        else
            length_ = 0;
        status_->setText(Text(kUpdateRetrieving));
    }
    const QByteArray block = reply_->readAll();
    if (file_.write(block) != block.size()) {
        Fail(Text(kUpdateReadError, file_.errorString()));
        return;
    }
    bytes_ += block.size();
    UpdateProgress();
}

void CHttpDownloadDlg::UpdateProgress()
{
    const qint64 ms = elapsed_.elapsed();
    if (length_ > 0) {
        const int percent = int(bytes_ * 100 / length_);
        if (percent != percent_) {
            percent_ = percent;
            setWindowTitle(Text(kUpdatePercent, QString::number(percent), fileName_));
            progress_->setValue(int(bytes_ / 1024));
        }
    }
    // The rate covers the last interval only, in bytes per millisecond: 3,000,000 bytes in 1,500
    // ms give 2000.
    if (ms - lastRateMs_ > 1000) {
        rate_->setText(Q(RateText(double(bytes_ - lastRateBytes_) / double(ms - lastRateMs_))));
        lastRateMs_ = ms;
        lastRateBytes_ = bytes_;
    }
    if (length_ > 0 && bytes_ > 0) {
        // Uses the mean pace since the start: 1,000,000 of 5,000,000 bytes in 2,000 ms leave
        // 4,000,000 at 0.002 ms each, so 8 seconds.
        const qint64 secondsLeft = qint64(double(length_ - bytes_) * (double(ms) / double(bytes_)) / 1000);
        timeLeft_->setText(Text(kUpdateTimeLeft, Q(TimeLeftText(secondsLeft)),
                                Text(kUpdateOfTotal, Q(SizeText(bytes_)), Q(SizeText(length_)))));
    }
}

void CHttpDownloadDlg::Fail(const QString& text)
{
    // Disconnected before the abort, so that OnFinished does not end the dialog a second time.
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
    }
    file_.close();
    file_.remove();
    Interaction().ShowMessage(C(text), MessageKind::error);
    done(ui::kIdCancel);
}

void CHttpDownloadDlg::OnFinished()
{
    QNetworkReply* reply = reply_;
    if (!reply)
        return;
    reply->deleteLater();
    // Tested before the errors, because an aborted reply carries an error too and a user's stop
    // needs no message.
    if (aborting_) {
        // A stopped download keeps what it wrote, under its partial name only.
        file_.close();
        done(ui::kIdCancel);
        return;
    }
    // A file address has no HTTP status, so a missing code passes.
    const QVariant code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (code.isValid() && code.toInt() != 200 && code.toInt() != 206)
        return Fail(Text(kUpdateBadResponse, QString::number(code.toInt())));
    if (reply->error() != QNetworkReply::NoError)
        return Fail(Text(kUpdateReadError, reply->errorString()));
    if (reply->bytesAvailable() > 0)
        OnReadyRead();
    file_.close();
    // QFile::rename refuses an existing target, so the old file goes first.
    QFile::remove(LocalFile);
    if (!QFile::rename(file_.fileName(), LocalFile)) {
        Interaction().ShowMessage(UpdateTextOf(kUpdateOpenError, C(LocalFile)), MessageKind::error);
        done(ui::kIdCancel);
        return;
    }
    done(ui::kIdOk);
}

void CHttpDownloadDlg::OnCancel()
{
    if (!reply_ || reply_->isFinished()) {
        done(ui::kIdCancel);
        return;
    }
    // Set before abort(), since finished may arrive inside that call; OnFinished then closes the
    // dialog.
    aborting_ = true;
    if (QWidget* cancel = Control(ui::kIdCancel))
        cancel->setEnabled(false);
    status_->setText(Text(kUpdateAborting));
    reply_->abort();
}

} // namespace tarnex::app
