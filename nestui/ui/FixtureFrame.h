#pragma once

#include "nest/NestServices.h"
#include "nestui/FixtureDocument.h"
#include "platform/ui/GraphView.h"

#include <QPointer>

#include <functional>

class CConfigData;
class CLaserReg;
class QLabel;
class QPushButton;

namespace tarnex::ui {
class IDocumentHost;
}

namespace tarnex::nestui::ui {

class CFixtureFrame;

// The file chosen for a sheet: a part or group file, its material and whether the empty sheets
// take it too.
struct CFixtureSlotChoice {
    CString Path;
    bool Group = false;
    CString Material;
    bool FillRemaining = false;
};

// The machine table with the fixture's sheets and the part or group of each at its place; a click
// on a sheet chooses its file, the right button copies, pastes, deletes and edits it.
class CFixtureView : public tarnex::ui::CGraphView {
public:
    enum : int { kIdDeletePart = 32807, kIdCopyPart = 32805, kIdPastePart = 32850, kIdEditPart = 32851 };
    // Colours of a sheet with and without a file.
    static constexpr uint32_t kSheetUsed = tarnex::draw::Rgb(230, 255, 230);
    static constexpr uint32_t kSheetEmpty = tarnex::draw::Rgb(200, 200, 255);

    CFixtureView(CFixtureDocument& doc, tarnex::ui::IDocumentHost& host, const CConfigData& config);

    uint32_t GetBackColor() const override { return tarnex::draw::Rgb(220, 220, 220); }
    int GetInitialViewSize() const override { return 100; }
    void GetExtents(double& width, double& height, bool inInches) const override;
    void GetOrigin(double& x, double& y) const override;
    void GetFarCorner(double& x, double& y) const override;
    void OnDraw(tarnex::draw::CDrawSurface& surface) override;
    // The drawing of the table and its sheets; with labels unless printed.
    void DrawFixture(tarnex::draw::CDrawSurface& surface, bool labels) const;

    // The sheet under a model point, or -1.
    int HitTest(double x, double y) const;
    // A click on a sheet at a model point: its file chosen, checked and placed.
    void AssignAt(double x, double y);
    // The right button at a model point: the sheet the part commands work on.
    void SelectAt(double x, double y) { selected_ = HitTest(x, y); }
    int Selected() const { return selected_; }

    // Asks for a sheet's file, starting from the sheet's own; false when cancelled.
    std::function<bool(const CFixturePart& current, CFixtureSlotChoice& choice)> ChooseFile;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool SelectedNamed() const;

    CFixtureDocument& doc_;
    tarnex::ui::IDocumentHost& host_;
    const CConfigData& config_;
    CFixturePart clipboard_;
    int selected_ = -1;
};

// The fixture nest window: the view over the bar with the template's name and sheet size,
// Properties and Create NC.
class CFixtureFrame : public tarnex::ui::CGraphFrm {
public:
    enum : int {
        kIdProperties = 1842,
        kIdCreateNc = 1344,
        kIdViewReport = 1343,
        kIdTemplateName = 1854,
        kIdSheetSize = 1853,
        kBar = 1720,
    };

    CFixtureFrame(CFixtureDocument& doc, tarnex::ui::IDocumentHost& host, const tarnex::nest::CNestServices& services,
                  CConfigData& config, CLaserReg& settings);

    CFixtureDocument& FixtureDocument() const { return doc_; }
    CFixtureView& FixtureView() const { return *view_; }
    QSize DefaultSize() const override { return {850, 520}; }
    bool CanPrint() const override { return true; }
    bool PrintTo(QPrinter& printer) override;
    std::vector<tarnex::ui::CFrameMenu> Menus() const override;

    // Properties: the fixture properties dialog on the document.
    void Properties();
    // Create NC: the program written through the NC writer into the path chosen, then opened.
    void CreateNc();
    // The program's path: a save dialog over the NC files; empty when cancelled.
    std::function<CString(const CString& folder, const CString& name, const CString& filter)> ChooseProgramPath;
    // The bar's texts again from the document.
    void UpdateBar();
    QPushButton* Button(int id) const;

protected:
    void OnDocumentChanged(const CDocChange& change) override;

private:
    CFixtureDocument& doc_;
    tarnex::nest::CNestServices services_;
    CConfigData& config_;
    CLaserReg& settings_;
    CFixtureView* view_;
    QLabel* templateName_ = nullptr;
    QLabel* sheetSize_ = nullptr;
    QPushButton* properties_ = nullptr;
    QPushButton* createNc_ = nullptr;
};

// Opens a fixture nest file in a new fixture window of the host: false, after a warning, when it
// does not read.
bool OpenFixtureWindow(tarnex::ui::IDocumentHost& host, const tarnex::nest::CNestServices& services,
                       CConfigData& config, const CString& path);
// A new fixture nest ("Fixture1", ...) with the template and placing last saved.
bool NewFixtureWindow(tarnex::ui::IDocumentHost& host, const tarnex::nest::CNestServices& services,
                      CConfigData& config);
// The window that opened last, for the tests; null once it is gone.
CFixtureFrame* LastFixtureWindow();

} // namespace tarnex::nestui::ui
