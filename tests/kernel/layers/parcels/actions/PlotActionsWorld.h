/*
 * Builds the environment in which the parcel command tests run: a real GUI over a real store, with
 * the outside world replaced by recorders and scripted answers. SetUp installs process-wide hooks
 * for messages, dialogs and registered classes, and TearDown puts them back or clears them, so a
 * test deriving from here must call both. Start then writes the data, logs the layer in and
 * activates the GUI; Par() and Module are meant to be used after it. During a test, questions take
 * their replies from Answers, modal dialogs are handed to OnLoad or OnSave, and the results are
 * read back from the store, Messages and the noted drawings.
 */
#pragma once
// The parcel layer over the real store of ParLayerFixture.h with the real GUI
// registry over a main window and its main menu, the parcel commands and
// tool bar registered by their class names as the program registers them,
// the user's rights granted by name, a user configuration in memory, the
// messages and questions answered by the test, and the parcel layer noting
// which selected parcels it was asked to draw.
#include "../layer/ParLayerFixture.h"
#include "../layer/InterruptingProgress.h"

#include "kernel/app/MapMainForm.h"
#include "kernel/app/TbMainMenu.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/gui/MapGUI.h"
#include "kernel/layers/parcels/gui/BrIsknPar.h"
#include "kernel/layers/parcels/layer/LayerPlotActions.h"
#include "kernel/layers/parcels/layer/SeleLoadPlot.h"
#include "support/SysAdminDouble.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QSet>
#include <QPushButton>
#include <QTest>

