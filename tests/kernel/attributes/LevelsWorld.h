#pragma once
// The levels manager's and the active-level tool bar's world: the graphic-
// file layer's real commands over the graphic file ROADS of a real store,
// with the real levels manager registered by its class name, two users'
// lock managers over one lock table, an archive that writes its steps down,
// an application that registers levels and sections, the messages and
// questions answered from a queue, and the modal runs of the levels manager
// handed to the test.
#include "kernel/attributes/ObjLevelsDlg.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/server/LockMgr.h"
#include "kernel/layers/grf/actions/LayerGrfActionsWorld.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <deque>
#include <functional>

namespace levelsworld {

using grfactions_world::u;
using grftest::Db;

// The application's levels and their sections.
class TSectionsApp : public grfactions_world::TActionsApp
{
public:
    TGrfAppLevelSectionRecs Sections;
    TGrfAppLevelSectionRecs LevelSections() override { return Sections; }
    // How often what the files permit was forgotten.
    int Cleared = 0;
    void FileAccessClear() override { ++Cleared; }
};

class TLockingTools : public grfactions_world::TTools
{
public:
    ILockMgrPtr Lock;
    std::shared_ptr<ILockMgr> GetLock() override { return Lock; }
};

// The archive's steps as "begin caption (databases)" and "end".
class TArchiveSteps : public IArchiveMgr
{
public:
    QStringList Log;
    void LoadConfiguration(const IMapCfgStoragePtr&, const QString&) override {}
    void SaveConfiguration(const IMapCfgStoragePtr&, const QString&) override {}
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>&, const QString&, const QString&) override {}
    void MemoryBegin(const QString& Caption, const QStringList& Databases, uint32_t, TDateTime) override
    {
        Log << u("begin ") + Caption + u(" (") + Databases.join(u',') + u')';
    }
    void MemoryDb(const std::shared_ptr<IidaDataSource>&, const TGrfIdt&, const void*, const void*) override {}
    void MemoryEnd() override { Log << u("end"); }
    void MemoryObj(const std::shared_ptr<IidaDataSource>&, const TGrfIdt&, const QString&, const void*,
                   const void*) override
    {
    }
};

class LevelsWorld : public grfactions_world::LayerGrfActionsMenuWorld
{
public:
    void SetUp() override
    {
        LayerGrfActionsMenuWorld::SetUp();
        if (HasFatalFailure())
            return;
        SectionsApp = std::make_shared<TSectionsApp>();
        Grf->SetApp(SectionsApp);
        const auto names = [](uint32_t Id) { return Id == 5 ? u("Eva") : u("Petr"); };
        const auto table = std::make_shared<TLockTable>();
        Mine = std::make_shared<TLockMgr>(table, [] { return 5u; }, names, [] { return 1; },
                                          std::make_shared<TLockTable>());
        Other = std::make_shared<TLockMgr>(table, [] { return 6u; }, names, [] { return 2; },
                                           std::make_shared<TLockTable>());
        LockTools = std::make_shared<TLockingTools>();
        LockTools->CodeBook = Tools->CodeBook;
        LockTools->Companies = Tools->Companies;
        LockTools->Lock = Mine;
        Map->SetDbTools(LockTools);
        Steps = std::make_shared<TArchiveSteps>();
        Map->SetArchive(Steps);
        TObjLevelsDlg::Register();
        FPresenter = std::make_unique<TMessagePresenterScope>(
            [this](TAniDialogType Kind, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
                Messages << Msg;
                if (Kind != dtQST)
                    return true;
                if (Answers.empty())
                    return true;
                const bool a = Answers.front();
                Answers.pop_front();
                return a;
            });
        FOldExec = TAplikRes::ExecDialog;
        FOldShown = TInputEditDlg::OnShownForTest;
        TAplikRes::ExecDialog = [this](QDialog& D) {
            auto* dialog = dynamic_cast<TObjLevelsDlg*>(&D);
            if (!dialog)
                return FOldExec ? FOldExec(D) : D.exec();
            ++Opened;
            Caption = dialog->windowTitle();
            dialog->show();
            return OnDialog ? OnDialog(*dialog) : int(QDialog::Rejected);
        };
    }

    void TearDown() override
    {
        TAplikRes::ExecDialog = FOldExec;
        TInputEditDlg::OnShownForTest = FOldShown;
        FPresenter.reset();
        RegisterClassCreator(u("TObjLevelsDlg"), nullptr);
        LayerGrfActionsMenuWorld::TearDown();
    }

