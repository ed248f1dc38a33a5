/*
 * Gives dialogs and embeddable frames a shared look, remembered placement and controlled closing.
 * A form's run goes from DoExecute through the modal loop to ExecuteResult; its first show event
 * restores the stored placement, and closing writes it back through TFormStorage. A frame lives
 * either inside another widget, put there by Place, or alone in a host dialog built by RunAlone,
 * which consults the frame's CloseQuery before it closes. The storage section must be settled
 * before the form is first shown, because the restore happens once.
 */
#include "kernel/forms/BaseForm.h"

#include "kernel/base/IniFile.h"
#include "kernel/base/Paths.h"
#include "kernel/base/UserSettings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDockWidget>
#include <QFileInfo>
#include <QFontDatabase>
#include <QRandomGenerator>
#include <QScreen>
#include <QSettings>
#include <QScopeGuard>
#include <QTimer>
#include <QToolBar>
#include <QWindow>
#include <cxxabi.h>
#include <cstdlib>

// Read when a TxForm is constructed, so a later change does not move the placement of dialogs that
// already exist.
bool MapGuiAvailable = true;

namespace {

QFont baseFont()
{
    const QStringList families = QFontDatabase::families();
    QFont f(families.contains(QStringLiteral("Tahoma")) ? QStringLiteral("Tahoma")
                                                         : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    f.setPixelSize(11);
    return f;
}

// Auto-fill is needed because a child widget otherwise lets its parent's background show through,
// and the changed Window colour would not be painted.
void applyBaseLook(QWidget& w)
{
    w.setFont(baseFont());
    QPalette pal = w.palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    w.setPalette(pal);
    w.setAutoFillBackground(true);
}

// The window that shows a frame alone; it asks the frame before closing.
class TFrameHostForm : public QDialog
{
    Q_OBJECT

public:
    TFrameHostForm() : QDialog(nullptr) {}
    QPointer<TxFrame> Frame;

protected:
    void done(int r) override
    {
        if (mayClose())
            QDialog::done(r);
    }
    void closeEvent(QCloseEvent* e) override
    {
        if (mayClose())
            QDialog::closeEvent(e);
        else
            e->ignore();
    }

private:
    // The frame can veto by clearing canClose. Once the frame is destroyed the QPointer is null
    // and nothing holds the window open.
    bool mayClose()
    {
        bool canClose = true;
        if (Frame)
            Frame->CloseQuery(this, canClose);
        return canClose;
    }
};

} // namespace

// Keeps the part after the last "::", so "(anonymous namespace)::TFoo" gives "TFoo". If demangling
// fails the raw type name is used; free accepts the null pointer left in that case.
QString ClassNameOf(const std::type_info& Type)
{
    int status = 0;
    char* name = abi::__cxa_demangle(Type.name(), nullptr, nullptr, &status);
    QString result = status == 0 && name ? QString::fromLatin1(name) : QString::fromLatin1(Type.name());
    std::free(name);
    const qsizetype scope = result.lastIndexOf(QStringLiteral("::"));
    return scope >= 0 ? result.mid(scope + 2) : result;
}

// EAbort ends an operation silently, and EMsg brings its own way of showing itself. What remains
// is reported as unexpected, with the dialog's class name.
void ShowDialogException(const Exception& E, const QString& DialogClass)
{
    if (dynamic_cast<const EAbort*>(&E))
        return;
    if (const auto* m = dynamic_cast<const EMsg*>(&E)) {
        m->Show();
        return;
    }
    MessageErrorFmt(QStringLiteral("<B>Neočekávaná chyba v modulu %s!</B><BR>Zpráva : %s"),
                    {DialogClass, E.Message()}, 0);
}

// --- TFormStorage -------------------------------------------------------------

namespace {

const QString cGeometryKey = QStringLiteral("Geometry");

// The user's settings of the program, or its initialisation file.
std::unique_ptr<QSettings> placementSettings(bool UseRegistry)
{
    if (UseRegistry)
        return OpenUserSettings();
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Xarn"),
                                       GetExeFileName());
}

} // namespace

QString TFormStorage::FileName() const
{
    return placementSettings(UseRegistry)->fileName();
}

