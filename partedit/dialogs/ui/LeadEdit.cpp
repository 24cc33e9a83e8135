/*
 * Runs the form for a path's lead-in and lead-out and, when it is given a preview, shows the
 * values on the path while the dialog is open. The model owns the values and supplies the rows,
 * and UpdateData carries them between controls and model. PreviewIn and PreviewOut first run a
 * checked exchange, then pass the model's result to the preview, so the path is not updated from
 * input that failed its checks. A null preview leaves out the slider, the move buttons, the live
 * updates and the placing of the window. OK and Cancel both store the settings before the dialog
 * ends.
 */
#include "partedit/dialogs/ui/LeadEdit.h"

#include "config/LaserReg.h"
#include "partedit/dialogs/LeadChooserModel.h"
#include "partedit/dialogs/ui/SelLeadIn.h"
#include "partedit/dialogs/ui/RowGroups.h"
#include "platform/ui/FormRows.h"
#include "platform/ui/QtText.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

namespace tarnex::ui {

CLeadEdit::CLeadEdit(const partedit::CLeadEditValues& values, partedit::ILeadPreview* preview, CLaserReg& settings,
                     bool inchDisplay, QWidget* parent)
    : CDialogBase(preview ? Model::kPreviewDialog : Model::kSimpleDialog, QStringLiteral("Edit Lead-in/Lead-out"),
                  parent),
      settings_(settings), model_(values, inchDisplay, preview != nullptr, settings), preview_(preview)
{
    // This is only the default chooser: the member is public, so a caller can replace it after
    // construction. OnCommand also copes with an empty one.
    ChooseLead = [this, inchDisplay](CString& name, bool leadIn) {
        return ChooseLeadFile(settings_, name, leadIn, inchDisplay, this);
    };
    const bool metric = model_.Metric();
    const std::vector<CFormRow> rows = model_.Rows();
    auto* layout = new QVBoxLayout(this);
    auto* groups = new QHBoxLayout;

    auto* inBox = new QGroupBox(QStringLiteral("Lead In"), this);
    auto* in = new QGridLayout(inBox);
    BuildRows(*this, *in,
              PickRows(rows, {Model::kCustomIn, Model::kInLength, Model::kInAngle, Model::kFeed, Model::kFeedValue,
                              Model::kExact, Model::kInName}),
              metric);
    // The length's unit is the one its row shows (a second label would lie over it).
    AddControl(Model::kInUnits, findChild<QLabel*>(QStringLiteral("units%1").arg(Model::kInLength)));
    // Grid rows 2 and 6 are the places of the angle and the name in the id list above, counted
    // from 0. A row added to that list means moving these too.
    in->addWidget(AddControl(Model::kInDegrees, new QLabel(QStringLiteral("°"), inBox)), 2, 2);
    in->addWidget(AddButton(Model::kInBrowse, new QPushButton(QStringLiteral("Browse..."), inBox)), 6, 2);
    in->setRowStretch(7, 1);
    groups->addWidget(inBox);

    auto* outBox = new QGroupBox(QStringLiteral("Lead Out"), this);
    auto* out = new QGridLayout(outBox);
    BuildRows(*this, *out, PickRows(rows, {Model::kCustomOut, Model::kOutLength, Model::kOutAngle, Model::kOutName}),
              metric);
    // The label is looked up by its object name, so this has to follow the BuildRows call that
    // makes the row.
    AddControl(Model::kOutUnits, findChild<QLabel*>(QStringLiteral("units%1").arg(Model::kOutLength)));
    // Here the angle is again row 2, but the name is row 3, because the lead-out has no feed or
    // exact stop rows.
    out->addWidget(AddControl(Model::kOutDegrees, new QLabel(QStringLiteral("°"), outBox)), 2, 2);
    out->addWidget(AddButton(Model::kOutBrowse, new QPushButton(QStringLiteral("Browse..."), outBox)), 3, 2);
    out->setRowStretch(4, 1);
    groups->addWidget(outBox);
    layout->addLayout(groups);

    if (preview_) {
        auto* move = new QGroupBox(QStringLiteral("Lead-in Location"), this);
        auto* row = new QHBoxLayout(move);
        row->addWidget(AddButton(Model::kClockwise, new QPushButton(QStringLiteral("CW"), move)));
        row->addWidget(new QLabel(QStringLiteral("Fine"), move));
        slider_ = new QSlider(Qt::Horizontal, move);
        slider_->setRange(0, 7);
        slider_->setPageStep(1);
        slider_->setTickPosition(QSlider::TicksBelow);
        slider_->setValue(model_.Slider);
        slider_->setToolTip(QStringLiteral("Increment"));
        row->addWidget(AddControl(Model::kIncrement, slider_), 1);
        row->addWidget(new QLabel(QStringLiteral("Coarse"), move));
        row->addWidget(AddButton(Model::kCounterClockwise, new QPushButton(QStringLiteral("CCW"), move)));
        layout->addWidget(move);
        // The model follows the slider at once, without waiting for an exchange, so the next CW or
        // CCW click moves by the new step.
        QObject::connect(slider_, &QSlider::valueChanged, this, [this](int v) { model_.Slider = v; });
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(AddButton(kIdOk, new QPushButton(QStringLiteral("OK"), this)));
    buttons->addWidget(AddButton(kIdCancel, new QPushButton(QStringLiteral("Cancel"), this)));
    layout->addLayout(buttons);

    WatchRows(*this, rows, metric);
    if (preview_) {
        if (auto* box = ControlAs<QCheckBox>(Model::kCustomIn))
            QObject::connect(box, &QCheckBox::toggled, this, [this] { PreviewIn(); });
        if (auto* box = ControlAs<QCheckBox>(Model::kCustomOut))
            QObject::connect(box, &QCheckBox::toggled, this, [this] { PreviewOut(); });
        // Qt sends editingFinished on Return or when the edit loses the focus, so a half-typed
        // number is not checked or previewed at each key.
        for (int id : {int(Model::kInLength), int(Model::kInAngle), int(Model::kInName)})
            if (auto* edit = ControlAs<QLineEdit>(id))
                QObject::connect(edit, &QLineEdit::editingFinished, this, [this] { PreviewIn(); });
        for (int id : {int(Model::kOutLength), int(Model::kOutAngle), int(Model::kOutName)})
            if (auto* edit = ControlAs<QLineEdit>(id))
                QObject::connect(edit, &QLineEdit::editingFinished, this, [this] { PreviewOut(); });
    }
    // The dashes are not a number. DoDataExchange drops the feed rows in the same case, so this
    // text is neither parsed nor overwritten.
    if (model_.FeedDisabled())
        if (auto* feed = ControlAs<QLineEdit>(Model::kFeed)) {
            feed->setText(QStringLiteral(" --------"));
            feed->setEnabled(false);
        }
}

bool CLeadEdit::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    if (!preview_)
        return true;
    // Beside the path it edits when the window says where that is, else where it was left; either
    // is kept inside the screen that holds it, and ignored where the window system places dialogs
    // itself.
    adjustSize();
    // The stored position is the starting point; it is replaced below when a path rectangle was
    // given.
    QPoint at(settings_.LeadInXLocation, settings_.LeadInYLocation);
    const QScreen* screen = nullptr;
    if (beside_.isValid()) {
        // Right of the path, else left, below or above it: the first place the screen holds whole.
        screen = QGuiApplication::screenAt(beside_.center());
        const QRect room = (screen ? screen : QGuiApplication::primaryScreen())->availableVirtualGeometry();
        const QSize size = frameGeometry().size();
        const int gap = 16;
        // The dialog is centred on the path along the side it sits at. For a path from (700, 440)
        // to (900, 560) and a dialog of 400 by 300, middle is (600, 350), and the places are (916,
        // 350) on the right, (284, 350) on the left, (600, 576) below and (600, 124) above.
        const QPoint middle(beside_.center().x() - size.width() / 2, beside_.center().y() - size.height() / 2);
        const QPoint places[] = {{beside_.right() + gap, middle.y()},
                                 {beside_.left() - gap - size.width(), middle.y()},
                                 {middle.x(), beside_.bottom() + gap},
                                 {middle.x(), beside_.top() - gap - size.height()}};
        // When no place fits whole, the one on the right stays chosen and the clamp below pulls it
        // onto the screen, where it may cover the path.
        at = places[0];
        for (const QPoint& place : places)
            if (room.contains(QRect(place, size))) {
                at = place;
                break;
            }
    }
    // No screen is known yet when there is no path rectangle or its centre lies off every screen.
    // A position stored for a monitor that is no longer connected falls back to the primary
    // screen.
    if (!screen)
        screen = QGuiApplication::screenAt(at) ? QGuiApplication::screenAt(at) : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect room = screen->availableVirtualGeometry();
        // With a room from 0 to 1919 and a width of 400, a stored x of 1800 becomes 1519. The
        // std::max keeps the upper bound from dropping under the lower one, which std::clamp does
        // not allow; a dialog wider than the room then starts at its left edge.
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - width())));
        at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - height())));
    }
    move(at);
    return true;
}

