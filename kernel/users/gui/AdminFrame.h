#pragma once
// The base of the pages of the system administration dialog and the
// registry of their classes. The dialog knows no subject of its own: each
// registered class gives one page, in the order of registration, which
// start-up keeps as users, groups, rights, users' information.
//
// Main thread only; classes are registered during start-up.
#include "kernel/base/MapCfgStoragePtr.h"
#include "kernel/forms/BaseForm.h"

#include <QList>
#include <QString>
#include <functional>
#include <typeinfo>

class TAdminFrame : public TxFrame
{
    Q_OBJECT

public:
    explicit TAdminFrame(QWidget* Owner = nullptr);

    // The text of the frame's page.
    virtual QString Caption() const = 0;
    // The status bar's text while the frame is shown; read once a second, so
    // it must be cheap.
    virtual QString StatusText() const = 0;
    // The frame wrote stored data since the flag was last cleared.
    virtual bool Changed() const { return FChanged; }
    virtual void SetChanged(bool Value) { FChanged = Value; }
    // The frame rereads its data the next time it is shown.
    bool Updating() const { return FUpdating; }
    void SetUpdating(bool Value) { FUpdating = Value; }
    // Rereads the frame's data and refreshes its actions.
    virtual void Update() = 0;
    // Opens the frame's tables once it is embedded; false leaves the frame
    // out of the dialog.
    virtual bool Activate() = 0;
    // The frame's own view state, under Section followed by "\" and the
    // frame's class name.
    virtual void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) = 0;
    virtual void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) = 0;

    void DoOnShow() override;

private:
    bool FChanged = false;
    bool FUpdating = false;
};

// A registered frame class: its name and how a frame of it is embedded into
// a page (the page owns and parents it).
struct TAdminFrameClass
{
    QString ClassName;
    std::function<TAdminFrame*(QWidget* Page)> Embed;
    explicit operator bool() const { return bool(Embed); }
};

// Appends a class to the registry; the same class twice gives two pages.
void RegisterAdminFrame(const TAdminFrameClass& Class);
template <class T>
void RegisterAdminFrame()
{
    RegisterAdminFrame(TAdminFrameClass{ClassNameOf(typeid(T)),
                                        [](QWidget* Page) -> TAdminFrame* { return TxFrame::Embed<T>(Page, 0, 0); }});
}

// The registry in use.
QList<TAdminFrameClass>& AdminFrameRegistry();

// Puts an empty registry in place of the process's while it lives, so that
// tests register classes of their own.
class TAdminFrameRegistryScope
{
public:
    TAdminFrameRegistryScope();
    ~TAdminFrameRegistryScope();
    TAdminFrameRegistryScope(const TAdminFrameRegistryScope&) = delete;
    TAdminFrameRegistryScope& operator=(const TAdminFrameRegistryScope&) = delete;

private:
    QList<TAdminFrameClass> FSaved;
};
