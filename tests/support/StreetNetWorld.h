// A classic guard rather than #pragma once, as in StandInWorld.h: test
// headers of several folders include this one.
#ifndef KARBO_TESTS_SUPPORT_STREETNETWORLD_H
#define KARBO_TESTS_SUPPORT_STREETNETWORLD_H
// A small street network in the network database of the stand-in world, as
// the street-network layer finds it after login: the street, lap, crossing
// and code tables written through their table classes, the graphic file of
// laps, crossings, own labels and the palette, the graphic file of the
// localisation areas, and the pile of the drawing, all in one engine alias
// in a temporary folder. Users 7 and 12 exist; 7 is logged in.
//
// The network (crossing positions in metres, Y then X from the origin):
//
//   crossing 1 (0, 0)     2 (100, 0)    3 (200, 0)    4 (300, 0)    real crossings
//   crossing 5 (100, 100) 6 (200, 100)                              intermediate points
//
//   street 7  "Husova":    1-2, 2-3, 3-4
//   street 9  "Nádražní":  2-5, 5-6, 6-3
//   street 12 "Školní":    1-5, 6-4
//
// Header only: the including test binary links the street-network layer,
// the server, users and display libraries.
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/PileFile.h"
#include "kernel/layers/streets/CrossingFile.h"
#include "kernel/layers/streets/StreetFile.h"
#include "kernel/layers/streets/StreetLapFile.h"
#include "kernel/browsers/CodeFile.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/objects/ObjText.h"
#include "kernel/objects/PileElement.h"
#include "kernel/objects/PilePoint.h"
#include "platform/engine/Engine.h"
#include "support/StandInWorld.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <array>

namespace karbo::test {

// The stand-in client that also tells when a table last changed. The engine
// keeps no time per table; every committed write of a database moves the
// time of its store file or of the store's journal, so the later of the two
// is the answer, as the program's own server gives it. 0 for a table that
// does not exist.
class TStreetNetAsc : public TStandInAsc
{
public:
    using TStandInAsc::TStandInAsc;

    TDateTime GetTableTime(const QString& DatabaseName, const QString& TableName) override
    {
        const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
        if (!ida || DatabaseName.compare(GetDbProxy(ltStn), Qt::CaseInsensitive) != 0 ||
            !ida->TableExists(ida->GetDefaultSession(), DatabaseName, TableName))
            return 0;
        QDateTime last;
        for (const QString& file : StoreFiles())
            if (const QFileInfo f(file); f.exists() && (!last.isValid() || f.lastModified() > last))
                last = f.lastModified();
        return last.isValid() ? QDateTimeToDateTime(last) : 0;
    }

    // The store file of the network database and its journal.
    QStringList StoreFiles() const
    {
        const QString store = Folder + QLatin1Char('/') + EngineStoreFileName;
        return {store, store + QStringLiteral("-wal")};
    }
    // Puts the modification time of the store files an hour back, so that
    // the next write is seen to move it however coarse the file system's
    // clock is.
    bool AgeStore() const
    {
        const QDateTime past = QDateTime::currentDateTimeUtc().addSecs(-3600);
        bool any = false;
        for (const QString& name : StoreFiles()) {
            QFile file(name);
            if (file.exists() && file.open(QIODevice::ReadWrite)) {
                any = file.setFileTime(past, QFileDevice::FileModificationTime) || any;
            }
        }
        return any;
    }

    // The folder of the network database.
    QString Folder;
};

// The database manager that remembers the tables it was asked to delete,
// as "database/table", in their order.
class TStreetNetIda : public TidaManager
{
public:
    bool TableDelete(const QString& Session, const QString& Database, const QString& Table) override
    {
        Deleted << Database + u'/' + Table;
        return TidaManager::TableDelete(Session, Database, Table);
    }
    QStringList Deleted;
};

class TStreetNetWorld
{
public:
    static inline const QString Db = QStringLiteral("StreetNet");
    static inline const QString AppName = QStringLiteral("Karbolinex");
    static inline const QString ObjTable = QStringLiteral("StreetNet_Obj");
    static inline const QString LocationTable = QStringLiteral("StreetNet_Loc");
    static inline const QString PileTable = QStringLiteral("StreetNet_Pile");
    static inline const QString CodeTable = QStringLiteral("StreetNet_Code");
    static inline const QString InfoText = QStringLiteral("Uliční síť města, stav k 1.1.2026");
    // The origin of the network, inside the range the pile can store.
    static constexpr double OriginY = 1000;
    static constexpr double OriginX = 2000;