void CLeadEdit::Remember()
{
    model_.Remember(settings_);
    // The form without a preview does not use the stored position, so it must not overwrite the
    // one left by the preview dialog.
    if (preview_) {
        settings_.LeadInXLocation = pos().x();
        settings_.LeadInYLocation = pos().y();
    }
}

void CLeadEdit::DoDataExchange(CDataExchange& dx)
{
    std::vector<CFormRow> rows = model_.Rows();
    // A feed taken by the ramp is neither shown nor read.
    if (model_.FeedDisabled())
        std::erase_if(rows, [](const CFormRow& r) { return r.Id == Model::kFeed || r.Id == Model::kFeedValue; });
    ExchangeRows(dx, rows, model_.Metric());
}

void CLeadEdit::UpdateControls()
{
    std::vector<CFormRow> rows = model_.Rows();
    ApplyRowRules(*this, rows);
    // The browse buttons, units and degree signs are not rows, so their visibility is set by hand:
    // browse shows for a custom lead, the units and degrees for a plain one.
    if (QWidget* b = Control(Model::kInBrowse))
        b->setVisible(model_.CustomIn != 0);
    if (QWidget* b = Control(Model::kOutBrowse))
        b->setVisible(model_.CustomOut != 0);
    for (int id : {int(Model::kInUnits), int(Model::kInDegrees)})
        if (QWidget* w = Control(id))
            w->setVisible(!model_.CustomIn);
    for (int id : {int(Model::kOutUnits), int(Model::kOutDegrees)})
        if (QWidget* w = Control(id))
            w->setVisible(!model_.CustomOut);
    // This follows ApplyRowRules so that it has the last word on the feed edit.
    if (model_.FeedDisabled())
        if (QWidget* w = Control(Model::kFeed))
            w->setEnabled(false);
}

