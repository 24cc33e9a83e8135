/*
 * Lays out the segment bar and moves values between its controls and the model's bar values, in
 * the display unit. An edit goes out through Edited: typing reports false, while choosing another
 * type or leaving a changed geometry field reports true and so asks for a rebuild. Button presses
 * go out through Command with the button's id. The bar does not store values in a segment itself;
 * DoDataExchange fills the model's bar values, and the owner has the model store them afterwards.
 */
#include "partedit/leads/ui/LeadInBar.h"

#include "platform/ui/DataExchange.h"
#include "platform/ui/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tarnex::partedit {

namespace {

// Leaving one of the geometry edits commits it and builds the lead again.
class CFocusOut : public QObject {
public:
    // The parent owns the filter. With the line edit itself as parent, the filter goes when the
    // edit does, so a pointer to the edit captured in the callback does not outlive it.
    CFocusOut(QObject* parent, std::function<void()> left) : QObject(parent), left_(std::move(left)) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut)
            left_();
        // The event is passed on and not consumed, so the edit still does its own focus handling.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> left_;
};

} // namespace

// The model is held by reference and must outlive the bar. QWidget is the first base, so it is
// already built when the exchange host receives it.
CLeadInBar::CLeadInBar(CLeadDocument& model, std::vector<CString> processNames, QWidget* parent)
    : QWidget(parent), ui::CExchangeHost(static_cast<QWidget&>(*this)), model_(model)
{
    setObjectName(QStringLiteral("leadInBar"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 6, 4);
    auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), this); };
    auto edit = [this](int id) {
        auto* e = new QLineEdit(this);
        e->setMaximumWidth(90);
        return AddControl(id, e);
    };

    // Row 0: where we are, and the geometry.
    grid->addWidget(AddControl(kSegmentLabel, new QLabel(this)), 0, 0, 1, 2);
    auto* type = new QComboBox(this);
    type->addItems({QStringLiteral("Linear (G01)"), QStringLiteral("CW Arc (G02)"), QStringLiteral("CCW Arc (G03)")});
    grid->addWidget(AddControl(kType, type), 0, 2, 1, 2);
    grid->addWidget(AddControl(kSweepLabel, label("Sweep:")), 0, 4);
    grid->addWidget(edit(kSweep), 0, 5);
    grid->addWidget(AddControl(kSweepUnit, label("°")), 0, 6);
    grid->addWidget(AddControl(kLengthLabel, label("Length:")), 0, 7);
    grid->addWidget(edit(kLength), 0, 8);
    grid->addWidget(AddControl(kLengthUnit, new QLabel(this)), 0, 9);
    grid->addWidget(label("Angle:"), 0, 10);
    grid->addWidget(edit(kAngle), 0, 11);
    grid->addWidget(label("°"), 0, 12);

    // Row 1: how it is cut.
    grid->addWidget(label("Feedrate:"), 1, 0);
    grid->addWidget(edit(kFeed), 1, 1);
    auto* value = new QRadioButton(this);
    auto* percent = new QRadioButton(QStringLiteral("%"), this);
    // The order gives the index used by the exchange: 0 for a feed value, 1 for percent.
    AddRadioGroup({{kFeedValue, value}, {kFeedPercent, percent}});
    grid->addWidget(value, 1, 2);
    grid->addWidget(percent, 1, 3);
    grid->addWidget(label("Dwell:"), 1, 4);
    grid->addWidget(edit(kDwell), 1, 5);
    grid->addWidget(label("sec."), 1, 6);
    grid->addWidget(label("Process:"), 1, 7);
    auto* process = new QComboBox(this);
    // Default takes index 0, so the process name at position 2 is item 3, the same numbering as a
    // segment's process.
    process->addItem(QStringLiteral("Default"));
    for (const CString& name : processNames)
        process->addItem(Q(name));
    grid->addWidget(AddControl(kProcess, process), 1, 8, 1, 2);
    grid->addWidget(AddControl(kM45, new QCheckBox(QStringLiteral("M45"), this)), 1, 10);
    grid->addWidget(AddControl(kM67, new QCheckBox(QStringLiteral("M67"), this)), 1, 11, 1, 2);

    // Row 2: the lead-out's start, the notes and the segment buttons.
    grid->addWidget(AddControl(kStartLabel, label("Lead out starts")), 2, 0);
    grid->addWidget(edit(kStart), 2, 1);
    grid->addWidget(AddControl(kStartUnit, new QLabel(this)), 2, 2);
    grid->addWidget(AddControl(kStartTail, label("before end of feature.")), 2, 3, 1, 3);
    grid->addWidget(label("Notes:"), 2, 6);
    auto* notes = new QPlainTextEdit(this);
    notes->setFixedHeight(48);
    grid->addWidget(AddControl(kNotes, notes), 2, 7, 1, 6);
    auto* buttons = new QHBoxLayout;
    const std::pair<int, const char*> commands[] = {{kPrev, "Prev"},
                                                    {kNext, "Next"},
                                                    {kInsertBefore, "Insert Before"},
                                                    {kInsertAfter, "Insert After"},
                                                    {kDelete, "Delete Current"}};
    for (const auto& [id, text] : commands) {
        auto* button = new QPushButton(QString::fromLatin1(text), this);
        AddControl(id, button);
        // A plain copy, because a structured binding could not be captured by a lambda before
        // C++20.
        const int command = id;
        QObject::connect(button, &QPushButton::clicked, this, [this, command] {
            if (Command)
                Command(command);
        });
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    grid->addLayout(buttons, 3, 0, 1, 13);
    grid->setColumnStretch(13, 1);
    // Looks its controls up by id, so it has to follow the AddControl calls for the unit labels
    // and the feed radio button.
    SetUnitLabels();

    auto modified = [this] {
        if (Edited)
            Edited(false);
    };
    auto rebuild = [this] {
        if (Edited)
            Edited(true);
    };
    for (int id : {kFeed, kDwell, kFeedValue, kFeedPercent, kM45, kM67, kProcess})
        WatchChanges(id, modified);
    // Typing only marks the change. The rebuild waits until the focus leaves the field, so a
    // half-typed number is not checked.
    for (int id : {kSweep, kLength, kAngle})
        WatchChanges(id, modified);
    // The model is told before Edited runs, so it already knows of the new distance when the owner
    // reacts.
    WatchChanges(kStart, [this, modified] {
        model_.StartDistanceEdited();
        modified();
    });
    // A choice in the list is complete at once, so it rebuilds without waiting for the focus to
    // leave.
    WatchChanges(kType, rebuild);
    // The signal also fires when DoDataExchange fills in the text. The focus test keeps such a
    // fill from counting as an edit while the focus is elsewhere.
    QObject::connect(notes, &QPlainTextEdit::textChanged, this, [notes, modified] {
        if (notes->hasFocus())
            modified();
    });
    for (int id : {kSweep, kLength, kAngle, kStart}) {
        auto* line = ControlAs<QLineEdit>(id);
        line->installEventFilter(new CFocusOut(line, [line, rebuild] {
            // QLineEdit sets this flag when the user types and clears it on setText, so merely
            // tabbing through causes no rebuild. It is cleared before the rebuild because a
            // message shown during the commit can take the focus and bring this callback in again.
            if (line->isModified()) {
                line->setModified(false);
                rebuild();
            }
        }));
    }
}

