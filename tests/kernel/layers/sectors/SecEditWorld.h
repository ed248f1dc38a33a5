#pragma once
// The sector editing as the program runs it: the tables of SecFixture.h,
// the real mode dispatcher with the real area edit mode made through its
// class name, a map window for the mode, the lock manager of the embedded
// server shared by the logged-in user (7) and another session (8), the
// messages and the value dialogs answered by the test.
#include "SecFixture.h"

#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/display/MapProjection.h"
#include "kernel/display/omd/MapOMD.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/grffiles/PileFile.h"
#include "kernel/modes/EditAreaMode.h"
#include "kernel/objects/PilePoint.h"
#include "kernel/server/LockMgr.h"

#include <QLineEdit>
#include <QPushButton>

namespace sectest {

class TSecWindow : public IMapWindow
{
public:
    explicit TSecWindow(const IMapProjectionPtr& Pr) : FPr(Pr) {}
    TWinID GetWinID() const override { return 0; }
    IMapProjectionPtr GetProjection() const override { return FPr; }
    void RedrawMap() override {}
    void RedrawModes() override {}
    void Memory(const QString&, int, TWindowZoom) override {}
    void RedrawSelect() override {}
    void DrawObject(const TObjectDraw&, TObjectCanvas, TLayerRenderQuality, bool) override {}

private:
    IMapProjectionPtr FPr;
};

class TSecWindows : public IMapWindows
{
public:
    std::shared_ptr<TSecWindow> Active;
    IMapWindowPtr GetWindow(TWinID) const override { return Active; }
    IMapWindowPtr GetActiveWindow() const override { return Active; }
    void RedrawModes() override {}
};

class TSecGui : public IMapGUI
{
public:
    std::shared_ptr<TSecWindows> Windows = std::make_shared<TSecWindows>();
    std::shared_ptr<IMapWindows> GetMapWindows() override { return Windows; }
    void RefreshCfg() override {}
    void RefreshControls() override {}
};

class TSecTools : public IDbToolsMgr
{
public:
    ILockMgrPtr Lock;
    std::shared_ptr<ILockMgr> GetLock() override { return Lock; }
};

// What the pile holds of one sector: its elements by kind and its texts.
struct TPileCount
{
    int Fills = 0;
    int Lines = 0;
    int Texts = 0;
    QStringList TextValues;
    int Total() const { return Fills + Lines + Texts; }
};

class SecEditTest : public SecTest
{
protected:
    void SetUp() override
    {
        SecTest::SetUp();
        Omd = std::make_shared<TMapOMD>();
        Map->SetOMD(Omd);
        RegisterEditAreaModeClass();
        QVariantMap params{{QStringLiteral("Mode"), int(omEditArea)}};
        ASSERT_TRUE(RunClassCreator(QStringLiteral("TOMEditArea"), params, QStringLiteral("test")));
        Gui = std::make_shared<TSecGui>();
        auto pr = TMapProjection::Create(200, 200);
        pr->SetProjection(25.4, CentreOf(Square1), 5000, 0);
        Gui->Windows->Active = std::make_shared<TSecWindow>(pr);
        Map->SetGUI(Gui);
        LockTable = std::make_shared<TLockTable>();
        const auto name = [](uint32_t Id) { return Id == 7 ? QStringLiteral("Eva") : QStringLiteral("Petr"); };
        Locks = std::make_shared<TLockMgr>(LockTable, [] { return 7u; }, name, [] { return 1; },
                                           std::make_shared<TLockTable>());
        Other = std::make_shared<TLockMgr>(LockTable, [] { return 8u; }, name, [] { return 2; },
                                           std::make_shared<TLockTable>());
        Tools = std::make_shared<TSecTools>();
        Tools->Lock = Locks;
        Map->SetDbTools(Tools);
        Presenter = std::make_unique<TMessagePresenterScope>(
            [this](TAniDialogType Kind, TMsgAlign, const QString&, const QString& Msg, int, bool, bool,
                   bool& Checked) {
                // The question of saving on leaving is answered, not recorded.
                if (Kind == dtTSQ) {
                    Checked = Answer;
                    return true;
                }
                Shown << Msg;
                return Answer;
            });
        Rights().Grant(secrights::Edit);
    }
    void TearDown() override
    {
        TInputEditDlg::OnShownForTest = nullptr;
        while (Omd && Omd->RunningActiveMode()) {
            Answer = false;
            if (!Omd->ModeDeactivate(Omd->ActiveMode()))
                break;
        }
        Presenter.reset();
        Map->SetGUI(nullptr);
        Map->SetOMD(nullptr);
        Omd.reset();
        RegisterClassCreator(QStringLiteral("TOMEditArea"), nullptr);
        SecTest::TearDown();
    }