    struct TStreetDef
    {
        int32_t Number;
        const char* Name;
    };
    struct TCrossingDef
    {
        int32_t Number;
        const char* Name;
        double Y, X;
        int32_t MainStreet, SecondStreet;
        TCrossingType Type;
    };
    struct TLapDef
    {
        int32_t Street;
        int32_t Crossing1, Crossing2;
    };
    static inline const std::array<TStreetDef, 3> Streets{
        {{7, "Husova"}, {9, "Nádražní"}, {12, "Školní"}}};
    static inline const std::array<TCrossingDef, 6> Crossings{{
        {1, "U Kostela", 0, 0, 7, 12, ctCrossing},
        {2, "Náměstí", 100, 0, 7, 9, ctCrossing},
        {3, "U Pošty", 200, 0, 7, 9, ctCrossing},
        {4, "U Školy", 300, 0, 7, 12, ctCrossing},
        {5, "", 100, 100, 9, 12, ctIntermediate},
        {6, "", 200, 100, 9, 12, ctIntermediate},
    }};
    static inline const std::array<TLapDef, 8> Laps{{
        {7, 1, 2}, {7, 2, 3}, {7, 3, 4}, {9, 2, 5}, {9, 5, 6}, {9, 6, 3}, {12, 1, 5}, {12, 6, 4}}};
    // The palette of the object file and the pile.
    static inline const TPalette Palette{{0xFF102030u, QStringLiteral("Silnice")},
                                         {0xFFC0C0C0u, QStringLiteral("Chodník")}};

    TStreetNetWorld() : World(AppName, QStringLiteral("KarboCfg")) {}

    // Starts the stand-in world with the network database (empty), users 7
    // and 12 with Active logged in, and installs the thread's registry.
    bool Start(uint32_t Active = 7)
    {
        World.App.AppDbName = Db;
        if (!World.Start({Db}))
            return false;
        World.Asc->Folder = World.DatabaseDir(Db);
        if (!World.LogIn({{7, QStringLiteral("user7")}, {12, QStringLiteral("user12")}}, Active))
            return false;
        World.Install();
        // The object and palette classes, as the program registers them at start-up.
        RegisterGrfObjectClasses();
        RegisterDefinitionClasses();
        return true;
    }

    // Logs another user in, the registry keeping the same database manager.
    bool SwitchUser(uint32_t Active)
    {
        if (!World.LogIn({{7, QStringLiteral("user7")}, {12, QStringLiteral("user12")}}, Active))
            return false;
        Map->SetSysAdmin(World.SysAdmin);
        return true;
    }

    // Writes the whole network; OwnLabels puts the own labels into the pile
    // (its level 4) as well as into the object file.
    bool WriteNetwork(bool OwnLabels = true)
    {
        return WriteTables() && WriteObjects() && WriteLocations() && WritePile(OwnLabels ? QList<uint16_t>{1, 3, 4}
                                                                                         : QList<uint16_t>{1, 3});
    }

    static TMapCoordF At(const TCrossingDef& C) { return TMapCoordF(OriginY + C.Y, OriginX + C.X); }
    static const TCrossingDef& CrossingOf(int32_t Number)
    {
        for (const TCrossingDef& c : Crossings)
            if (c.Number == Number)
                return c;
        return Crossings[0];
    }
    // The identifier of a lap's line: level 1, the street as specif, the
    // lap's place in Laps (from 1) as number.
    static TGrfIdt LapIdt(size_t Index) { return TGrfIdt::Make(2, 1, Laps[Index].Street, int32_t(Index + 1)); }
    static TGrfIdt CrossingIdt(int32_t Number) { return TGrfIdt::Make(1, 3, 0, Number); }

