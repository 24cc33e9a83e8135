/*
 * Builds and drives two progress windows for work that runs on the user-interface thread and so
 * has to let events through itself. A run feeds CWaitDialog messages and bar values, pumps between
 * steps and ends with WaitForClose or Close; its Cancel comes back through a callback.
 * CProgressWnd is a plainer title and bar that pumps as it is updated. Both hold their window in a
 * QPointer and test it, because a cancel or the parent's destruction can take it away between two
 * calls.
 */
#include "platform/ui/WaitDialog.h"

#include "platform/StringTable.h"
#include "platform/ui/DialogBase.h"
#include "platform/ui/LoadingCircle.h"
#include "platform/ui/TextProgressCtrl.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include <functional>

namespace tarnex::ui {

namespace {

// Ids are looked up within one window, so 7078 can be the second bar in the wait window and the
// title in the progress window. Typed casts without a check, so an id must be paired with the
// class added under it.
enum : int {
    kWaitDialogId = 1717,
    kIdCircle = 1917,
    kIdCloseWhenFinished = 1054,
    kIdBar1 = 7077,
    kIdBar2 = 7078,
    kIdBar3 = 7079,
    kIdMessages = 1004,
    kProgressDialogId = 701,
    kIdProgressTitle = 7078,
};

// Blue of the busy indicator and the bars: red 30, green 144, blue 255.
constexpr uint32_t kWaitColour = 16748574;

// The controls of these windows are known by their ids; they are not meta-object classes.
template <class W> W* Typed(QWidget* control) { return static_cast<W*>(control); }

int BarId(int bar) { return bar == 1 ? kIdBar1 : bar == 2 ? kIdBar2 : kIdBar3; }

// The dialog itself: its Cancel, Escape and close box go to the owner.
class CWaitWindow : public CDialogBase {
public:
    CWaitWindow(QWidget* parent, std::function<void()> cancel)
        : CDialogBase(kWaitDialogId, QStringLiteral("Nesting Status"), parent), cancel_(std::move(cancel))
    {
        setModal(false);
        auto* layout = new QVBoxLayout(this);
        auto* top = new QHBoxLayout;
        auto* circle = static_cast<CLoadingCircle*>(AddControl(kIdCircle, new CLoadingCircle(this)));
        top->addWidget(circle);
        auto* bars = new QVBoxLayout;
        for (int id : {kIdBar1, kIdBar2, kIdBar3})
            bars->addWidget(AddControl(id, new CTextProgressCtrl(this)));
        top->addLayout(bars, 1);
        layout->addLayout(top);
        // Long lines (the parts a run left out, with their reasons) wrap inside the list.
        auto* messages = new QListWidget(this);
        messages->setWordWrap(true);
        messages->setTextElideMode(Qt::ElideNone);
        messages->setResizeMode(QListView::Adjust);
        messages->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        layout->addWidget(AddControl(kIdMessages, messages), 1);
        auto* bottom = new QHBoxLayout;
        bottom->addWidget(
            AddControl(kIdCloseWhenFinished, new QCheckBox(QStringLiteral("Close dialog when finished"), this)));
        bottom->addStretch(1);
        bottom->addWidget(AddButton(kIdCancel, new QPushButton(QStringLiteral("Cancel"), this)));
        layout->addLayout(bottom);
        resize(420, 320);
    }

    // CWaitDialog calls this itself before the window is shown, as the dialog is not run through
    // exec.
    bool OnInitDialog() override
    {
        auto* circle = Typed<CLoadingCircle>(Control(kIdCircle));
        circle->SetOuterRadius(28);
        circle->SetInnerRadius(22);
        circle->SetSpokeThickness(6);
        circle->SetSpokeCount(18);
        circle->SetColor(kWaitColour);
        for (int bar = 1; bar <= 3; ++bar) {
            auto* control = Typed<CTextProgressCtrl>(Control(BarId(bar)));
            control->SetBarColor(kWaitColour);
            // The bars show the texts the run gives them.
            control->SetShowPercent(0);
        }
        ControlAs<QCheckBox>(kIdCloseWhenFinished)->setChecked(CWaitDialog::CloseWhenFinished());
        return CDialogBase::OnInitDialog();
    }

