#pragma once
// The DSPS import over a real store: the action table and the pile "DSPS"
// of the DSPS world, a DSPS layer whose action numbers, registry numbers and
// record writes go to the real action table (its record write can be made
// to fail, its next number to lag behind the table), a configuration whose
// automatic registry number a test sets, drawings laid byte by byte in a
// temporary folder (one unit of resolution a millimetre, so that metres of
// the national grid are thousands of units), the progress lines and the
// messages shown.
#include "DspsFixture.h"
#include "kernel/exchange/dgn/DgnFixtures.h"
#include "support/ProgressLines.h"
#include "support/ShownMessages.h"

#include "kernel/exchange/dgn/import/DgnPreread.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/grffiles/PileFile.h"
#include "kernel/layers/dsps/ImportDspsController.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjPointDefIntf.h"
#include "kernel/base/RotatedRect.h"

#include <QTemporaryDir>

#include <algorithm>

namespace dsps_fixture {

class TDspCfgDouble : public ILayerDspCfg
{
public:
    bool AutoEc = false;
    QMap<uint16_t, QString> Names;
    // The drawn flags of the actions the configuration lists.
    QMap<int32_t, bool> Draw;
    bool GetAutoEC() override { return AutoEc; }
    bool GetActionDraw(int32_t ActionId) override { return Draw.value(ActionId, false); }
    void SetActionDraw(int32_t ActionId, bool Value) override
    {
        if (Draw.contains(ActionId))
            Draw[ActionId] = Value;
    }
    int32_t ActionDrawCount() override { return int32_t(std::count(Draw.begin(), Draw.end(), true)); }
    QString LevelName(uint16_t Level, const QString& Default, const QString&, bool, bool) override
    {
        return Names.value(Level, Default);
    }
};

// A DSPS layer over the real action table.
class TImportDspLayer : public TDspDouble
{
public:
    std::shared_ptr<TDspCfgDouble> Cfg = std::make_shared<TDspCfgDouble>();
    IDspsDatFilePtr Dat;
    bool FailWrite = false;
    int32_t StaleNumber = 0;
    int Writes = 0;
    std::shared_ptr<ILayerDspCfg> GetCfg() override { return Cfg; }
    int32_t LastActionNumber() override { return StaleNumber ? StaleNumber : Dat ? Dat->LastFreeNumber() : 0; }
    bool ActionExists(int32_t Id) override { return Dat && Dat->RecordExists(Id); }
    bool EcExists(const QString& Ec) override { return Dat && Dat->EcExists(Ec); }
    bool ActionDatRead(int32_t Id, TDspsDatRec& Rec) override { return Dat && Dat->RecordRead(Id, Rec); }
    bool ActionDatWrite(const TDspsDatRec& Rec) override
    {
        ++Writes;
        return !FailWrite && Dat && Dat->RecordWrite(Rec);
    }
    // What the action list asks of the layer beyond the records.
    QList<int32_t> Deleted;
    int Cleanups = 0, Recalcs = 0, Reloads = 0;
    std::shared_ptr<IGrfObject> Found;
    QList<std::pair<int32_t, uint16_t>> Finds;
    void DeleteAction(int32_t Id) override
    {
        Deleted << Id;
        if (Dat)
            Dat->RecordDelete(Id);
    }
    void DeleteElementsNonexistentAction() override { ++Cleanups; }
    void RecalcGlobalInfo() override { ++Recalcs; }
    void ReloadInfo() override { ++Reloads; }
    std::shared_ptr<IGrfObject> FindAction(int32_t Id, uint16_t MaxObjs) override
    {
        Finds << std::make_pair(Id, MaxObjs);
        return Found;
    }
};

// What a test looks at of one element read back from the pile.
struct TPileSeen
{
    uint8_t Kind = 0;
    uint16_t Level = 0;
    int32_t Number = 0;
    QString Text;
    bool HasDisplay = false;
};

class DspsImportWorld : public DspsWorld
{
protected:
    void SetUp() override
    {
        DspsWorld::SetUp();
        RegisterGrfObjectClasses();
        ASSERT_TRUE(Dir.isValid());
        Layer = std::make_shared<TImportDspLayer>();
        Layer->Dat = OpenDat();
        Cfg = Layer->Cfg;
        Layers->Dsp = Layer;
        Asc->SetWorkingRect(TImportDSPSController::ExtremeRect);
        Lines = std::make_shared<karbo::test::TProgressLines>();
        Progress = std::make_unique<TProgressPresenterScope>(Lines);
    }
    void TearDown() override
    {
        Progress.reset();
        if (Layer && Layer->Dat)
            Layer->Dat->Close();
        Layers->Dsp.reset();
        Layer.reset();
        DspsWorld::TearDown();
    }

