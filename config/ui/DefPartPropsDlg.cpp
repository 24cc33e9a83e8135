/*
 * Lets the user edit one set of default part properties on three conversion pages. The constructor
 * fills copy_, names it in the label and hands it to the pages; OnOK copies it back once the open
 * page agrees. The properties and the configuration are held by reference, so both must outlive
 * the dialog.
 */
#include "config/ui/DefPartPropsDlg.h"

#include "cad/ui/PartPropsPages.h"
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "platform/ui/QtText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnex::ui {

CDefPartPropsDlg::CDefPartPropsDlg(CDefaultPartProps& props, const CConfigData& config, CLaserReg& settings,
                                   bool inchDisplay, QWidget* parent)
    : CDialogBase(kDialogId, QStringLiteral("Default Part Properties"), parent), props_(props), config_(config),
      copy_(settings)
{
    setObjectName(QStringLiteral("CDefPartPropsDlg"));
    // Has to come before the label and the pages are made: ForText reads the material name and
    // process index from copy_, and the pages are built on it.
    copy_.Copy(props);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Default CAD conversion properties for:"), this));
    auto* forText = new QLabel(Q(ForText()), this);
    AddControl(kFor, forText);
    top->addWidget(forText, 1);
    layout->addLayout(top);
    pages_ = new CPropertyPageHost(this);
    pages_->setObjectName(QStringLiteral("id%1").arg(int(kTabs)));
    const cad::ui::CPartPropsContext context{config, settings, inchDisplay};
    for (CPropertyPageBase* page : std::initializer_list<CPropertyPageBase*>{
             new cad::ui::CCadConvertSubDlg1(copy_, context, nullptr), new cad::ui::CCadConvertSubDlg2(copy_, context),
             new cad::ui::CCadConvertSubDlg3(copy_, context)}) {
        page->SetInteraction(&Interaction());
        pages_->AddPage(page);
    }
    layout->addWidget(pages_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(AddButton(kIdOk, new QPushButton(QStringLiteral("OK"), this)));
    buttons->addWidget(AddButton(kIdCancel, new QPushButton(QStringLiteral("Cancel"), this)));
    layout->addLayout(buttons);
}

CDefPartPropsDlg::~CDefPartPropsDlg() = default;

CString CDefPartPropsDlg::ForText() const
{
    const int p = copy_.ProcessIdx;
    // The range check guards the 12 process names. With MatName "Steel", index 3 gives "Steel - "
    // and ProcessNames[3], while -1 or 12 gives "Steel - " with nothing after it.
    return copy_.MatName + u" - " + (p >= 0 && p < 12 ? config_.ProcessNames[p] : CString());
}

void CDefPartPropsDlg::OnOK()
{
    // The page shown is checked; the others were checked when they were left.
    if (pages_->ActivePage() && !pages_->ActivePage()->OnKillActive())
        return;
    props_.Copy(copy_);
    EndDialog(kIdOk);
}

} // namespace tarnex::ui