    // Writes the levels table of ROADS: the groups first, so that they keep
    // their numbers, then the levels.
    void PutLevels(const QList<tGrfLevelRec>& Groups, const QList<tGrfLevelRec>& Levels,
                   const QStringList& Sections = {})
    {
        auto levels = NewMapObject<TObjLevels>();
        for (const tGrfLevelRec& g : Groups)
            levels->AddGroup(g.Number, g.Name);
        for (const tGrfLevelRec& l : Levels)
            levels->AddLevel(l.Number, l.Name);
        for (const QString& s : Sections)
            levels->SectionAdd(s);
        IGrfFilePtr roads = OpenFile(u("ROADS"));
        ASSERT_TRUE(roads);
        ASSERT_TRUE(roads->ObjectWrite(levels, false));
        roads->Close();
        Cache->EmptyCache();
    }
    // The sample: levels 5 "A\B\x" and 7 "A\y", groups A (1) and A\B (2).
    void PutSample() { PutLevels({{1, u("A")}, {2, u("A\\B")}}, {{5, u("A\\B\\x")}, {7, u("A\\y")}}); }
    // Count points of Level in ROADS.
    void PutPoints(uint16_t Level, int Count, int32_t FirstNumber)
    {
        IGrfFilePtr roads = OpenFile(u("ROADS"));
        ASSERT_TRUE(roads);
        for (int i = 0; i < Count; ++i)
            ASSERT_TRUE(roads->ObjectInsert(Point(Level, 0, FirstNumber + i), false));
        roads->Close();
    }
    // The world's file holds one point of level 1 beside the sample's.
    void RemoveWorldPoint()
    {
        IGrfFilePtr roads = OpenFile(u("ROADS"));
        ASSERT_TRUE(roads);
        ASSERT_TRUE(roads->ObjectDelete(Point(1, 0, 1)->GetIdt()));
        roads->Close();
    }
    // The stored levels table of ROADS as "L5 A\B\x" and "G1 A" lines, levels first.
    QStringList Stored()
    {
        QStringList out;
        IGrfFilePtr roads = OpenFile(u("ROADS"));
        if (!roads)
            return out;
        const auto levels = std::dynamic_pointer_cast<IObjLevels>(roads->ObjectRead(TGrfIdt::Make(128, 0, 0, 0)));
        roads->Close();
        if (!levels)
            return {u("none")};
        for (int i = 0; i < levels->LevelCount(); ++i)
            out << u("L") + QString::number(levels->GetLevelRec(i).Number) + u' ' + levels->GetLevelRec(i).Name;
        for (int i = 0; i < levels->GroupCount(); ++i)
            out << u("G") + QString::number(levels->GetGroupRec(i).Number) + u' ' + levels->GetGroupRec(i).Name;
        return out;
    }

    // The tree, one line a node in tree order: dots for the depth, "G" or
    // "L", the number, the name and "(x)" for a disabled node.
    static QStringList Lines(TObjLevelsDlg& D)
    {
        QStringList out;
        TcrTreeView& t = *D.Tree;
        for (PVirtualNode n = t.GetFirstNoInit(); n; n = t.GetNextNoInit(n)) {
            const TObjLevelsDlg::TNodeData* d = D.Data(n);
            QString line = QString(t.GetNodeLevel(n), u'.');
            line += (d->Kind == TObjLevelsDlg::Group ? u("G") : u("L")) + QString::number(d->Number) + u' ' + d->Name;
            if (n->Disabled)
                line += u(" (x)");
            out << line;
        }
        return out;
    }
    static PVirtualNode Node(TObjLevelsDlg& D, TObjLevelsDlg::TTreeLevel Kind, int Number)
    {
        return D.FindNode(Kind, Number);
    }
    static void Select(TObjLevelsDlg& D, const QList<PVirtualNode>& Nodes)
    {
        D.Tree->ClearSelection();
        for (PVirtualNode n : Nodes)
            D.Tree->SetSelected(n, true);
    }

    // The next input dialog: its title kept, its text rows filled with
    // Texts (check boxes with "1" or "0") and confirmed; Confirm false
    // cancels it.
    void AnswerInput(const QStringList& Texts, bool Confirm = true)
    {
        TInputEditDlg::OnShownForTest = [this, Texts, Confirm](TInputEditDlg& d) {
            InputTitles << d.windowTitle();
            for (int i = 0; i < Texts.size() && i < d.RowCount(); ++i) {
                if (auto* e = qobject_cast<QLineEdit*>(d.RowControl(i)))
                    e->setText(Texts[i]);
                else if (auto* c = qobject_cast<QCheckBox*>(d.RowControl(i)))
                    c->setChecked(Texts[i] == u("1"));
                else if (auto* e2 = d.RowControl(i)->findChild<QLineEdit*>())
                    e2->setText(Texts[i]);
            }
            QTest::mouseClick(Confirm ? d.OkBtn() : d.CancelBtn(), Qt::LeftButton);
        };
    }
    // Confirms the dialog as its OK button does: 1 when it closes.
    static int Ok(TObjLevelsDlg& D) { return D.OkBtnClick() ? 1 : 0; }

    bool RunLevelsCommand()
    {
        QAction* a = Action(u("A_EditObjLevels"));
        EXPECT_TRUE(a);
        if (!a)
            return false;
        a->trigger();
        return true;
    }

    std::shared_ptr<TSectionsApp> SectionsApp;
    std::shared_ptr<TLockMgr> Mine;
    std::shared_ptr<TLockMgr> Other;
    std::shared_ptr<TLockingTools> LockTools;
    std::shared_ptr<TArchiveSteps> Steps;
    std::function<int(TObjLevelsDlg&)> OnDialog;
    std::deque<bool> Answers;
    QStringList Messages;
    QStringList InputTitles;
    QString Caption;
    int Opened = 0;

private:
    std::unique_ptr<TMessagePresenterScope> FPresenter;
    std::function<int(QDialog&)> FOldExec;
    std::function<void(TInputEditDlg&)> FOldShown;
};

} // namespace levelsworld