    IidaSessionPtr Session() { return Map->GetIda()->GetSession(QStringLiteral("applic")); }

    void WriteDrawing(const QString& Name, const QByteArray& Body)
    {
        ASSERT_TRUE(dgnfixtures::WriteFile(Dir.filePath(Name),
                                           dgnfixtures::Seed() + Body + dgnfixtures::EndOfDesign()));
    }

    // A line of 5 m along Y and 1 m along X from the point (Y, X) in metres.
    static QByteArray LineAt(int Y, int X, int Level, int Color = 0)
    {
        return dgnfixtures::Line({Y * 1000, X * 1000}, {Y * 1000 + 5000, X * 1000 + 1000},
                                 {.Level = Level, .Color = Color});
    }

    template <class T = TImportDSPSController>
    std::shared_ptr<T> Prepared(const QStringList& Files)
    {
        auto c = std::make_shared<T>();
        c->LoadConfiguration(TMapCfgStorage::Create(), QStringLiteral("DspsImportTest"));
        c->SetSourceFileName(Dir.path());
        c->SetImportFiles(Files);
        c->SetImportExternalDb(false);
        return c;
    }
    std::shared_ptr<TImportDSPSController> NewController(const QStringList& Files) { return Prepared<>(Files); }

    QList<TPileSeen> ReadPile()
    {
        TIdaError error;
        const IPileFilePtr pile = TPileFile::Open(Session(), Db, dspstables::PileTable, QString(), true, error);
        EXPECT_TRUE(pile) << IdaErrorToStr(error).toStdString();
        QList<TPileSeen> out;
        if (!pile)
            return out;
        pile->Read(pmNone, QString(), 0, TImportDSPSController::ExtremeRect, nullptr,
                   [&out](const IPileElementPtr& E) {
                       TPileSeen s;
                       s.Kind = E->GetKind();
                       s.Level = E->GetLevel();
                       s.Number = E->GetNumber();
                       if (const auto* t = dynamic_cast<const IPileText*>(E.get()))
                           s.Text = t->GetText();
                       if (const auto* d = dynamic_cast<const IPileDraw*>(E.get()))
                           s.HasDisplay = !(d->GetDisplay() == TPileDrawDisplay());
                       out << s;
                   },
                   nullptr);
        pile->Close();
        return out;
    }

    // A line of the progress list ending in Text (the lines begin with
    // their icon).
    bool HasLine(const QString& Text) const
    {
        return std::any_of(Lines->Lines.begin(), Lines->Lines.end(),
                           [&Text](const QString& L) { return L.endsWith(Text); });
    }

    TPilePointDefs StoredPointDefs()
    {
        TIdaError error;
        const IPileFilePtr pile = TPileFile::Open(Session(), Db, dspstables::PileTable, QString(), true, error);
        EXPECT_TRUE(pile) << IdaErrorToStr(error).toStdString();
        if (!pile)
            return {};
        const TPilePointDefs defs = pile->GetPointDefs();
        pile->Close();
        return defs;
    }

    static TMapRectF PointDefExtent(const IPilePointDefPtr& Def)
    {
        TMapRectF r;
        bool first = true;
        for (const IPileElementPtr& e : Def->GetElements()) {
            r = first ? e->Rect() : UnionRectF(r, e->Rect());
            first = false;
        }
        return r;
    }

    // The number the drawing gives its first shared cell definition.
    int32_t CellDefinitionNumber(const QString& Name)
    {
        int32_t number = 0;
        QString log;
        tDgnReader::Execute(
            Dir.filePath(Name), rmReadOnly,
            [&number](tDgnElement* E, float, bool& Abort, tDgnSettings& S) {
                auto* d = dynamic_cast<tDgnDisplayElement*>(E);
                if (!d || E->GetElementType() != 34)
                    return;
                if (const auto def = DgnCellDefinition(*d, S)) {
                    number = def->GetNumber();
                    Abort = true;
                }
            },
            log, true);
        return number;
    }

    QTemporaryDir Dir;
    std::shared_ptr<TImportDspLayer> Layer;
    std::shared_ptr<TDspCfgDouble> Cfg;
    std::shared_ptr<karbo::test::TProgressLines> Lines;
    std::unique_ptr<TProgressPresenterScope> Progress;
    TShownMessages Shown;
};

} // namespace dsps_fixture