// An empty section means nothing is remembered. The geometry goes straight to the window; the
// other keys are handed to OnRestorePlacement as an in-memory ini section of the same name, so the
// handler does not depend on the real store.
void TFormStorage::Restore(QWidget& Window) const
{
    if (Section.isEmpty())
        return;
    const std::unique_ptr<QSettings> s = placementSettings(UseRegistry);
    const QByteArray geometry = s->value(Section + QStringLiteral("/Geometry")).toByteArray();
    if (!geometry.isEmpty())
        Window.restoreGeometry(geometry);
    if (!OnRestorePlacement)
        return;
    // The settings nest keys at "/"; the initialisation file's keys use "\".
    TMemIniFile ini;
    s->beginGroup(Section);
    for (const QString& key : s->allKeys())
        if (key != cGeometryKey)
            ini.WriteString(Section, QString(key).replace(QLatin1Char('/'), QLatin1Char('\\')),
                            s->value(key).toString());
    s->endGroup();
    OnRestorePlacement(ini, Section);
}

void TFormStorage::Save(const QWidget& Window) const
{
    if (Section.isEmpty())
        return;
    const std::unique_ptr<QSettings> s = placementSettings(UseRegistry);
    s->setValue(Section + QLatin1Char('/') + cGeometryKey, Window.saveGeometry());
    if (!OnSavePlacement)
        return;
    TMemIniFile ini;
    OnSavePlacement(ini, Section);
    s->beginGroup(Section);
    // Old entries are cleared first, so a value the handler no longer writes does not linger. The
    // geometry, stored just above in the same group, must survive this.
    for (const QString& key : s->allKeys())
        if (key != cGeometryKey)
            s->remove(key);
    QStringList values;
    ini.ReadSectionValues(Section, values);
    for (const QString& line : values) {
        // Splits at the first "=", so the value may contain more of them: "Cols\A=1=2" is stored
        // as key "Cols/A" with value "1=2".
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        s->setValue(line.left(eq).replace(QLatin1Char('\\'), QLatin1Char('/')), line.mid(eq + 1));
    }
    s->endGroup();
}

// --- TxForm -------------------------------------------------------------------

TxForm::TxForm(QWidget* Owner) : QDialog(Owner)
{
    applyBaseLook(*this);
    // Chosen before anything of a subclass runs: the connection dialog shown
    // at login, while the map interface is not up, keeps its placement apart.
    FormStorage.UseRegistry = !MapGuiAvailable;
}

TxForm::~TxForm() = default;

bool TxForm::DoExecute()
{
    BeforeExecute();
    // Checked after BeforeExecute, so a section set there wins over the object name, and before
    // exec, whose show event triggers the restore.
    if (FormStorage.Section.isEmpty())
        FormStorage.Section = objectName();
    const int result = exec();
    return ExecuteResult(result);
}

void TxForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!FPlacementRestored) {
        // Later shows keep the position the user has given the dialog in the meantime. FormShown,
        // in contrast, is queued on each show event and skipped if the dialog is hidden again by
        // then.
        FPlacementRestored = true;
        FormStorage.Restore(*this);
    }
    // After everything pending, so that the dialog is fully painted.
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            FormShown();
    });
}

void TxForm::closeEvent(QCloseEvent* e)
{
    FormStorage.Save(*this);
    QDialog::closeEvent(e);
}

void TxForm::setVisible(bool Visible)
{
    if (!Visible || isVisible()) {
        QDialog::setVisible(Visible);
        return;
    }
    // Counts only the change from hidden to visible, which is when done must hold back. The scope
    // guard lowers the count even if showing throws.
    ++FShowing;
    const auto shown = qScopeGuard([this] { --FShowing; });
    QDialog::setVisible(true);
}

void TxForm::done(int r)
{
    // A dialog whose show lets events through (to paint itself before a long
    // fill) can be closed before its modal loop runs: the loop would then
    // never learn of it and go on with the dialog hidden and the program
    // blocked. The close waits until the loop runs.
    if (FShowing > 0) {
        // If this timer fires while the show is still in progress, the count is still above zero
        // and the call queues itself again with the same result code.
        QTimer::singleShot(0, this, [this, r] { done(r); });
        return;
    }
    FormStorage.Save(*this);
    QDialog::done(r);
}