    // The street, lap, crossing and code tables with their records, and the
    // data set's description on the street table.
    bool WriteTables()
    {
        const QString session = World.Session;
        const TidaTableInfo streetInfo = TStreetFile::TableInfo(World.App.AppOwner, AppName);
        const TidaTableInfo lapInfo = TStreetLapFile::TableInfo(World.App.AppOwner, AppName);
        const TidaTableInfo crossingInfo = TCrossingFile::TableInfo(World.App.AppOwner, AppName);
        if (!World.Ida->TableCreate(session, Db, StreetTableName, QString(), StreetFields(), StreetIndices(), streetInfo,
                                    false, QString()) ||
            !World.Ida->TableCreate(session, Db, StreetLapTableName, QString(), StreetLapFields(), StreetLapIndices(),
                                    lapInfo, false, QString()) ||
            !World.Ida->TableCreate(session, Db, CrossingTableName, QString(), CrossingFields(), CrossingIndices(),
                                    crossingInfo, false, QString())) {
            ADD_FAILURE() << "the network tables were not created: " << World.Ida->GetLastErrorText().toStdString();
            return false;
        }
        TIdaError error;
        const IStreetFilePtr streets = TStreetFile::Open(Db, StreetTableName, error);
        const IStreetLapFilePtr laps = TStreetLapFile::Open(Db, StreetLapTableName, error);
        const ICrossingFilePtr crossings = TCrossingFile::Open(Db, CrossingTableName, error);
        if (!streets || !laps || !crossings) {
            ADD_FAILURE() << "the network tables did not open: " << IdaErrorToStr(error).toStdString();
            return false;
        }
        for (const TStreetDef& s : Streets) {
            TStreetRec rec;
            rec.StreetNumber = s.Number;
            rec.Name = QString::fromUtf8(s.Name);
            if (!streets->AddStreet(rec, false))
                return Failed("street", s.Number, *streets);
        }
        streets->SetAppData(QStringLiteral("Info"), InfoText);
        for (size_t i = 0; i < Laps.size(); ++i) {
            const TLapDef& l = Laps[i];
            TStreetLapRec rec;
            rec.Idt = LapIdt(i);
            rec.StreetNumber = l.Street;
            rec.StreetLap = {l.Crossing1, l.Crossing2};
            rec.CommunicationClass = ccStreet2;
            rec.CommunicationNumber = QString::number(l.Street);
            rec.MapLength = rec.Length = float(LapLength(l));
            if (!laps->AddStreetlap(rec, false))
                return Failed("lap", int(i + 1), *laps);
        }
        for (const TCrossingDef& c : Crossings) {
            TCrossingRec rec;
            rec.Idt = CrossingIdt(c.Number);
            rec.CrossingNumber = c.Number;
            rec.Name = QString::fromUtf8(c.Name);
            rec.MainStreetNumber = c.MainStreet;
            rec.SecondStreetNumber = c.SecondStreet;
            rec.CrossingType = c.Type;
            if (!crossings->AddCrossing(rec, false))
                return Failed("crossing", c.Number, *crossings);
        }
        const ICodeFilePtr codes = TCodeFile::Open(ftStnCodeBook, Db, CodeTable, true, error);
        if (!codes) {
            ADD_FAILURE() << "the code table did not open: " << IdaErrorToStr(error).toStdString();
            return false;
        }
        for (IidaFile* file : {static_cast<IidaFile*>(streets.get()), static_cast<IidaFile*>(laps.get()),
                               static_cast<IidaFile*>(crossings.get()), static_cast<IidaFile*>(codes.get())})
            file->Close();
        return true;
    }

