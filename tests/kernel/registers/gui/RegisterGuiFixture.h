#pragma once
// The register's dialogs and browsers offscreen over real tables: modal
// runs handed to the fixture's Modal (the form is shown, acted on and
// closed), messages recorded and questions answered by Answer, and a lock
// manager of the logged-in user on a lock table a second user's manager
// may share.
#include "../RegisterFixture.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/server/LockMgr.h"

#include <QApplication>
#include <QDialog>
#include <QSettings>
#include <QTimer>

namespace register_gui_fixture {

class TTools : public IDbToolsMgr
{
public:
    ILockMgrPtr Lock;
    std::shared_ptr<ILockMgr> GetLock() override { return Lock; }
};

// The progress display: every line it is handed, and the user's interrupt
// after a number of steps when a test asks for one.
class TRecordingProgress : public IProgressDialog
{
public:
    QStringList* Lines = nullptr;
    int InterruptAfter = -1;
    int Steps = 0;
    void ProgressInit(TProgressMode, int, const QString& Caption, const QString& Question) override
    {
        *Lines << QStringLiteral("[") + Caption + u'|' + Question + u']';
    }
    void ProgressDone() override {}
    void ProgressMessage(const QString& LogText) override { *Lines << LogText; }
    bool ProgressMessagesExists() const override { return !Lines->isEmpty(); }
    void ProgressMessagesClear() override {}
    void ProgressIncrement(int Step) override
    {
        Steps += Step;
        if (Steps == InterruptAfter)
            ::ProgressInterrupt();
    }
    void ProgressSetTo(int) override {}
    void ProgressUpdate() override {}
};

class TRecordingPresenter : public TProgressPresenter
{
public:
    QStringList Lines;
    int InterruptAfter = -1;
    std::unique_ptr<IProgressDialog> CreateDialog() override
    {
        auto d = std::make_unique<TRecordingProgress>();
        d->Lines = &Lines;
        d->InterruptAfter = InterruptAfter;
        return d;
    }
};

// TBrw is the browser whose own modal loop Browse runs.
template <class TBrw>
class RegisterGuiWorld : public RegisterWorld
{
protected:
    // The forms whose stored placement each test starts without.
    explicit RegisterGuiWorld(QStringList Sections) : FSections(std::move(Sections)) {}

    void SetUp() override
    {
        RegisterWorld::SetUp();
        Tools->Lock = std::make_shared<TLockMgr>(
            Locks, [] { return 3u; }, [](uint32_t u) { return QStringLiteral("uživatel %1").arg(u); },
            [] { return 1; });
        Map->SetDbTools(Tools);
        ClearPlacements();
        TAplikRes::ExecDialog = [this](QDialog& d) {
            d.show();
            QApplication::processEvents();
            Modal(d);
            if (d.isVisible())
                d.reject();
            return d.result();
        };
    }
    void TearDown() override
    {
        TAplikRes::ExecDialog = FSavedExec;
        Tools->Lock.reset();
        ClearPlacements();
        RegisterWorld::TearDown();
    }
    // A modal form run through the program's seam, up and shown.
    virtual void Modal(QDialog& Form) = 0;

    void ClearPlacements() const
    {
        QSettings s(TFormStorage().FileName(), QSettings::IniFormat);
        for (const QString& section : FSections)
            s.remove(section);
    }
    // A browser's class operation whose form runs its own modal loop:
    // OnBrowser acts once it is up, and the form is closed after.
    void Browse(const std::function<void()>& Open)
    {
        QTimer::singleShot(0, [this] {
            auto* f = qobject_cast<TBrw*>(QApplication::activeModalWidget());
            if (!f)
                return;
            ++BrowserRuns;
            if (OnBrowser)
                OnBrowser(*f);
            if (f->isVisible())
                f->reject();
        });
        Open();
        QApplication::processEvents();
    }
    // The shown value of Field in every row, in the grid's order.
    static QVariantList Column(TBrw& F, const char* Field)
    {
        QVariantList values;
        for (const auto& node : F.IdaBrowser->RootNode()->Children)
            values << F.IdaBrowser->DataSource()->GetValue(F.IdaBrowser->Row(node.get())->Record.data(), Field);
        return values;
    }
    static PVirtualNode RowOf(TBrw& F, const char* Field, const QVariant& Value)
    {
        for (const auto& node : F.IdaBrowser->RootNode()->Children)
            if (F.IdaBrowser->DataSource()->GetValue(F.IdaBrowser->Row(node.get())->Record.data(), Field) == Value)
                return node.get();
        ADD_FAILURE() << "no row " << Value.toString().toStdString();
        return nullptr;
    }
    static void Focus(TBrw& F, const char* Field, const QVariant& Value)
    {
        if (PVirtualNode node = RowOf(F, Field, Value)) {
            F.IdaBrowser->SetFocusedNode(node);
            F.UpdateControls();
        }
    }

    std::shared_ptr<TTools> Tools = std::make_shared<TTools>();
    TLockTablePtr Locks = std::make_shared<TLockTable>();
    QStringList Shown;
    std::function<bool(const QString&)> Answer = [](const QString&) { return true; };
    std::function<void(TBrw&)> OnBrowser;
    int BrowserRuns = 0;

private:
    QStringList FSections;
    TMessagePresenterScope FPresenter{[this](TAniDialogType Kind, TMsgAlign, const QString&, const QString& Msg, int,
                                             bool, bool, bool& Checked) {
        Checked = false;
        Shown << Msg;
        return Kind == dtQST ? Answer(Msg) : true;
    }};
    TBeepHandlerScope FBeeps{[] {}};
    std::function<int(QDialog&)> FSavedExec = TAplikRes::ExecDialog;
};

} // namespace register_gui_fixture
using namespace register_gui_fixture;