    std::shared_ptr<TOMEditArea> Mode()
    {
        return std::dynamic_pointer_cast<TOMEditArea>(Omd->GetRunningMode(omEditArea));
    }
    // The outline the user drew, as a finished change of the running mode.
    void Draw(const TLines& Contours)
    {
        const auto mode = Mode();
        ASSERT_TRUE(mode);
        std::dynamic_pointer_cast<IObjArea>(mode->GetGrfObject())->SetElements(Contours);
        mode->Memory(QStringLiteral("Kreslení"));
    }
    // The user finishes (or cancels) the running area mode.
    void Finish()
    {
        const auto mode = Mode();
        ASSERT_TRUE(mode);
        ASSERT_TRUE(mode->CanAccept());
        mode->Accept();
        ASSERT_TRUE(Omd->ModeDeactivate(omEditArea));
    }
    void Cancel()
    {
        Answer = false;
        ASSERT_TRUE(Omd->ModeDeactivate(omEditArea));
        Answer = true;
    }
    // Answers the next value dialogs in turn: each gets the texts of its
    // rows (read back into Seen) and the texts to type; an empty list cancels.
    void AnswerDialogs(QList<QStringList> Answers)
    {
        // The dialog runs a copy of the call: the answers queue here.
        Typed = std::move(Answers);
        TInputEditDlg::OnShownForTest = [this](TInputEditDlg& D) {
            QStringList rows;
            for (int i = 0; i < D.RowCount(); ++i)
                if (auto* edit = qobject_cast<QLineEdit*>(D.RowControl(i)))
                    rows << edit->text();
            Seen << rows;
            Captions << D.windowTitle();
            if (Typed.isEmpty() || Typed.first().isEmpty()) {
                if (!Typed.isEmpty())
                    Typed.removeFirst();
                D.CancelBtn()->click();
                return;
            }
            const QStringList values = Typed.takeFirst();
            for (int i = 0; i < values.size() && i < D.RowCount(); ++i)
                if (auto* edit = qobject_cast<QLineEdit*>(D.RowControl(i)))
                    edit->setText(values[i]);
            D.OkBtn()->click();
            // A refused OK would wait for a person: the test fails instead.
            if (D.isVisible()) {
                Captions << QStringLiteral("OK refused");
                D.CancelBtn()->click();
            }
        };
    }
    // The elements of the sector in the pile within Rect (everything by default).
    TPileCount PileOf(int32_t Number, const TMapRectF& Rect = TMapRectF{{600000, 900000}, {800000, 1200000}, 0})
    {
        TPileCount c;
        TIdaError error;
        const IPileFilePtr pile = TPileFile::Open(Session(), SysDb, PileTable, QString(), false, error);
        if (!pile)
            return c;
        pile->ReadRect(pmNone, QString(), {SecLevel}, MakePileKindArray({1, 2, 5}), 0.001, Rect, nullptr,
                       [&](const IPileElementPtr& E) {
                           if (E->GetNumber() != Number)
                               return;
                           switch (E->GetKind() & 127) {
                           case 1: ++c.Fills; break;
                           case 2: ++c.Lines; break;
                           case 5:
                               ++c.Texts;
                               if (auto* t = dynamic_cast<IPileText*>(E.get()))
                                   c.TextValues << t->GetText();
                               break;
                           default: break;
                           }
                       },
                       nullptr, true);
        pile->Close();
        return c;
    }
    IGrfObjectPtr StoredObject(int32_t Number)
    {
        TIdaError error;
        const IGrfFilePtr file = TGrfFile::Open(SysDb, ObjTable, QString(), false, error);
        if (!file)
            return nullptr;
        const IGrfObjectPtr obj = file->ObjectReadGrf(TGrfIdt::Make(3, SecLevel, 0, Number));
        file->Close();
        return obj;
    }
    TCodeFileRecs CodeList()
    {
        TCodeFileRecs recs;
        TIdaError error;
        const ICodeFilePtr file = TSecFile::Open(SysDb, DataTable, error);
        if (file) {
            file->ReadAll(CodeName, recs);
            file->Close();
        }
        return recs;
    }
    QStringList CodeListText()
    {
        QStringList lines;
        for (const TCodeFileRec& r : CodeList())
            lines << QString::number(r.Number) + u'=' + r.Name;
        return lines;
    }
    bool LockedByUs(int32_t Number)
    {
        TLockRec rec;
        return Other->Info(SysDb, ObjTable, TGrfIdt::Make(3, SecLevel, 0, Number), rec) != ltUnlocked &&
               rec.LockUser == 7;
    }

    std::shared_ptr<TMapOMD> Omd;
    std::shared_ptr<TSecGui> Gui;
    TLockTablePtr LockTable;
    std::shared_ptr<TLockMgr> Locks;
    std::shared_ptr<TLockMgr> Other;
    std::shared_ptr<TSecTools> Tools;
    std::unique_ptr<TMessagePresenterScope> Presenter;
    QStringList Shown;
    QList<QStringList> Seen;
    QList<QStringList> Typed;
    QStringList Captions;
    bool Answer = true;
};

// A small square, all inside one tile of the pile.
inline TDynCoordFArray SmallSquare(double Y, double X, double S)
{
    return {{Y, X}, {Y, X + S}, {Y + S, X + S}, {Y + S, X}, {Y, X}};
}

} // namespace sectest
