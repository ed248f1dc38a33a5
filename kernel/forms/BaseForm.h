#pragma once
// The base of every dialog (TxForm) and of every embedded panel (TxFrame):
// how a dialog is opened, run and freed, how an unexpected error in it is
// reported, and how a frame is shown alone or embedded.
#include "kernel/base/Exceptions.h"
#include "kernel/base/Messages.h"

#include <QDialog>
#include <QFrame>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <typeinfo>
#include <utility>

// Whether the running program has its full map interface and per-user
// configuration. The login's connection step clears it while it asks.
extern bool MapGuiAvailable;
// The same switch under the name of the dialogs' placement: set, dialogs keep
// their placement in the user's configuration; clear, in the program's
// settings.
inline bool& FormPlacementInCfg = MapGuiAvailable;

class TCustomIniFile;

// The readable name of a class, as messages about it show it.
QString ClassNameOf(const std::type_info& Type);

// Shows an exception that escaped a dialog: an EMsg shows itself, EAbort is
// silent, any other Exception becomes the standard unexpected-error message
// naming the dialog class.
void ShowDialogException(const Exception& E, const QString& DialogClass);

// Keeps a window's position and state between runs, in the user's settings
// (UseRegistry) or in the initialisation file named after the executable.
class TFormStorage
{
public:
    bool UseRegistry = false;
    // The settings group of the window.
    QString Section;
    void Restore(QWidget& Window) const;
    void Save(const QWidget& Window) const;
    // Where the placement is kept.
    QString FileName() const;

    // Run after the placement was restored, and when it is saved, with the
    // section's other values as an initialisation file: dialogs keep their
    // trees' layouts beside their placement. What OnSavePlacement writes
    // under Section replaces what the section held besides the placement.
    using TPlacementEvent = std::function<void(TCustomIniFile& Ini, const QString& Section)>;
    TPlacementEvent OnRestorePlacement;
    TPlacementEvent OnSavePlacement;
};

class TxForm : public QDialog
{
    Q_OBJECT

public:
    explicit TxForm(QWidget* Owner = nullptr);
    ~TxForm() override;

    TFormStorage FormStorage;

    // Creates a dialog of class T, runs it modally and frees it; true when
    // the user confirmed it.
    template <class T>
    static bool Execute()
    {
        return ExecuteWith<T>([](T&) {}, [](T&) {});
    }

    // The convention of every dialog's own Execute: Before fills the new
    // dialog, After copies its results back only when it was confirmed; the
    // dialog is freed in every case and an exception of ours is reported.
    template <class T, class Before, class After>
    static bool ExecuteWith(Before&& BeforeFn, After&& AfterFn)
    {
        try {
            std::unique_ptr<T> dialog(new T());
            BeforeFn(*dialog);
            const bool ok = dialog->DoExecute();
            if (ok)
                AfterFn(*dialog);
            return ok;
        } catch (const Exception& e) {
            ShowDialogException(e, ClassNameOf(typeid(T)));
            return false;
        }
    }

    // BeforeExecute, the modal show, and ExecuteResult of its result.
    virtual bool DoExecute();
    // Fills the controls before the modal show.
    virtual void BeforeExecute() {}
    // True exactly for the OK result.
    virtual bool ExecuteResult(int ModalResult) { return ModalResult == 1; }
    // Runs once the dialog is on screen and painted, each time it is shown.
    virtual void FormShown() {}

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void done(int r) override;

public:
    void setVisible(bool Visible) override;

private:
    bool FPlacementRestored = false;
    // Inside the dialog's own show (its showEvent may let events through).
    int FShowing = 0;
};

// Minimises the whole application (every visible top-level window).
void MinimizeApplication();

// The window a dialog opened now belongs to: the active window, unless that
// is a menu (the one a command was chosen from), a tool window or a toolbar
// floating beside the main window. The program disables those while it works
// and rebuilds its menus, and a dialog owned by one would be disabled or
// destroyed with it, so the dialog belongs to the window they are part of.
QWidget* DialogOwner(QWidget* Active);
QWidget* DialogOwner();

class TxFrame : public QFrame
{
    Q_OBJECT

public:
    explicit TxFrame(QWidget* Owner = nullptr);
    ~TxFrame() override;

    // Hooks: the end of construction, each visibility change, the start of
    // destruction. They run for frames made by Create, Embed and Execute.
    virtual void DoOnCreate() {}
    virtual void DoOnDestroy() {}
    virtual void DoOnShow() {}
    virtual void DoOnHide() {}
    // Whether the window that shows the frame alone may close; true here.
    virtual void CloseQuery(QObject* Sender, bool& CanClose)
    {
        (void)Sender;
        CanClose = true;
    }
    // Ends the modal window that shows the frame alone.
    void SetModalResult(int Result);

    // A frame of class T whose hooks run: DoOnCreate after construction,
    // DoOnDestroy before T's own destruction.
    template <class T>
    static T* Create(QWidget* Owner);

    // Shows a new frame of class T alone in a sizeable modal window; true
    // when the window closed with OK. The exception of a hook passes on.
    template <class T>
    static bool Execute(const QString& Caption)
    {
        return RunAlone(Caption, [](QWidget* form) -> TxFrame* { return Create<T>(form); });
    }

    // A frame of class T in Parent at (Left, Top), owned by Owner (the
    // parent when not given), under a unique component name.
    template <class T>
    static T* Embed(QWidget* Parent, int Left, int Top)
    {
        return Embed<T>(Parent, Parent, Left, Top);
    }
    template <class T>
    static T* Embed(QObject* Owner, QWidget* Parent, int Left, int Top)
    {
        T* frame = Create<T>(Parent);
        Place(frame, Owner, Parent, Left, Top, ClassNameOf(typeid(T)));
        return frame;
    }

protected:
    bool event(QEvent* e) override;

private:
    static bool RunAlone(const QString& Caption, const std::function<TxFrame*(QWidget*)>& Make);
    static void Place(TxFrame* Frame, QObject* Owner, QWidget* Parent, int Left, int Top, const QString& ClassName);
};

namespace karbo::detail {

// The most derived class of every frame made through TxFrame::Create: it runs
// the creation and destruction hooks while the whole frame is alive.
template <class T>
class TFramed final : public T
{
public:
    explicit TFramed(QWidget* Owner) : T(Owner) { this->DoOnCreate(); }
    ~TFramed() override { this->DoOnDestroy(); }
};

} // namespace karbo::detail

template <class T>
T* TxFrame::Create(QWidget* Owner)
{
    return new karbo::detail::TFramed<T>(Owner);
}
