#pragma once
// Shapefile imports into the active graphic file over a real store: the
// active file with its levels (points, lines and areas each allowed on a
// level of their own by the application's level definitions), the
// application's hooks as a test scripts them (refusals, numbers, the
// numbering method each hook sees), the progress list, the server's clock,
// and shapefiles written by shapelib from map coordinates in any unit.
#include "GrfToGrfWorld.h"
#include "ShpGdal.h"

#include "kernel/exchange/shp/import/ImportShpToGrfController.h"
#include "kernel/objects/ObjArea.h"
#include "support/TestSupport.h"

#include <QFile>

#include <shapefil.h>

namespace shpimporttest {

using namespace importtest;
using grftogrftest::ActiveTbl;
using grftogrftest::ServerInstant;
using grftogrftest::TActiveLayer;

// Levels of the active file: 1 points, 2 lines (in a group), 4 areas, 6
// anything.
inline const QList<tGrfLevelRec> ActiveLevels{
    {1, QStringLiteral("Body")}, {2, QStringLiteral("Silnice\\Hlavní")}, {4, QStringLiteral("Plochy")},
    {6, QStringLiteral("Vše")}};

// The application: level definitions by kind, hooks that refuse, number,
// raise or interrupt as scripted, and what each hook saw.
class TShpHookApp : public TRecordingApp
{
public:
    // Which hook refuses (empty: none), and with what text.
    QString Refuse;
    // A text every hook leaves even when it accepts (empty: none).
    QString LastText;
    // The number DbAdmin gives the object (0: none).
    int32_t GiveNumber = 0;
    // DbAdmin raises, or interrupts the run, on this call (0: never).
    int RaiseAt = 0;
    int InterruptAt = 0;
    int Calls = 0;
    // Per DbAdmin call: the object's Store2 and its "NewIdtMethod" value.
    QStringList SeenByDbAdmin;
    QStringList Actions;

    TGrfAppLevelRec GetLevel(uint16_t Level) override
    {
        TGrfAppLevelRec rec = GrfAppDefaultLevelRec(Level);
        if (Level == 1)
            rec.Kinds = TDroKinds{1};
        else if (Level == 2)
            rec.Kinds = TDroKinds{2};
        else if (Level == 4)
            rec.Kinds = TDroKinds{3};
        return rec;
    }
    // Runs at each AcceptObject before it answers (none: nothing).
    std::function<void()> OnAccept;

    bool AcceptObject(TDBAction A, IGrfObject&, QString& LogText) override
    {
        if (OnAccept)
            OnAccept();
        return answer(A, u("AcceptObject"), LogText);
    }
    bool DbAdmin(TDBAction A, std::shared_ptr<IGrfObject>& GrfObj, QString& LogText) override
    {
        ++Calls;
        if (RaiseAt && Calls == RaiseAt)
            throw Exception(u("aplikace selhala"));
        if (InterruptAt && Calls == InterruptAt)
            ProgressInterrupt();
        SeenByDbAdmin << u("%1/%2").arg(GrfObj->GetStore2()).arg(GrfObj->GetAppData(u("NewIdtMethod")));
        if (GiveNumber)
            GrfObj->SetNumber(GiveNumber);
        return answer(A, u("DbAdmin"), LogText);
    }
    bool AcceptChanges(TDBAction A, IGrfObject&, QString& LogText) override { return answer(A, u("AcceptChanges"), LogText); }
    void BeginAction(TDBAction A) override { Actions << u("begin %1").arg(int(A)); }
    void EndAction(TDBAction A) override { Actions << u("end %1").arg(int(A)); }

private:
    bool answer(TDBAction A, const QString& Hook, QString& LogText)
    {
        if (A != dbaShpImport)
            throw Exception(u("jiná akce"));
        if (Refuse == Hook) {
            LogText = Hook + u(" odmítl objekt");
            return false;
        }
        if (!LastText.isEmpty())
            LogText = LastText;
        return true;
    }
};

// One record: its parts' starts and its points in map coordinates; no
// points make a null shape.
struct TShape
{
    QList<int> Parts;
    QList<TMapCoordF> Points;
};

// Map coordinates as a file of that coordinate type and unit holds them.
inline TShpCoord FileCoord(const TMapCoordF& P, TCoordType Coord, TUnitOfMeasureType UoM)
{
    TShpCoord c = MapToShpCoord(P, Coord);
    if (Coord == ctJTSK) {
        const double factor = UoM == uomtCentimetre ? 100 : UoM == uomtMillimetre ? 1000 : 1;
        c.X *= factor;
        c.Y *= factor;
    }
    return c;
}

// A shapefile of shapelib's Type with the records.
inline void WriteShp(const QString& Path, int Type, const QList<TShape>& Shapes, TCoordType Coord = ctJTSK,
                     TUnitOfMeasureType UoM = uomtMetre)
{
    const SHPHandle h = SHPCreate(QFile::encodeName(Path).constData(), Type);
    ASSERT_TRUE(h);
    for (const TShape& s : Shapes) {
        SHPObject* o = nullptr;
        if (s.Points.isEmpty()) {
            o = SHPCreateSimpleObject(SHPT_NULL, 0, nullptr, nullptr, nullptr);
        } else {
            std::vector<double> x, y;
            for (const TMapCoordF& p : s.Points) {
                const TShpCoord c = FileCoord(p, Coord, UoM);
                x.push_back(c.X);
                y.push_back(c.Y);
            }
            std::vector<int> parts(s.Parts.begin(), s.Parts.end());
            o = SHPCreateObject(Type, -1, int(parts.size()), parts.empty() ? nullptr : parts.data(), nullptr,
                                int(x.size()), x.data(), y.data(), nullptr, nullptr);
        }
        EXPECT_GE(SHPWriteObject(h, -1, o), 0);
        SHPDestroyObject(o);
    }
    SHPClose(h);
}

// Map points near the middle of the national grid.
inline TMapCoordF At(double dY, double dX) { return TMapCoordF(740000.5 + dY, 1045000.25 + dX); }

class ShpImport : public grftogrftest::ActiveFileWorld<TShpHookApp, grftogrftest::TScriptedProgress>
{
protected:
    void SetUp() override
    {
        ActiveFileWorld::SetUp();
        MakeFile(ActiveTbl, 0, ActiveLevels);
        OpenActive();
    }

    QString Shp(const QString& Name) const { return Dir.file(Name + u(".shp")); }

    // A controller over the file, writing on Level.
    static std::shared_ptr<TImportShpToGrfController> Controller(const QString& File, uint16_t Level,
                                                                 TNewIdtMethod Method = nimUnique)
    {
        auto c = std::make_shared<TImportShpToGrfController>();
        c->SetSourceFileName(File);
        c->SetGrfLevel(Level);
        c->SetNewIdtMethod(Method);
        return c;
    }

    QList<IGrfObjectPtr> Imported() const { return grftogrftest::ObjectsOf(Layer->File); }
    QStringList Errors() const { return Progress->Lines.filter(u("<icon=157>")); }
    QString AllShown() const { return (Shown + Progress->Lines).join(u("\n")); }

    // Archive steps of changed objects since the index.
    int ArchivedObjectsSince(int From) const
    {
        int n = 0;
        const QList<TStandInArchiveStep> steps = Archive->Steps();
        for (int i = From; i < steps.size(); ++i)
            if (steps[i].Kind != TStandInArchiveStep::skBegin && steps[i].Kind != TStandInArchiveStep::skEnd)
                ++n;
        return n;
    }

};

} // namespace shpimporttest
