#pragma once

#include "config/editor/ConfigEditorModel.h"
#include "config/ui/ProcParmCfgPage.h"

#include <QWidget>

#include <functional>
#include <map>
#include <memory>

class QPushButton;
class QScrollArea;

namespace tarnex {
class IInteraction;
}

namespace tarnex::config {
class CMachCfgController;
class CMachCfgModel;
class CTimeStudyModel;
class CFanucTimesModel;
class CRV70TimeStudyModel;
class CCommPost1Model;
class CCommPost2Model;
class CCfgPrefsModel;
class CReportOptsModel;
class CProcParmCfgModel;
class COlderPostModel;
class CPartialZPostModel;
class CSimplePost1Model;
class CSimplePost2Model;
class CKVFiberOptsModel;
} // namespace tarnex::config

namespace tarnex::ui {

class CGenFrm;
class CMachCfg;
class CPropertyPageBase;
class CPropertyPageHost;
class CProcParmCfg;

// The configuration editor: the pages of the machine type on tabs, with OK, Cancel and Apply.
// The pages edit the editor's working copy; OK and Apply make it the program's configuration and
// save its file, Cancel leaves both as they were.
class CConfigView : public QWidget {
public:
    static constexpr int kIdApply = 12321;
    static constexpr int kIdFrame = 3221;

    CConfigView(CConfigData& config, IInteraction& interaction, bool inches, QWidget* parent = nullptr);
    ~CConfigView() override;

    config::CConfigEditorModel& Editor() { return *editor_; }
    CPropertyPageHost& Host() { return *host_; }
    CMachCfg& MachinePage() { return *machinePage_; }
    CProcParmCfg& ProcessPage() { return *processPage_; }
    QPushButton* ApplyButton() const { return apply_; }
    // The page's widget, shown or not; none for a page without one.
    CPropertyPageBase* Widget(config::ConfigPage page) const;
    // The tab titles in order.
    std::vector<QString> Titles() const;

    bool OnOK();
    bool OnApply();
    // Asks 3194 first when there are changes; true when the window may close.
    bool OnCancel();
    // Whether closing the window now would lose changes.
    bool HasUnsavedChanges() const;

    // Closes the window; the frame sets it.
    std::function<void()> CloseWindow;
    // After every apply, save or load: the program's configuration changed.
    std::function<void()> ConfigChanged;

private:
    void AddModelPages(bool metric);
    void SyncPages();
    // The window as large as its pages need, within the document area.
    void GrowToThePages();
    void ReloadPageWidgets();

    IInteraction& interaction_;
    // The pages' scrolled area.
    QScrollArea* pagesArea_ = nullptr;
    std::unique_ptr<config::CConfigEditorModel> editor_;
    std::unique_ptr<config::CMachCfgModel> machine_;
    std::unique_ptr<config::CMachCfgController> sets_;
    std::unique_ptr<config::CTimeStudyModel> timeStudy_;
    std::unique_ptr<config::CFanucTimesModel> fanucTimes_;
    std::unique_ptr<config::CRV70TimeStudyModel> rv70Times_;
    std::unique_ptr<config::CCommPost1Model> commPost1_;
    std::unique_ptr<config::CCommPost2Model> commPost2_;
    std::unique_ptr<config::CCfgPrefsModel> prefs_;
    std::unique_ptr<config::CReportOptsModel> report_;
    std::unique_ptr<config::CProcParmCfgModel> procParm_;
    std::unique_ptr<config::COlderPostModel> rv10_, rv30_;
    std::unique_ptr<config::CPartialZPostModel> rv20_, rv70_;
    std::unique_ptr<config::CSimplePost1Model> simple1_;
    std::unique_ptr<config::CSimplePost2Model> simple2_;
    std::unique_ptr<config::CKVFiberOptsModel> fiber_;
    CPropertyPageHost* host_ = nullptr;
    CMachCfg* machinePage_ = nullptr;
    CProcParmCfg* processPage_ = nullptr;
    // Every page widget, shown or not; the host holds the shown ones.
    std::map<config::ConfigPage, CPropertyPageBase*> widgets_;
    std::map<config::ConfigPage, std::unique_ptr<CPropertyPageBase>> hidden_;
    QPushButton* apply_ = nullptr;
    bool closing_ = false;
};

// The configuration window: the editor in its frame. The frame asks 3194 before it closes with
// changes. `changed` runs after every apply, save or load.
CGenFrm* MakeConfigWindow(CConfigData& config, IInteraction& interaction, bool inches,
                          std::function<void()> changed = {}, ProcParmHooks hooks = {});

} // namespace tarnex::ui