    // The object file: lap lines (level 1), crossing points (level 3), one
    // own label (level 4) and the palette.
    bool WriteObjects()
    {
        const IGrfFilePtr file = OpenGrf(ObjTable);
        if (!file)
            return false;
        auto palette = NewMapObject<TObjPalette>();
        palette->SetLayerType(ltStn);
        palette->SetPalette(Palette);
        if (!file->ObjectWrite(palette, false))
            return Failed("palette", 0, *file);
        for (size_t i = 0; i < Laps.size(); ++i) {
            const TLapDef& l = Laps[i];
            auto line = NewMapObject<TObjLine>();
            line->SetIdt(LapIdt(i));
            line->ElementAdd(TDynCoordFArray{At(CrossingOf(l.Crossing1)), At(CrossingOf(l.Crossing2))});
            line->SetAppData(QStringLiteral("Crossing1"), QString::number(l.Crossing1));
            line->SetAppData(QStringLiteral("Crossing2"), QString::number(l.Crossing2));
            line->SetAppData(QStringLiteral("StreetNumber"), QString::number(l.Street));
            line->SetAppData(QStringLiteral("CommunicationClass"), QString::number(int(ccStreet2)));
            line->SetAppData(QStringLiteral("CommunicationType"), QStringLiteral("0"));
            line->SetAppData(QStringLiteral("CommunicationNumber"), QString::number(l.Street));
            if (!file->ObjectWrite(line, false))
                return Failed("lap line", int(i + 1), *file);
        }
        for (const TCrossingDef& c : Crossings) {
            auto point = NewMapObject<TObjPoint>();
            point->SetIdt(CrossingIdt(c.Number));
            point->SetOrigin(At(c));
            point->SetAppData(QStringLiteral("CrossingNumber"), QString::number(c.Number));
            point->SetAppData(QStringLiteral("MainStreetNumber"), QString::number(c.MainStreet));
            point->SetAppData(QStringLiteral("CrossingType"), QString::number(int(c.Type)));
            point->SetAppData(QStringLiteral("Shoulders"), QString());
            if (!file->ObjectWrite(point, false))
                return Failed("crossing point", c.Number, *file);
        }
        auto label = NewMapObject<TObjText>();
        label->SetIdt(TGrfIdt::Make(4, 4, 0, 1));
        label->SetOrigin(TMapCoordF(OriginY + 150, OriginX + 50));
        label->SetText(QStringLiteral("Centrum"));
        if (!file->ObjectWrite(label, false))
            return Failed("own label", 1, *file);
        file->Close();
        return true;
    }

    // The localisation file: an area around each lap (level 10) and each
    // crossing (level 13).
    bool WriteLocations()
    {
        const IGrfFilePtr file = OpenGrf(LocationTable);
        if (!file)
            return false;
        for (size_t i = 0; i < Laps.size(); ++i) {
            const TLapDef& l = Laps[i];
            const TMapCoordF a = At(CrossingOf(l.Crossing1));
            const TMapCoordF b = At(CrossingOf(l.Crossing2));
            auto area = Square(TGrfIdt::Make(3, 10, 0, int32_t(i + 1)), std::min(a.Y, b.Y) - 5, std::min(a.X, b.X) - 5,
                               std::max(a.Y, b.Y) + 5, std::max(a.X, b.X) + 5);
            area->SetAppData(QStringLiteral("Crossing1"), QString::number(l.Crossing1));
            area->SetAppData(QStringLiteral("Crossing2"), QString::number(l.Crossing2));
            area->SetAppData(QStringLiteral("StreetNumber"), QString::number(l.Street));
            if (!file->ObjectWrite(area, false))
                return Failed("lap area", int(i + 1), *file);
        }
        for (const TCrossingDef& c : Crossings) {
            const TMapCoordF p = At(c);
            auto area = Square(TGrfIdt::Make(3, 13, 0, c.Number), p.Y - 10, p.X - 10, p.Y + 10, p.X + 10);
            area->SetAppData(QStringLiteral("CrossingNumber"), QString::number(c.Number));
            area->SetAppData(QStringLiteral("MainStreetNumber"), QString::number(c.MainStreet));
            if (!file->ObjectWrite(area, false))
                return Failed("crossing area", c.Number, *file);
        }
        file->Close();
        return true;
    }

