#pragma once
// Design-file imports into the active graphic file over a real store: the
// active file with two levels and a palette, the application's hooks as a
// test scripts them, a progress display that can interrupt the run at a
// given step and answers collisions, the server's clock, and drawings laid
// by the fixture helper in a temporary folder.
#include "kernel/exchange/GrfToGrfWorld.h"
#include "kernel/exchange/dgn/DgnFixtures.h"

#include "kernel/definitions/ObjLevels.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/exchange/dgn/DgnLineElements.h"
#include "kernel/exchange/dgn/import/ImportDgnToGrfController.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjText.h"
#include "support/AscDouble.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

namespace dgnimportworld {

using namespace importtest;
using namespace dgnfixtures;
using grftogrftest::ActiveTbl;
using grftogrftest::ServerInstant;
using grftogrftest::TActiveLayer;

// The hooks of the application for the graphic import: scripted refusals
// and raises, with what each saw.
class TDgnHookApp : public TRecordingApp
{
public:
    QString Refuse;
    int RaiseAt = 0;
    int Calls = 0;
    QStringList SeenMethod;
    QStringList Actions;

    bool AcceptObject(TDBAction A, IGrfObject& O, QString& LogText) override
    {
        return answer(A, O, u("AcceptObject"), LogText);
    }
    bool DbAdmin(TDBAction A, std::shared_ptr<IGrfObject>& O, QString& LogText) override
    {
        ++Calls;
        SeenMethod << O->GetAppData(u("NewIdtMethod"));
        if (RaiseAt && Calls == RaiseAt)
            throw Exception(u("aplikace selhala"));
        return answer(A, *O, u("DbAdmin"), LogText);
    }
    bool AcceptChanges(TDBAction A, IGrfObject& O, QString& LogText) override
    {
        return answer(A, O, u("AcceptChanges"), LogText);
    }
    void BeginAction(TDBAction A) override { Actions << u("begin %1").arg(int(A)); }
    void EndAction(TDBAction A) override { Actions << u("end %1").arg(int(A)); }

private:
    bool answer(TDBAction A, IGrfObject& O, const QString& Hook, QString& LogText)
    {
        if (A != dbaGrfImport)
            throw Exception(u("jiná akce"));
        // Texts are refused by the hook named, everything else passes.
        if (Refuse == Hook && O.GetKind() == 4) {
            LogText = Hook + u(" odmítl text");
            return false;
        }
        return true;
    }
};

// The progress display that interrupts the run at its Nth step.
class TInterruptingProgress : public grftogrftest::TScriptedProgress
{
public:
    int InterruptAt = 0;
    QStringList Captions;
    class TDialog : public karbo::test::TProgressLines::TDialog
    {
    public:
        TDialog(TInterruptingProgress& Owner) : karbo::test::TProgressLines::TDialog(Owner.Lines), FOwner(Owner) {}
        void ProgressInit(TProgressMode, int, const QString& Caption, const QString& Terminate) override
        {
            FOwner.Captions << Caption + u("|") + Terminate;
        }
        void ProgressSetTo(int) override
        {
            if (FOwner.InterruptAt && ++FOwner.Steps == FOwner.InterruptAt)
                ProgressInterrupt();
        }

    private:
        TInterruptingProgress& FOwner;
    };
    std::unique_ptr<IProgressDialog> CreateDialog() override { return std::make_unique<TDialog>(*this); }
    int Steps = 0;
};

// Levels of the active file.
inline const QList<tGrfLevelRec> ActiveLevels{{1, QStringLiteral("Jedna")}, {20, QStringLiteral("Dvacet")}};

// The fixture drawing's origin, moved into the middle of the country.
inline const TMapCoordF Inland(740000, 1045000);

class DgnImport : public grftogrftest::ActiveFileWorld<TDgnHookApp, TInterruptingProgress>
{
protected:
    void SetUp() override
    {
        ActiveFileWorld::SetUp();
        MakeFile(ActiveTbl, 0, ActiveLevels);
        OpenActive();
        auto palette = NewMapObject<TObjPalette>();
        palette->SetPalette({{0xFF0000FF, u("modrá")}, {0xFF00FF00, u("zelená")}});
        ASSERT_TRUE(Layer->File->ObjectWrite(palette, false));
    }
    QString Drawing(const QByteArray& Data, const QString& Name = u("vykres.dgn"))
    {
        const QString path = Temp.filePath(Name);
        EXPECT_TRUE(WriteFile(path, Data));
        return path;
    }
    // A controller with the configuration's defaults, moved inland.
    std::shared_ptr<TImportDgnToGrfController> Controller(const QString& File)
    {
        auto c = std::make_shared<TImportDgnToGrfController>();
        c->LoadConfiguration(std::make_shared<TMapCfgStorage>(), u("TfrmImportDgnToGrf"));
        c->SetSourceFileName(File);
        c->SetMove(Inland);
        c->SetTestWorkingRect(false);
        return c;
    }
    QList<IGrfObjectPtr> Imported() const { return grftogrftest::ObjectsOf(Layer->File); }
    QStringList Warnings() const { return Progress->Lines.filter(u("<icon=491>")); }
    QStringList Errors() const { return Progress->Lines.filter(u("<icon=157>")); }
    QStringList Infos() const
    {
        QStringList out;
        for (const QString& l : Progress->Lines)
            if (l.startsWith(u("<icon=40> ")))
                out << l.mid(10);
        return out;
    }
    std::shared_ptr<IObjLevels> ActiveLevelTable() const
    {
        auto levels = NewMapObject<TObjLevels>();
        return Layer->File->ObjectRead(TGrfIdt::Make(TObjLevels::Kind, 0, 0, 0), levels) ? levels : nullptr;
    }
    int ArchivedObjects() const { return int(Archive->StepsOf(TStandInArchiveStep::skObj).size()); }

    QTemporaryDir Temp;
    TDrawing Standard = StandardDrawing();
};

} // namespace dgnimportworld