void CLeadInBar::DoDataExchange(ui::CDataExchange& dx)
{
    CLeadBarValues& v = model_.Bar();
    const bool metric = !model_.Inch();
    const int decimals = ui::LengthDecimals(metric);
    // The length limits are scaled by the same display unit as the value, so both sides of each
    // check agree.
    const float factor = float(ui::UnitFactor(metric));
    ui::DDX_CBIndex(dx, kType, v.Type);
    ui::DDX_Text(dx, kSweep, v.Sweep);
    ui::DDX_Text(dx, kAngle, v.Angle);
    // Any index other than 1 is read back as 0, a feed value.
    int feedKind = v.Percent ? 1 : 0;
    ui::DDX_Radio(dx, kFeedValue, feedKind);
    ui::DDX_Text(dx, kFeed, v.Feed);
    if (dx.SaveAndValidate) {
        v.Percent = feedKind == 1 ? 1 : 0;
        // The range depends on the kind of feed, so both are read first: 250 is refused as a
        // percent but passes here as a rate. The bar holds a percent as a positive number, where a
        // segment stores it as negative.
        if (v.Percent)
            ui::DDV_MinMaxInt(dx, v.Feed, 1, 100);
    }
    ui::DDX_TextFloatFmt(dx, kDwell, v.Dwell, 1);
    ui::DDX_TextFloatFmt(dx, kLength, v.Length, decimals);
    ui::DDV_MinMaxFloatPretty(dx, v.Length, CLeadDocument::kMinLength * factor, CLeadDocument::kMaxLength * factor,
                              decimals);
    ui::DDX_Check(dx, kM45, v.M45);
    ui::DDX_Check(dx, kM67, v.M67);
    ui::DDX_CBIndex(dx, kProcess, v.Process);
    // A lead-in hides these controls, so their text is neither read nor checked and cannot block a
    // commit.
    if (!model_.IsLeadIn()) {
        ui::DDX_TextFloatFmt(dx, kStart, v.StartDistance, decimals);
        ui::DDV_MinMaxFloatPretty(dx, v.StartDistance, 0, CLeadDocument::kMaxLength * factor, decimals);
    }
    // Filling replaces the text only when it differs, since setPlainText resets the cursor and the
    // undo history.
    auto* notes = ControlAs<QPlainTextEdit>(kNotes);
    if (dx.SaveAndValidate)
        v.Notes = CString(notes->toPlainText().toStdU16String());
    else if (notes->toPlainText() != Q(v.Notes))
        notes->setPlainText(Q(v.Notes));
}

void CLeadInBar::UpdateControls()
{
    ControlAs<QLabel>(kSegmentLabel)->setText(Q(model_.SegmentLabel()));
    // Type is the list index: 0 for a line, 1 and 2 for the arcs. A segment's kind counts the same
    // three from 1.
    const bool arc = model_.Bar().Type != 0;
    for (int id : {kSweep, kSweepLabel, kSweepUnit})
        Control(id)->setVisible(arc);
    ControlAs<QLabel>(kLengthLabel)->setText(arc ? QStringLiteral("Radius:") : QStringLiteral("Length:"));
    Control(kM45)->setEnabled(model_.M45Enabled());
    Control(kM67)->setEnabled(model_.M67Enabled());
    for (int id : {kStart, kStartLabel, kStartUnit, kStartTail})
        Control(id)->setVisible(!model_.IsLeadIn());
    // Delete follows the same test as stepping; the two insert buttons are left enabled.
    for (int id : {kPrev, kNext, kDelete})
        Control(id)->setEnabled(model_.CanStep());
}

// Changes the labels alone. The numbers change unit when the bar is next filled from the model.
void CLeadInBar::SetUnitLabels()
{
    const bool metric = !model_.Inch();
    const QString units = Q(ui::UnitsLabel(metric));
    ControlAs<QLabel>(kLengthUnit)->setText(units);
    ControlAs<QLabel>(kStartUnit)->setText(units);
    if (auto* value = ControlAs<QRadioButton>(kFeedValue))
        value->setText(metric ? QStringLiteral("mm./min.") : QStringLiteral("in./min."));
}

} // namespace tarnex::partedit