    // The pile of the drawing with the elements of Levels (1 laps, 3
    // crossings, 4 own labels), its palette and its global information.
    bool WritePile(const QList<uint16_t>& Levels)
    {
        TIdaError error;
        const IPileFilePtr pile = TPileFile::Open(World.Ida->GetSession(World.Session), Db, PileTable, QString(), true,
                                                  error);
        if (!pile) {
            ADD_FAILURE() << "the pile did not open: " << IdaErrorToStr(error).toStdString();
            return false;
        }
        bool written = pile->SetPalette(Palette);
        if (Levels.contains(1))
            for (size_t i = 0; i < Laps.size(); ++i) {
                auto line = std::make_shared<TPileLine>();
                line->SetIdt(LapIdt(i));
                line->SetDescription({At(CrossingOf(Laps[i].Crossing1)), At(CrossingOf(Laps[i].Crossing2))});
                written = pile->Write(line) && written;
            }
        if (Levels.contains(3))
            for (const TCrossingDef& c : Crossings) {
                auto point = std::make_shared<TPilePoint>();
                point->SetIdt(CrossingIdt(c.Number));
                point->SetOrigin(At(c));
                point->SetDefNumber(1);
                written = pile->Write(point) && written;
            }
        if (Levels.contains(4)) {
            auto text = std::make_shared<TPileText>();
            text->SetIdt(TGrfIdt::Make(4, 4, 0, 1));
            text->SetOrigin(TMapCoordF(OriginY + 150, OriginX + 50));
            text->SetText(QStringLiteral("Centrum"));
            written = pile->Write(text) && written;
        }
        written = pile->Flush() && pile->RecalcGlobalInfo(pmNone, QString()) == lrOK && written;
        if (!written)
            ADD_FAILURE() << "the pile was not written: " << pile->GetLastErrorStr().toStdString();
        pile->Close();
        return written;
    }

    // Adds Elements to the pile of the drawing (made when missing) and
    // recounts its global information; false (with a test failure) when the
    // pile cannot be written. Palette (when given) replaces the pile's.
    bool AddPileElements(const QList<IPileElementPtr>& Elements, const TPalette* Palette = nullptr)
    {
        TIdaError error;
        const IPileFilePtr pile = TPileFile::Open(World.Ida->GetSession(World.Session), Db, PileTable, QString(), true,
                                                  error);
        bool written = pile != nullptr && (!Palette || pile->SetPalette(*Palette));
        for (const IPileElementPtr& e : Elements)
            written = written && pile->Write(e);
        written = written && pile->Flush() && pile->RecalcGlobalInfo(pmNone, QString()) == lrOK;
        if (pile)
            pile->Close();
        return Written(written, "pile element", 0, pile.get(), error);
    }
    // Drops the pile of the drawing.
    bool DropPile() { return World.Ida->TableDelete(World.Session, Db, PileTable); }

    // The length of a lap's line in metres.
    static double LapLength(const TLapDef& L)
    {
        const TCrossingDef& a = CrossingOf(L.Crossing1);
        const TCrossingDef& b = CrossingOf(L.Crossing2);
        return std::hypot(a.Y - b.Y, a.X - b.X);
    }

