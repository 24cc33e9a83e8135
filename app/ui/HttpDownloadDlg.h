#pragma once

#include "platform/ui/DialogBase.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QString>
#include <QUrl>

class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QProgressBar;

namespace tarnex::app {

// "File Download": one file fetched over http, https (certificates checked) or file into a local
// path, with its progress, rate and time left. The file is written beside its place as NAME.part
// and takes its name only once whole, so a stopped or failed download never stands in for the
// file. OK: fetched whole; Cancel: stopped or failed, after the error was said.
class CHttpDownloadDlg : public ui::CDialogBase {
public:
    enum ControlId {
        kIdStatus = 6851,
        kIdFileFrom = 6852,
        kIdProgress = 6853,
        kIdTimeLeft = 6854,
        kIdRate = 6855,
    };

    explicit CHttpDownloadDlg(QWidget* parent = nullptr);
    ~CHttpDownloadDlg() override;

    QString Url;
    QString LocalFile;
    bool AskBeforeOverwriting = true;

    // The address as fetched: "http://" put in front of one without a scheme.
    static QUrl ParseUrl(const QString& address);
    // The partly written file of a download into `localFile`.
    static QString PartFile(const QString& localFile) { return localFile + QStringLiteral(".part"); }

    bool OnInitDialog() override;
    void OnCancel() override;

private:
    void OnReadyRead();
    void OnFinished();
    void UpdateProgress();
    void Fail(const QString& text);

    QLabel* status_ = nullptr;
    QLabel* fileFrom_ = nullptr;
    QLabel* timeLeft_ = nullptr;
    QLabel* rate_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QNetworkAccessManager* network_ = nullptr;
    QPointer<QNetworkReply> reply_;
    QFile file_;
    QString fileName_;
    QElapsedTimer elapsed_;
    qint64 bytes_ = 0, length_ = -1;
    qint64 lastRateMs_ = 0, lastRateBytes_ = 0;
    int percent_ = -1;
    bool aborting_ = false;
};

} // namespace tarnex::app