bool CLeadEdit::FeedInRange()
{
    // The limit holds only for FeedKind 1, on a lead-in that is not custom and whose feed is not
    // disabled. A Feed of 150 is refused there but passes with any other FeedKind.
    if (model_.FeedDisabled() || model_.CustomIn || model_.FeedKind != 1 || (model_.Feed >= 1 && model_.Feed <= 100))
        return true;
    Interaction().ShowMessage(CString(u"Enter an integer between 1 and 100."), MessageKind::warning);
    if (QWidget* feed = Control(Model::kFeed))
        feed->setFocus();
    return false;
}

void CLeadEdit::PreviewIn()
{
    // A failed exchange ends here, and the path keeps the lead it last showed.
    if (!preview_ || !UpdateData(true))
        return;
    // Result gives inches, so the preview gets the same unit whichever one is displayed.
    const partedit::CLeadEditValues v = model_.Result();
    if (v.CustomIn) {
        // A custom lead without a name, as when the box has just been ticked, is not applied until
        // a name is there.
        if (!v.InName.IsEmpty())
            preview_->ApplyCustomLeadIn(v.InName);
    } else {
        preview_->ApplyLeadIn(v.InLength, v.InAngle, v.InExact, v.InFeed);
    }
}

void CLeadEdit::PreviewOut()
{
    if (!preview_ || !UpdateData(true))
        return;
    const partedit::CLeadEditValues v = model_.Result();
    if (v.CustomOut) {
        if (!v.OutName.IsEmpty())
            preview_->ApplyCustomLeadOut(v.OutName);
    } else {
        // Unlike the lead-in, a lead-out passes on no feed and no exact stop.
        preview_->ApplyLeadOut(v.OutLength, v.OutAngle);
    }
}

void CLeadEdit::OnOK()
{
    // The exchange comes first because FeedInRange reads the model, not the controls. If either
    // fails, the dialog stays open.
    if (!UpdateData(true) || !FeedInRange())
        return;
    Remember();
    EndDialog(kIdOk);
}

void CLeadEdit::OnCancel()
{
    // There is no exchange on this way out, so text that fails its checks cannot block Cancel.
    // What gets stored is what the last exchange or slider move left in the model.
    Remember();
    EndDialog(kIdCancel);
}

void CLeadEdit::OnCommand(int id)
{
    switch (id) {
    case Model::kClockwise:
    case Model::kCounterClockwise:
        if (preview_)
            preview_->MoveLead(id == Model::kCounterClockwise, model_.Step());
        return;
    case Model::kInBrowse:
    case Model::kOutBrowse: {
        const bool in = id == Model::kInBrowse;
        // What has been typed must reach the model first, because UpdateData(false) below rewrites
        // the controls from it.
        if (!UpdateData(true))
            return;
        // The chooser works on a copy, so cancelling it leaves the model's name as it was.
        CString name = in ? model_.InName : model_.OutName;
        if (!ChooseLead || !ChooseLead(name, in))
            return;
        (in ? model_.InName : model_.OutName) = name;
        UpdateData(false);
        // The model and the controls already agree here, so the name goes straight to the preview
        // without another exchange.
        if (preview_) {
            if (in)
                preview_->ApplyCustomLeadIn(name);
            else
                preview_->ApplyCustomLeadOut(name);
        }
        return;
    }
    default:
        return;
    }
}

} // namespace tarnex::ui