    // ---- further records beside the network, written through the table
    // classes before the layer attaches the tables; false (with a test
    // failure) when a write fails.
    bool AddStreet(int32_t Number, const QString& Name)
    {
        TIdaError error;
        const IStreetFilePtr streets = TStreetFile::Open(Db, StreetTableName, error);
        TStreetRec rec;
        rec.StreetNumber = Number;
        rec.Name = Name;
        return Written(streets && streets->WriteStreet(rec, false), "street", Number, streets.get(), error);
    }
    bool AddCrossing(const TCrossingRec& Rec)
    {
        TIdaError error;
        const ICrossingFilePtr crossings = TCrossingFile::Open(Db, CrossingTableName, error);
        return Written(crossings && crossings->WriteCrossing(Rec, false), "crossing", Rec.CrossingNumber,
                       crossings.get(), error);
    }
    bool AddLap(const TStreetLapRec& Rec)
    {
        TIdaError error;
        const IStreetLapFilePtr laps = TStreetLapFile::Open(Db, StreetLapTableName, error);
        return Written(laps && laps->WriteStreetlap(Rec, false), "lap", Rec.StreetLap.Crossing1, laps.get(), error);
    }
    // Entries (number, caption) of the code list CodeName.
    bool AddCodes(const QString& CodeName, const QList<std::pair<int32_t, QString>>& Entries)
    {
        TIdaError error;
        const ICodeFilePtr codes = TCodeFile::Open(ftStnCodeBook, Db, CodeTable, true, error);
        bool written = codes != nullptr;
        for (const auto& [number, caption] : Entries)
            written = written && codes->Add(CodeName, CodeName, number, caption);
        return Written(written, "code list entry of", 0, codes.get(), error);
    }
    // An object of the object file, written as it is.
    bool AddObject(const IMapObjectPtr& Obj)
    {
        const IGrfFilePtr file = OpenGrf(ObjTable);
        const bool written = file && file->ObjectWrite(Obj, false);
        if (file)
            file->Close();
        return Written(written, "object", Obj->GetNumber(), file.get(), TIdaError());
    }
    // An object of the localisation file, written as it is.
    bool AddLocation(const IMapObjectPtr& Obj)
    {
        const IGrfFilePtr file = OpenGrf(LocationTable);
        const bool written = file && file->ObjectWrite(Obj, false);
        if (file)
            file->Close();
        return Written(written, "location area", Obj->GetNumber(), file.get(), TIdaError());
    }
    // A lap area of level 10 over the rectangle, with the lap's ends and street.
    static std::shared_ptr<tObjArea> LapArea(int32_t Number, int32_t Street, const TStreetLap& Lap, double Y1,
                                             double X1, double Y2, double X2)
    {
        auto area = Square(TGrfIdt::Make(3, 10, 0, Number), Y1, X1, Y2, X2);
        area->SetAppData(QStringLiteral("Crossing1"), QString::number(Lap.Crossing1));
        area->SetAppData(QStringLiteral("Crossing2"), QString::number(Lap.Crossing2));
        area->SetAppData(QStringLiteral("StreetNumber"), QString::number(Street));
        return area;
    }
    // A lap line of level 1 as the network stores it: the street as specif,
    // the lap's ends and street in its application data, one polyline per
    // item of Elements.
    static std::shared_ptr<TObjLine> LapLine(int32_t Number, int32_t Street, const TStreetLap& Lap,
                                             const QList<TDynCoordFArray>& Elements)
    {
        auto line = NewMapObject<TObjLine>();
        line->SetIdt(TGrfIdt::Make(2, 1, Street, Number));
        for (const TDynCoordFArray& e : Elements)
            line->ElementAdd(e);
        line->SetAppData(QStringLiteral("Crossing1"), QString::number(Lap.Crossing1));
        line->SetAppData(QStringLiteral("Crossing2"), QString::number(Lap.Crossing2));
        line->SetAppData(QStringLiteral("StreetNumber"), QString::number(Street));
        return line;
    }

    TStreetNetIda& Ida() const { return static_cast<TStreetNetIda&>(*World.Ida); }

    TStandInWorld<TStreetNetAsc, TStandInSysAdminMgr, TStreetNetIda> World;

private:
    IGrfFilePtr OpenGrf(const QString& Table)
    {
        TIdaError error;
        IGrfFilePtr file = TGrfFile::FreeOpen(ltStn, World.Session, Db, Table, QString(), World.App.AppOwner, AppName,
                                              {ooCanCreate, ooCanRestructure}, error);
        if (!file)
            ADD_FAILURE() << "the graphic file " << Table.toStdString()
                          << " did not open: " << IdaErrorToStr(error).toStdString();
        return file;
    }
    static std::shared_ptr<tObjArea> Square(const TGrfIdt& Idt, double Y1, double X1, double Y2, double X2)
    {
        auto area = NewMapObject<tObjArea>();
        area->SetIdt(Idt);
        area->ElementAdd(TDynCoordFArray{TMapCoordF(Y1, X1), TMapCoordF(Y2, X1), TMapCoordF(Y2, X2),
                                         TMapCoordF(Y1, X2), TMapCoordF(Y1, X1)});
        return area;
    }
    static bool Written(bool Done, const char* What, int Number, IidaFile* File, const TIdaError& Error)
    {
        if (!Done)
            ADD_FAILURE() << "the " << What << " " << Number << " was not written: "
                          << (File ? File->GetLastErrorStr() : IdaErrorToStr(Error)).toStdString();
        return Done;
    }
    static bool Failed(const char* What, int Number, IidaFile& File)
    {
        ADD_FAILURE() << "the " << What << " " << Number
                      << " was not written: " << File.GetLastErrorStr().toStdString();
        return false;
    }
};

} // namespace karbo::test

#endif // KARBO_TESTS_SUPPORT_STREETNETWORLD_H