    void OnCancel() override { cancel_(); }

private:
    std::function<void()> cancel_;
};

} // namespace

bool& CWaitDialog::CloseWhenFinished()
{
    static bool close = false;
    return close;
}

bool& CWaitDialog::ApplicationQuitting()
{
    static bool quitting = false;
    return quitting;
}

// The stop flag is kept by pointer and written on cancel, so it must outlive the open window; null
// means no flag. Disabling the main window leaves the dialog usable, because Qt does not pass the
// disabled state on to child windows.
CWaitDialog::CWaitDialog(int* stopFlag, bool show, QWidget* mainWindow) : mainWindow_(mainWindow), stopFlag_(stopFlag)
{
    if (mainWindow)
        mainWindow->setEnabled(false);
    window_ = new CWaitWindow(mainWindow, [this] { OnCancel(); });
    window_->OnInitDialog();
    if (show)
        window_->show();
}

CWaitDialog::~CWaitDialog() { Close(); }

QDialog* CWaitDialog::Window() const { return window_.data(); }

CTextProgressCtrl* CWaitDialog::Bar(int bar) const
{
    return window_ ? Typed<CTextProgressCtrl>(window_->Control(BarId(bar))) : nullptr;
}

CLoadingCircle* CWaitDialog::Circle() const
{
    return window_ ? Typed<CLoadingCircle>(window_->Control(kIdCircle)) : nullptr;
}

void CWaitDialog::AddMessage(const QString& text)
{
    if (!window_)
        return;
    auto* list = window_->ControlAs<QListWidget>(kIdMessages);
    list->addItem(text);
    list->setCurrentRow(list->count() - 1);
}

void CWaitDialog::ReplaceLastMessage(const QString& text)
{
    if (!window_)
        return;
    auto* list = window_->ControlAs<QListWidget>(kIdMessages);
    // takeItem hands the item over to the caller, so it is deleted here. An empty list just gets
    // the text added.
    if (list->count() > 0)
        delete list->takeItem(list->count() - 1);
    AddMessage(text);
}

// The limits pass through the control's 16-bit SetRange: a high of 70000 arrives as 70000 - 65536
// = 4464, so counts have to fit in 0..65535.
void CWaitDialog::SetBarRange(int bar, int low, int high)
{
    if (auto* control = Bar(bar))
        control->SetRange(low, high);
}

void CWaitDialog::SetBarText(int bar, const QString& text)
{
    if (auto* control = Bar(bar))
        control->SetWindowText(text);
}

void CWaitDialog::SetBarPos(int bar, int position)
{
    if (auto* control = Bar(bar))
        control->SetPos(position);
}

void CWaitDialog::ShowBar(int bar, bool show)
{
    if (auto* control = Bar(bar))
        control->setVisible(show);
}

// A cancel handled in here does not make the result false; the run learns of it from the stop flag
// or Closed().
bool CWaitDialog::PumpMessages()
{
    if (auto* circle = Circle())
        circle->Step();
    return PumpPending();
}

bool CWaitDialog::PumpPending()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return !ApplicationQuitting() && !QCoreApplication::closingDown();
}

// After a cancel this returns at once, so the checkbox is remembered just from runs that end with
// their window open.
void CWaitDialog::WaitForClose()
{
    if (closed_ || !window_)
        return;
    auto* check = window_->ControlAs<QCheckBox>(kIdCloseWhenFinished);
    CloseWhenFinished() = check->isChecked();
    if (CloseWhenFinished()) {
        Close();
        return;
    }
    check->hide();
    window_->Control(kIdCircle)->hide();
    for (int bar = 1; bar <= 3; ++bar)
        Bar(bar)->hide();
    window_->ControlAs<QPushButton>(kIdCancel)->setText(QStringLiteral("Close"));
    // The relabelled button still goes through OnCancel, which sets closed_ and writes 1 into the
    // stop flag. The pause keeps the loop from spinning. When the program quits instead, the
    // window stays until Close or the destructor.
    while (!closed_ && PumpPending())
        QThread::msleep(100);
}

void CWaitDialog::Close()
{
    if (mainWindow_)
        mainWindow_->setEnabled(true);
    if (!window_)
        return;
    // The button that closes may still be inside its own click: the window goes once that returns.
    window_->hide();
    window_->deleteLater();
    // Cleared now, although the window exists until its deferred delete, so that later calls
    // already find it gone.
    window_ = nullptr;
}

void CWaitDialog::OnCancel()
{
    if (!window_)
        return;
    if (stopFlag_)
        *stopFlag_ = 1;
    closed_ = true;
    Close();
}

// A title above one bar, no caption.
CProgressWnd::CProgressWnd(bool create, QWidget* parent)
{
    if (!create)
        return;
    window_ = new CDialogBase(kProgressDialogId, QString(), parent);
    window_->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto* layout = new QVBoxLayout(window_);
    auto* title = new QLabel(QStringLiteral("Title"), window_);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(window_->AddControl(kIdProgressTitle, title));
    layout->addWidget(window_->AddControl(kIdBar1, new CTextProgressCtrl(window_)));
    window_->resize(300, 70);
    window_->show();
}

// Deleted at once, as no button of this window could still be inside its click. If the parent
// destroyed it first, the pointer is null and delete does nothing.
CProgressWnd::~CProgressWnd() { delete window_.data(); }

QDialog* CProgressWnd::Window() const { return window_.data(); }

CTextProgressCtrl* CProgressWnd::Bar() const
{
    return window_ ? Typed<CTextProgressCtrl>(window_->Control(kIdBar1)) : nullptr;
}

QString CProgressWnd::Title() const
{
    return window_ ? window_->ControlAs<QLabel>(kIdProgressTitle)->text() : QString();
}

// The range goes in before the position, because SetPos holds the value to the current range:
// going from 0..100 to 200..300, a position of 200 set first would be held back.
void CProgressWnd::SetProgress(int low, int high, int step)
{
    if (auto* bar = Bar()) {
        bar->SetRange(low, high);
        bar->SetStep(step);
        bar->SetPos(low);
    }
}

void CProgressWnd::SetStatus(int stringId, int low, int high, int step)
{
    const std::string_view text = StringTableText(stringId);
    SetStatusText(QString::fromUtf8(text.data(), qsizetype(text.size())), low, high, step);
}

void CProgressWnd::SetStatusText(const QString& text, int low, int high, int step)
{
    if (!window_)
        return;
    window_->ControlAs<QLabel>(kIdProgressTitle)->setText(text);
    SetProgress(low, high, step);
    // Lets the window repaint but leaves clicks and keys queued, so no user command starts in the
    // middle of the batch.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void CProgressWnd::StepIt()
{
    if (auto* bar = Bar()) {
        bar->StepIt();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

} // namespace tarnex::ui