namespace plotactionstest {

using namespace partest;

inline QString u(const char* Text)
{
    return QString::fromUtf8(Text);
}

class TGranted : public IRightsMgr
{
public:
    bool HasRight(const QString& RightName) override
    {
        // The loop is there because the set's own lookup is case-sensitive, while a right asked
        // for in another case must still count as granted.
        for (const QString& r : Granted)
            if (r.compare(RightName, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
    using IRightsMgr::HasRight;
    // Each call returns a later time than the one before, starting at 2, so code that compares it
    // with a remembered time sees the rights as changed.
    TDateTime GetUpdateTime() override { return ++Time; }
    QSet<QString> Granted;
    TDateTime Time = 1;
};

class TRightsRecorder : public IRightsReg
{
public:
    void RegisterRight(const QStringList& Name, TSystemGroup DefaultGroups, const QStringList& Description) override
    {
        // One registration becomes one line, "name path | description path | groups as a number",
        // so a test can compare whole lines.
        Lines << Name.join(u("\\")) + u(" | ") + Description.join(u("\\")) + u(" | ") +
                     QString::number(DefaultGroups);
    }
    using IRightsReg::RegisterRight;
    QStringList Lines;
};

class TUserCfg : public ICfgMgr
{
public:
    IMapCfgStoragePtr GetDyn() override { return Dyn; }
    // The same storage is handed out on each GetDyn call, so a test can prepare settings in it
    // before a dialog opens and read what was written afterwards.
    std::shared_ptr<TMapCfgStorage> Dyn = TMapCfgStorage::Create();
};

// The parcel layer noting the drawings of selected parcels it is asked for.
class TNotingPar : public TLayerPar
{
public:
    void DrawSelePlot(int32_t aNumber, TDrawMode Mode) override
    {
        // The request is noted before the base class draws, as number and mode: erasing object 3
        // gives "3:erase". Modes other than dmErase are noted as "draw".
        Drawn << QStringLiteral("%1:%2").arg(aNumber).arg(Mode == dmErase ? u("erase") : u("draw"));
        TLayerPar::DrawSelePlot(aNumber, Mode);
    }
    void DrawSelePlots(TDrawMode Mode) override
    {
        Drawn << (Mode == dmErase ? u("all:erase") : u("all:draw"));
        TLayerPar::DrawSelePlots(Mode);
    }
    // Static because the layer is made by a registered factory and the test does not hold the
    // object. The list therefore outlives a test and has to be cleared in SetUp.
    static inline QStringList Drawn;
};

class PlotActionsWorld : public ParLayerTest
{
protected:
    void SetUp() override
    {
        ParLayerTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it is checked here
        // before its objects are used.
        if (HasFatalFailure())
            return;
        // The factory has to be in place before Start logs the layer in, so that the noting layer
        // is the one created.
        RegisterLayerClass(ltPar, [] { return std::make_shared<TNotingPar>(); });
        TNotingPar::Drawn.clear();
        Main = std::make_unique<TMapMainForm>();
        RealGui = std::make_shared<TMapGUI>(Main.get());
        Map->SetGUI(RealGui);
        Rights = std::make_shared<TGranted>();
        // Tests begin with each right that the command module defines. One that needs a right
        // missing can take it out of Rights->Granted.
        for (const auto& r : TLayerPlotActions::RightDefs())
            Rights->Granted << QString::fromUtf8(r.Path);
        Admin = std::make_shared<karbo::test::TSysAdminDouble>(7);
        Admin->UserRights = Rights;
        Menu = RealGui->RegisterToolBar<TTbMainMenu>();
        ASSERT_TRUE(Menu);
        UserCfg = std::make_shared<TUserCfg>();
        Map->SetCfg(UserCfg);
        RegisterLayerPlotActions();
        // Messages and questions are both recorded. Questions (dtQST, dtTSQ) take the next entry
        // of Answers and count as yes when the list is empty: with {false, true} the first is
        // refused, and the second and all later ones are accepted. Checked follows the answer for
        // questions and is false for other messages.
        FPresenter = SetMessagePresenter([this](TAniDialogType Kind, TMsgAlign, const QString&, const QString& Msg,
                                                int, bool, bool, bool& Checked) {
            Messages << Msg;
            Checked = false;
            if (Kind == dtQST || Kind == dtTSQ) {
                const bool yes = Answers.isEmpty() ? true : Answers.takeFirst();
                Checked = yes;
                return yes;
            }
            return true;
        });
        FOldExec = TAplikRes::ExecDialog;
        // Dialogs are shown without a modal loop, so the test's handler can work on a visible
        // dialog and return its result code. A dialog of another type, or one without a handler,
        // is answered as rejected, which keeps a test from waiting for a user.
        TAplikRes::ExecDialog = [this](QDialog& D) {
            D.show();
            QCoreApplication::processEvents();
            if (auto* load = dynamic_cast<TfrmSeleLoadPlot*>(&D))
                return OnLoad ? OnLoad(*load) : int(QDialog::Rejected);
            if (auto* save = dynamic_cast<TfrmSeleSave*>(&D))
                return OnSave ? OnSave(*save) : int(QDialog::Rejected);
            return int(QDialog::Rejected);
        };
    }
    void TearDown() override
    {
        // These hooks are global, and two of them capture this fixture, so they must be replaced
        // before it is destroyed.
        TAplikRes::ExecDialog = FOldExec;
        SetMessagePresenter(FPresenter);
        TInputEditDlg::OnShownForTest = nullptr;
        SetProgressPresenter(nullptr);
        RegisterClassCreator(TLayerPlotActions::ClassName, nullptr);
        RegisterClassCreator(TLayerPar::ToolBarClass, nullptr);
        TfrmBrIsknPar::ParToolBarClass = nullptr;
        // The layers are freed while the GUI and the main window still exist. After that the map
        // lets go of its services, and the GUI is released before the window it was constructed
        // over.
        if (Layers)
            Layers->FreeLayers();
        if (Map) {
            Map->SetCfg(nullptr);
            Map->SetGUI(nullptr);
            Map->SetSysAdmin(nullptr);
        }
        RealGui.reset();
        Main.reset();
        ParLayerTest::TearDown();
    }

    // The whole world written, the layer logged in (bringing its commands
    // and tool bar), the registry activated with the rights.
    void Start(std::initializer_list<TLayerType> Kinds = {ltPar, ltGrf})
    {
        // The data must be written before the layer logs in. The administrator, and with it the
        // rights, is set before Activate, so the commands are activated with those rights in
        // place.
        WriteParWorld();
        LogInPar(Kinds);
        ASSERT_TRUE(Par());
        ShowAll();
        Map->SetSysAdmin(Admin);
        RealGui->Activate();
        Module = qobject_cast<TLayerPlotActions*>(RealGui->FindActionModule(u("LayerPlotActions")));
        ASSERT_TRUE(Module);
    }

    // Walks down the menu one tag per level and gives null at the first tag not found. Tags must
    // not be empty, since the first one is read unconditionally.
    IMapMenuItemPtr Item(const QStringList& Tags) const
    {
        IMapMenuItemPtr item = Menu->GetItem(Tags.first());
        for (qsizetype i = 1; item && i < Tags.size(); ++i)
            item = item->GetItem(Tags.at(i));
        return item;
    }
    static QStringList Children(const IMapMenuItemPtr& Item)
    {
        // A separator gives "-", a command without children its action's object name, and anything
        // else "tag(caption)". A null item gives an empty list.
        QStringList out;
        for (int i = 0; Item && i < Item->ItemCount(); ++i) {
            const IMapMenuItemPtr c = Item->GetItem(i);
            if (c->Kind() == mikSeparator)
                out << u("-");
            else if (c->Action() && c->ItemCount() == 0)
                out << c->Action()->objectName();
            else
                out << c->TagName() + u("(") + c->Caption() + u(")");
        }
        return out;
    }

    // The selection holds the parcels of these objects.
    void Select(const QList<int32_t>& Numbers)
    {
        // The old selection is dropped first, so the call sets the selection instead of adding to
        // it. Parcels are picked by object number but inserted by identifier: 3 is stored as
        // "2003". A number matching no parcel is skipped silently.
        const ISelectPlotFilePtr sele = Par()->SelectPlotFile();
        sele->Clear();
        for (const int32_t n : Numbers)
            for (const TParcel& p : Parcels()) {
                if (p.Number == n) {
                    ASSERT_TRUE(sele->Insert(QString::fromLatin1(p.IsknId))) << n;
                }
            }
    }
    // The ISKN identifiers of the current selection, sorted.
    QStringList Selected()
    {
        // What is collected is the object number as text, "1" for object 1, unlike SavedIds, which
        // gives "1001" for the same parcel. The sort is by text, so "10" would come before "2".
        QStringList out;
        const ISelectPlotFilePtr sele = Par()->SelectPlotFile();
        if (sele->Count() <= 0)
            return out;
        sele->ReadObjectsRect(
            [&](const IGrfObjectPtr& O, void*, bool&) {
                if (O)
                    out << QString::number(O->GetIdt().Number);
            },
            nullptr, TMapRectF());
        out.sort();
        return out;
    }
    // The name dialog answered with Typed (or cancelled).
    void AnswerInput(const QString& Typed, bool Confirm = true)
    {
        // The hook stays installed until it is replaced or TearDown clears it, so it answers each
        // later name dialog in the same way.
        TInputEditDlg::OnShownForTest = [this, Typed, Confirm](TInputEditDlg& d) {
            InputTitles << d.windowTitle();
            if (auto* e = qobject_cast<QLineEdit*>(d.RowControl(0))) {
                // The offered text is noted before it is overwritten, which lets a test check the
                // name the dialog proposed.
                Offered << e->text();
                e->setText(Typed);
            }
            QTest::mouseClick(Confirm ? d.OkBtn() : d.CancelBtn(), Qt::LeftButton);
        };
    }
    bool SaveAs(const QString& Typed)
    {
        AnswerInput(Typed);
        return TfrmSeleLoadPlot::Save();
    }
    QString Ses() { return World.Ida->GetDefaultSession(); }
    bool Exists(const QString& Table) { return World.Ida->TableExists(Ses(), SysDb, Table); }
    // The number of rows of a table; -1 when it does not open.
    int RowCount(const QString& Table)
    {
        const IidaTablePtr t = World.Ida->TableOpen(Ses(), SysDb, Table, QString());
        if (!t)
            return -1;
        const int n = t->GetRecordCount();
        t->Close();
        return n;
    }
    QStringList TablesLike(const QString& Prefix)
    {
        QStringList all, out;
        World.Ida->TableList(Ses(), SysDb, all);
        for (const QString& t : all)
            if (t.startsWith(Prefix, Qt::CaseInsensitive))
                out << t;
        return out;
    }
    // The ISKN identifiers kept in a saved selection, sorted.
    QStringList SavedIds(const QString& Table)
    {
        // A table that does not open gives the single entry "missing", so it cannot be mistaken
        // for a saved selection without rows.
        QStringList out;
        const IidaTablePtr t = World.Ida->TableOpen(Ses(), SysDb, Table, QString());
        if (!t)
            return {u("missing")};
        std::vector<char> rec(size_t(t->GetRecordSize()), 0);
        for (bool more = t->First(); more; more = t->Next()) {
            // A row that cannot be read ends the loop, leaving a short list that the caller's
            // comparison will show.
            if (!t->RecordRead(rec.data(), false))
                break;
            out << t->GetTrueValue(rec.data(), u("IsknID")).toString().trimmed();
        }
        t->Close();
        out.sort();
        return out;
    }

    std::unique_ptr<TMapMainForm> Main;
    std::shared_ptr<TMapGUI> RealGui;
    std::shared_ptr<TGranted> Rights;
    std::shared_ptr<karbo::test::TSysAdminDouble> Admin;
    std::shared_ptr<TUserCfg> UserCfg;
    TTbMainMenu* Menu = nullptr;
    TLayerPlotActions* Module = nullptr;
    QStringList Messages;
    // Used up from the front, one entry per question. Entries left over would answer later
    // questions, so tests assign the whole list before each step.
    QList<bool> Answers;
    QStringList InputTitles;
    QStringList Offered;
    // The returned value becomes the result of the dialog's modal call, so handlers that press OK
    // return D.result().
    std::function<int(TfrmSeleLoadPlot&)> OnLoad;
    std::function<int(TfrmSeleSave&)> OnSave;

private:
    TMessagePresenter FPresenter;
    std::function<int(QDialog&)> FOldExec;
};

} // namespace plotactionstest