void TxForm::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized)) {
        // Minimising a dialog minimises the whole application instead.
        setWindowState(windowState() & ~Qt::WindowMinimized);
        MinimizeApplication();
    }
}

// Dialogs are skipped; minimising them here would set off their changeEvent, which calls this
// function.
void MinimizeApplication()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || qobject_cast<QDialog*>(w))
            continue;
        w->setWindowState(w->windowState() | Qt::WindowMinimized);
    }
}

// Climbs from short-lived or floating windows to one fit to own a dialog: a popup opened from a
// floating dock leads to the dock, then to the main window. Returns null when the chain runs out
// of parents.
QWidget* DialogOwner(QWidget* Active)
{
    QWidget* owner = Active;
    while (owner && (owner->windowType() == Qt::Popup || qobject_cast<QDockWidget*>(owner) ||
                     qobject_cast<QToolBar*>(owner)))
        owner = owner->parentWidget() ? owner->parentWidget()->window() : nullptr;
    return owner;
}

QWidget* DialogOwner() { return DialogOwner(QApplication::activeWindow()); }

// --- TxFrame ------------------------------------------------------------------

TxFrame::TxFrame(QWidget* Owner) : QFrame(Owner)
{
    applyBaseLook(*this);
    setFocusPolicy(Qt::TabFocus);
}

TxFrame::~TxFrame() = default;

bool TxFrame::event(QEvent* e)
{
    const bool handled = QFrame::event(e);
    // These events report the frame's own show or hide relative to its parent, so hiding the
    // parent alone does not call DoOnHide.
    if (e->type() == QEvent::ShowToParent)
        DoOnShow();
    else if (e->type() == QEvent::HideToParent)
        DoOnHide();
    return handled;
}

// Ends whichever dialog contains the frame; in a window that is not a dialog it does nothing.
// Under RunAlone the close still passes through CloseQuery.
void TxFrame::SetModalResult(int Result)
{
    if (auto* dialog = qobject_cast<QDialog*>(window()))
        dialog->done(Result);
}

bool TxFrame::RunAlone(const QString& Caption, const std::function<TxFrame*(QWidget*)>& Make)
{
    // The form becomes the frame's Qt parent, yet the frame is also held by a unique_ptr. It must
    // therefore be destroyed before the form, or it would be deleted twice; declaring it after the
    // form ensures that order.
    std::unique_ptr<TFrameHostForm> form(new TFrameHostForm());
    std::unique_ptr<TxFrame> frame;
    struct TFreeFrameFirst
    {
        std::unique_ptr<TxFrame>& Frame;
        ~TFreeFrameFirst() { Frame.reset(); }
    } freeFrameFirst{frame};

    frame.reset(Make(form.get()));
    form->Frame = frame.get();
    form->resize(frame->width(), frame->height());
    form->setWindowTitle(Caption);
    form->setSizeGripEnabled(true);
    frame->setParent(form.get());
    frame->move(0, 0);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->size() : QSize(0, 0);
    // Centres the window: a 400 by 300 frame on a 1920 by 1080 screen goes to 760, 390.
    form->move((screenSize.width() - form->width()) / 2, (screenSize.height() - form->height()) / 2);
    // setParent hides a widget, so the frame has to be shown again.
    frame->show();
    return form->exec() == 1;
}

void TxFrame::Place(TxFrame* Frame, QObject* Owner, QWidget* Parent, int Left, int Top, const QString& ClassName)
{
    Frame->setParent(Parent);
    Frame->setObjectName(ClassName + QString::number(QRandomGenerator::global()->bounded(2147483647)));
    Frame->move(Left, Top);
    if (Owner && Owner != Parent) {
        // The parent deletes the frame as its child, and a separate Owner deletes it too when
        // destroyed. The guarded pointer makes whichever comes second a harmless no-op.
        QPointer<TxFrame> guard(Frame);
        QObject::connect(Owner, &QObject::destroyed, [guard] { delete guard.data(); });
    }
    // A parent that is already visible does not show a newly added child by itself; one shown
    // later brings its children up with it.
    if (Parent && Parent->isVisible())
        Frame->show();
}

#include "BaseForm.moc"
