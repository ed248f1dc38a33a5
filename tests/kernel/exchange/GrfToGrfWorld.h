#pragma once
// Imports from another graphic file into the active file over real stores:
// a source graphic file with its palette, levels (two in a group), link
// table and a point definition in one database, a second definition file
// beside it, and the active file in another database; the layer's hooks,
// the collision answers and the server's clock as a test scripts them.
#include "ImportWorld.h"

#include "kernel/base/DateTime.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/definitions/ObjLineDef.h"
#include "kernel/definitions/ObjLinkTable.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/definitions/ObjPointDef.h"
#include "kernel/definitions/ObjStyles.h"
#include "kernel/exchange/import/ImportGrfToGrfController.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "support/ProgressLines.h"
#include "support/StoreFile.h"

#include <QDateTime>

namespace grftogrftest {

using namespace importtest;

inline const QString SrcDb = QStringLiteral("Zdroj");
inline const QString SrcTbl = QStringLiteral("Mapa");
inline const QString DefsTbl = QStringLiteral("Znacky");
inline const QString ActiveTbl = QStringLiteral("Aktivni");
inline const QString OtherDb = QStringLiteral("Jina");

// Colours of the two palettes: the source's A, B, C; the active file's C, A.
inline constexpr uint32_t ColA = 0x000000FF;
inline constexpr uint32_t ColB = 0x0000FF00;
inline constexpr uint32_t ColC = 0x00FF0000;

// The active file of the graphic-file layer: Aktivni in the import's
// database.
class TActiveLayer : public TGrfLayer
{
public:
    IGrfFilePtr File;
    std::shared_ptr<IGrfFile> ActiveFile(bool) override { return File; }
    QString ActiveDatabaseName() override { return Db; }
    QString ActiveTableName() override { return ActiveTbl; }
    QString ActivePassword() override { return QString(); }
    TIdaFullName ActiveTable() override { return TIdaFullName::Make(Db, ActiveTbl, QString()); }
    std::shared_ptr<IObjLevels> ActiveLevelObj() override
    {
        auto levels = NewMapObject<TObjLevels>();
        return File && File->ObjectRead(TGrfIdt::Make(TObjLevels::Kind, 0, 0, 0), levels) ? levels : nullptr;
    }
};

// The application's hooks as a test scripts them.
class THookApp : public TRecordingApp
{
public:
    // Which hook refuses (empty: none), and with what text.
    QString Refuse;
    // A number DbAdmin gives the object (0: none).
    int32_t GiveNumber = 0;
    // DbAdmin raises on this call (0: never).
    int RaiseAt = 0;
    int Calls = 0;
    // The application data each object carried into DbAdmin.
    QList<QStringList> AppData;
    QStringList Actions;
    // What DbAdmin does besides, given the object's place among its calls
    // (from 1).
    std::function<void(int Call)> Also;

    bool AcceptObject(TDBAction, IGrfObject&, QString& LogText) override { return answer(u("AcceptObject"), LogText); }
    bool DbAdmin(TDBAction, std::shared_ptr<IGrfObject>& GrfObj, QString& LogText) override
    {
        if (RaiseAt && ++Calls == RaiseAt)
            throw Exception(u("aplikace selhala"));
        QStringList data;
        for (int i = 0; i < GrfObj->GetAppDataCount(); ++i)
            data << GrfObj->GetAppDataFromIndex(i);
        AppData << data;
        if (Also)
            Also(int(AppData.size()));
        if (GiveNumber)
            GrfObj->SetNumber(GiveNumber);
        return answer(u("DbAdmin"), LogText);
    }
    bool AcceptChanges(TDBAction, IGrfObject&, QString& LogText) override { return answer(u("AcceptChanges"), LogText); }
    void BeginAction(TDBAction A) override { Actions << u("begin %1").arg(int(A)); }
    void EndAction(TDBAction A) override { Actions << u("end %1").arg(int(A)); }

private:
    bool answer(const QString& Hook, QString& LogText)
    {
        if (Refuse != Hook)
            return true;
        LogText = Hook + u(" odmítl objekt");
        return false;
    }
};

// The progress lines, and the collision dialog answering from a script
// (csAbort when it runs out), noting each question.
class TScriptedProgress : public karbo::test::TProgressLines
{
public:
    QList<TCollisionSolution> Answers;
    QStringList Questions;
    TCollisionSolution CollisionDialog(const QString& WndCaption, const QString& TableName, const QString& Info,
                                       TCollisionSolutions, const QStringList&) override
    {
        Questions << WndCaption + u("|") + TableName + u("|") + Info;
        return Answers.isEmpty() ? csAbort : Answers.takeFirst();
    }
};

// The graphic objects of a file, by identifier.
inline QList<IGrfObjectPtr> ObjectsOf(const IGrfFilePtr& File)
{
    QList<IGrfObjectPtr> out;
    File->ReadObjects(pmNone, QString(), [&](const IGrfObjectPtr& O) { out << O; });
    return out;
}

inline QDateTime ServerInstant() { return QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53), QTimeZone::utc()); }

