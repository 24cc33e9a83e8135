#pragma once

#include "app/ReportDocuments.h"
#include "nestui/reports/NestReport.h"
#include "platform/Commands.h"
#include "platform/ui/TextEditCommands.h"
#include "platform/ui/DocFrame.h"

#include <QPlainTextEdit>
#include <QTextBrowser>

class CConfigData;
class CLaserReg;

namespace tarnex::ui {
class IDocumentHost;
}

namespace tarnex::app {

// The monospaced family the reports show and print in: "Lucida Console" when it is installed,
// else the first of the usual monospaced families, else the system's fixed font.
QString ReportFontFamily();

// The text report's view: the report's text, editable, in a monospaced 12-pixel font. It answers
// the edit commands.
class CReportView : public QPlainTextEdit, public ICommandTarget {
public:
    CReportView(CTextReportDocument& document, QWidget* parent = nullptr);
    CCommandTable& Commands() override { return commands_; }

private:
    CCommandTable commands_;
    tarnex::ui::CFindSettings find_;
};

// The text report's window: Close, Save and Save As (in the NC folder), Print and Print Preview
// with the path above and "Page N" and the date below, and E-mail after a save.
class CReportFrame : public tarnex::ui::CDocFrame {
public:
    CReportFrame(CTextReportDocument& document, tarnex::ui::IDocumentHost& host, CLaserReg& settings,
                 const CConfigData& config, QWidget* parent = nullptr);
    ~CReportFrame() override;

    CReportView* View() const { return view_; }
    std::optional<tarnex::ui::PrintKind> PrintKind() const override { return tarnex::ui::PrintKind::report; }
    bool CanPrint() const override { return true; }
    // Prints the report; the orientation it printed in is remembered for the next report.
    bool PrintTo(QPrinter& printer) override;
    // Room for the report's lines of 80 characters, within the document area.
    QSize DefaultSize() const override;

private:
    CTextReportDocument& report_;
    CLaserReg& settings_;
    CReportView* view_ = nullptr;
};

// The XML report's view: the page its style sheet makes, or its XML under a line saying why.
class CHtmlReportView : public QTextBrowser {
public:
    CHtmlReportView(const CXmlReportDocument& document, QWidget* parent = nullptr);
    // Shows the document's page again.
    void ShowPage();

private:
    const CXmlReportDocument& report_;
};

// The XML report's window, 600 pixels wide: Close, Print and Print Preview; it is never saved.
class CHtmlReportFrame : public tarnex::ui::CDocFrame {
public:
    CHtmlReportFrame(CXmlReportDocument& document, tarnex::ui::IDocumentHost& host, CLaserReg& settings,
                     const CConfigData& config, QWidget* parent = nullptr);

    CHtmlReportView* View() const { return view_; }
    std::optional<tarnex::ui::PrintKind> PrintKind() const override { return tarnex::ui::PrintKind::report; }
    bool CanPrint() const override { return true; }
    bool PrintTo(QPrinter& printer) override;
    // 600 × 500 within the document area.
    QSize DefaultSize() const override;

private:
    CLaserReg& settings_;
    CHtmlReportView* view_ = nullptr;
};

// Opens a report in its window through the host: false, after saying why, when a text report
// cannot be read. An XML report always opens.
bool OpenTextReport(tarnex::ui::IDocumentHost& host, CLaserReg& settings, const CConfigData& config,
                    const CString& path);
bool OpenXmlReport(tarnex::ui::IDocumentHost& host, CLaserReg& settings, const CConfigData& config,
                   const CString& path);

// The reports written after an NC program, as the main window's documents: a report that was
// open is closed before it is written and opened again after.
class CHostReportDocuments final : public reports::IReportDocuments {
public:
    explicit CHostReportDocuments(tarnex::ui::IDocumentHost& host) : host_(host) {}
    bool CloseDocument(const CString& path) override;
    void OpenDocument(const CString& path) override;
    void OpenExternal(const CString& path) override;

private:
    tarnex::ui::IDocumentHost& host_;
};

} // namespace tarnex::app