inline IGrfObjectPtr Line(uint16_t Level, int32_t Number, TPaletteColor Colour, const QString& DefLink = {},
                          int32_t DefNumber = 0)
{
    auto line = NewMapObject<TObjLine>();
    line->SetIdt(TGrfIdt::Make(2, Level, 77, Number));
    line->SetElements({{TMapCoordF(100, 200), TMapCoordF(300, 400 + Number)}});
    line->SetLineColor(Colour);
    line->SetCustomDefLink(DefLink);
    line->SetCustomDefNumber(DefNumber);
    if (DefNumber)
        line->SetLineMode(dmCustom);
    line->TableExtDbAdd(u("Nehody->Zaznam=12"));
    line->SetCreationUser(99);
    return line;
}
// An object of the active file before the import, stamped as the import
// stamps its own.
inline IGrfObjectPtr Existing(uint16_t Level, int32_t Number)
{
    auto l = Line(Level, Number, 1);
    l->SetSpecif(0);
    l->SetTableExtDbCount(0);
    l->SetCreationUser(5);
    l->SetUpdateUser(5);
    l->SetCreationTime(QDateTimeToDateTime(ServerInstant()));
    l->SetUpdateTime(l->GetCreationTime());
    return l;
}

inline IGrfObjectPtr Point(uint16_t Level, int32_t Number, int32_t DefNumber)
{
    auto point = NewMapObject<TObjPoint>();
    point->SetIdt(TGrfIdt::Make(1, Level, 0, Number));
    point->SetOrigin(TMapCoordF(500 + Number, 600));
    point->SetDefNumber(DefNumber);
    return point;
}
// A world whose graphic-file layer has an active file (ActiveTbl, opened by
// OpenActive once a test's set-up made it) with the application THooks
// over it, the progress TProgress and the server's clock fixed; the object
// and definition classes registered, and free numbering granted unless a
// test says otherwise.
template <class THooks, class TProgress>
class ActiveFileWorld : public ImportWorld
{
protected:
    void SetUp() override
    {
        ImportWorld::SetUp();
        GrantFreeNumbering(true);
        RegisterGrfObjectClasses();
        // The identifier lock that the unique numbering keeps.
        RegisterDefinitionClasses();
        Layer = std::make_shared<TActiveLayer>();
        Hooks = std::make_shared<THooks>();
        Layer->App = Hooks;
        Layers->Grf = Layer;
        Progress = std::make_shared<TProgress>();
        ProgressScope = std::make_unique<TProgressPresenterScope>(Progress);
        ClockScope = std::make_unique<TScopedClock>(std::make_shared<TFixedClock>(ServerInstant()));
    }
    void TearDown() override
    {
        Layer->File.reset();
        ClockScope.reset();
        ProgressScope.reset();
        ImportWorld::TearDown();
    }

    void OpenActive()
    {
        TIdaError error;
        Layer->File = TGrfFile::Open(Db, ActiveTbl, QString(), true, error);
        ASSERT_TRUE(Layer->File) << IdaErrorToStr(error).toStdString();
    }
    // The active file as rows, closed and opened again around the reading.
    TFileState ActiveState()
    {
        Layer->File->Close();
        const TFileState state = StateOf(ActiveTbl);
        OpenActive();
        return state;
    }
    // A trigger of the store that refuses every graphic object (kinds below
    // the definitions') a run inserts into the active file, with Reason.
    void RefuseGraphicObjects(const QString& Reason)
    {
        Layer->File->Close();
        karbo::test::StoreFileExec(DatabaseDir(Db),
                                   u("CREATE TRIGGER refuse_objects BEFORE INSERT ON \"%1\" WHEN NEW.\"Kind\" < 128 "
                                     "BEGIN SELECT RAISE(ABORT, '%2'); END")
                                       .arg(ActiveTbl, Reason));
        OpenActive();
    }

    std::shared_ptr<TActiveLayer> Layer;
    std::shared_ptr<THooks> Hooks;
    std::shared_ptr<TProgress> Progress;
    std::unique_ptr<TProgressPresenterScope> ProgressScope;
    std::unique_ptr<TScopedClock> ClockScope;
};

class GrfToGrf : public ActiveFileWorld<THookApp, TScriptedProgress>
{
protected:
    void SetUp() override
    {
        ActiveFileWorld::SetUp();
        ASSERT_TRUE(CreateDatabase(SrcDb));
        MakeSource();
        MakeActive();
    }


    static IGrfFilePtr OpenFile(const QString& Database, const QString& Table)
    {
        TIdaError error;
        const IGrfFilePtr file = TGrfFile::Open(Database, Table, QString(), true, error);
        EXPECT_TRUE(file) << IdaErrorToStr(error).toStdString();
        return file;
    }
    static void WritePalette(const IGrfFilePtr& File, const TPalette& Colours)
    {
        auto palette = NewMapObject<TObjPalette>();
        palette->SetPalette(Colours);
        palette->SetLayerType(ltGrf);
        ASSERT_TRUE(File->ObjectWrite(palette, false));
    }
    static TPalette Colours(std::initializer_list<uint32_t> Values)
    {
        TPalette out;
        for (uint32_t v : Values)
            out << TPaletteRec{v, QString::number(v, 16)};
        return out;
    }
    static void WriteLevels(const IGrfFilePtr& File, const QList<tGrfLevelRec>& Levels)
    {
        auto levels = NewMapObject<TObjLevels>();
        levels->SetLayerType(ltGrf);
        for (const tGrfLevelRec& l : Levels)
            ASSERT_TRUE(levels->AddLevel(l.Number, l.Name));
        ASSERT_TRUE(File->ObjectWrite(levels, false));
    }
    template <class T>
    static void WriteDef(const IGrfFilePtr& File, int32_t Number)
    {
        auto def = NewMapObject<T>();
        def->SetIdt(TGrfIdt::Make(T::Kind, 0, 0, Number));
        def->SetLayerType(ltGrf);
        ASSERT_TRUE(File->ObjectWrite(def, true));
    }

    // The source: palette A, B, C; levels 3, 5 and 12 (two in a group);
    // links "znacky" to Znacky beside it and "cizi" to a table of another
    // database; point definition 1 in the file itself and line definition 2
    // in Znacky.
    void MakeSource()
    {
        const IGrfFilePtr src = OpenFile(SrcDb, SrcTbl);
        ASSERT_TRUE(src);
        WritePalette(src, Colours({ColA, ColB, ColC}));
        WriteLevels(src, {{3, u("Ostatní")}, {5, u("Silnice\\Hlavní")}, {12, u("Silnice\\Vedlejší")}});
        auto links = NewMapObject<tObjLinkTable>();
        links->SetLayerType(ltGrf);
        links->LinkAdd(u("znacky"), TIdaFullName::Make(SrcDb, DefsTbl, QString()));
        links->LinkAdd(u("cizi"), TIdaFullName::Make(OtherDb, u("Cizi"), QString()));
        ASSERT_TRUE(src->ObjectWrite(links, false));
        WriteDef<tObjPointDef>(src, 1);
        src->Close();
        const IGrfFilePtr defs = OpenFile(SrcDb, DefsTbl);
        ASSERT_TRUE(defs);
        WritePalette(defs, Colours({ColA, ColB, ColC}));
        WriteDef<TObjLineDef>(defs, 2);
        defs->Close();
    }
    // The active file: palette C, A and level 1.
    void MakeActive()
    {
        Layer->File = OpenFile(Db, ActiveTbl);
        ASSERT_TRUE(Layer->File);
        WritePalette(Layer->File, Colours({ColC, ColA}));
        WriteLevels(Layer->File, {{1, u("Jedna")}});
    }

    static void AddToSource(const QList<IGrfObjectPtr>& Objects, const QString& Table = SrcTbl)
    {
        const IGrfFilePtr src = OpenFile(SrcDb, Table);
        ASSERT_TRUE(src);
        for (const IGrfObjectPtr& o : Objects)
            ASSERT_TRUE(src->ObjectWrite(o, true)) << GrfIdtToStr(o->GetIdt()).toStdString();
        src->Close();
    }

    // A controller over the source, taking the kinds 1 and 2 of levels 3, 5
    // and 12, level 5 going to 7 ("Hlavní").
    static std::shared_ptr<TImportGrfToGrfController> Controller()
    {
        auto c = std::make_shared<TImportGrfToGrfController>();
        c->SetSourceConnectionType(ctTCP);
        c->SetSourceFileName(SrcDb + u("->") + SrcTbl);
        c->SetSelectedKinds(TDroKinds{1, 2});
        c->SetSelectedLevels({3, 5, 12});
        c->SetLevelLinks({{5, 7, u("Hlavní")}});
        c->SetImportDefs(true);
        return c;
    }

    // The graphic objects of the active file, by identifier.
    QList<IGrfObjectPtr> Imported() const { return ObjectsOf(Layer->File); }
    template <class T>
    static std::shared_ptr<T> DefIn(const IGrfFilePtr& File, int32_t Number)
    {
        auto def = NewMapObject<T>();
        return File->ObjectRead(TGrfIdt::Make(T::Kind, 0, 0, Number), def) ? def : nullptr;
    }
    QStringList Warnings() const { return Progress->Lines.filter(u("<icon=491>")); }
    QStringList Errors() const { return Progress->Lines.filter(u("<icon=157>")); }
    // What a run shows that wrote none of the Count objects it was given:
    // each object's error and one message that says so, with the store's
    // Reason.
    void ExpectNothingWrittenShown(int Count, const QString& Reason) const
    {
        EXPECT_EQ(Errors().size(), Count) << Progress->Lines.join(u("\n")).toStdString();
        ASSERT_EQ(Shown.size(), 1) << Shown.join(u("\n")).toStdString();
        EXPECT_TRUE(Shown[0].startsWith(u("E: <B>Import se nezdařil, nebyl zapsán žádný objekt!</B><BR>Objektů, které "
                                          "se nepodařilo zapsat: <I>%1</I><BR>Soubor: <I>")
                                            .arg(Count)))
            << Shown[0].toStdString();
        EXPECT_TRUE(Shown[0].contains(u("<BR>Popis chyby: <I>") + Reason)) << Shown[0].toStdString();
    }

};

} // namespace grftogrftest
