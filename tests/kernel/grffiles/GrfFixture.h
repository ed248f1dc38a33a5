#pragma once
// Graphic files on a real store of the embedded engine, reached as the
// program reaches them: through the thread's service registry, here with
// doubles of the application-server client, the system administration and
// the archive, and with test classes of a graphic object (kind 1) and of the
// identifier-lock record (kind 129) in the object factory.
#include "kernel/base/MapInterface.h"
#include "kernel/base/StreamValues.h"
#include "kernel/base/Messages.h"
#include "kernel/display/MapInterface.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/ObjIdtLock.h"
#include "kernel/definitions/ObjIdtLockTable.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaNxDriver.h"
#include "kernel/ida/IdaStreams.h"
#include "kernel/objects/ObjectFactory.h"
#include "kernel/objects/TestObjects.h"
#include "support/AscDouble.h"
#include "support/LogCapture.h"
#include "support/SysAdminDouble.h"
#include "support/TestSupport.h"
#include "support/EngineSession.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QMap>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>

namespace grftest {

inline const QString AppName = QStringLiteral("Karbolinex");
inline const QString Db = QStringLiteral("GrfData");
inline const QString Tbl = QStringLiteral("Mapa");
inline constexpr uint32_t AppOwner = 7;

// The application-server client as far as graphic files ask it: the
// application of these tests at a fixed server time.
class TAscDouble : public karbo::test::TAscDouble
{
public:
    TAscDouble()
    {
        AppName = grftest::AppName;
        AppOwner = grftest::AppOwner;
        Time = 45000.25;
    }
};

// User 5 logged in.
class TSysAdminDouble : public karbo::test::TSysAdminDouble
{
public:
    TSysAdminDouble() : karbo::test::TSysAdminDouble(5) {}
};

// One recorded object change, the rows as records.
struct TArchivedObj
{
    QString TableName;
    TGrfIdt Idt;
    QString ObjectName;
    std::optional<TGrfFileRec> OldRec;
    std::optional<TGrfFileRec> NewRec;
};

class TArchiveDouble : public IArchiveMgr
{
public:
    QList<TArchivedObj> Objs;
    void LoadConfiguration(const IMapCfgStoragePtr&, const QString&) override {}
    void SaveConfiguration(const IMapCfgStoragePtr&, const QString&) override {}
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>&, const QString&, const QString&) override {}
    void MemoryBegin(const QString&, const QStringList&, uint32_t, TDateTime) override {}
    void MemoryDb(const std::shared_ptr<IidaDataSource>&, const TGrfIdt&, const void*, const void*) override {}
    void MemoryEnd() override {}
    void MemoryObj(const std::shared_ptr<IidaDataSource>& Table, const TGrfIdt& Idt, const QString& ObjectName,
                   const void* OldRec, const void* NewRec) override
    {
        TArchivedObj a;
        a.TableName = Table ? Table->GetName() : QString();
        a.Idt = Idt;
        a.ObjectName = ObjectName;
        if (OldRec)
            a.OldRec = TGrfFile::RowToRec(*Table, OldRec);
        if (NewRec)
            a.NewRec = TGrfFile::RowToRec(*Table, NewRec);
        Objs.append(a);
    }
};

// A record of a graphic file kept in the row's data by the class's own
// LoadFromDataDyn and SaveToDataDyn; a row without data or with data that
// does not read fails with the reason.
class TDataRecordDouble : public TMapObject
{
public:
    bool LoadFromData(const TGrfFileRec& Rec, QString& LogText) override
    {
        Clear();
        FIdt = Rec.Idt;
        FHistory = Rec.History;
        if (!Rec.Data) {
            LogText = QStringLiteral("dynamická část záznamu nenalezena");
            return false;
        }
        Rec.Data->Seek(0, IStream::STREAM_SEEK_SET);
        try {
            LoadFromDataDyn(*Rec.Data);
        } catch (const Exception& e) {
            LogText = e.Message();
            return false;
        }
        return true;
    }
    void SaveToData(TGrfFileRec& Rec) override
    {
        Rec = TGrfFileRec();
        Rec.Idt = FIdt;
        Rec.History = FHistory;
        Rec.Version = CurrentObjectVersion;
        auto data = NewMemoryIStream();
        SaveToDataDyn(*data);
        Rec.Data = data;
    }
    bool LoadFromStream(IStream&, QString&) override { return false; }
    void SaveToStream(IStream&) override {}

protected:
    [[noreturn]] static void ShortRead() { throw Exception(QStringLiteral("záznam je poškozen")); }
};

// The identifier-lock record: its numbers as a count and entries of kind,
// level, specif code and number.
class TIdtLockDouble : public TDataRecordDouble, public virtual IObjIdtLock
{
public:
    QString ClassName() const override { return QStringLiteral("TIdtLockDouble"); }
    void Clear() override
    {
        TMapObject::Clear();
        FIdt.Kind = IdtLockKind;
        FNumbers.clear();
    }
    uint32_t GetLastUsedNumber(uint8_t Kind, uint16_t Level, int32_t Specif) const override
    {
        return FNumbers.value(std::make_tuple(Kind, Level, Specif), 0);
    }
    void SetLastUsedNumber(uint8_t Kind, uint16_t Level, int32_t Specif, uint32_t Number) override
    {
        FNumbers[std::make_tuple(Kind, Level, Specif)] = Number;
    }
    void LoadFromDataDyn(IStream& Data) override
    {
        TStreamReader R(Data, &ShortRead);
        const int32_t n = R.I32();
        for (int32_t i = 0; i < n; ++i) {
            const uint8_t kind = R.U8();
            const uint16_t level = R.U16();
            const int32_t specif = R.I32();
            FNumbers[std::make_tuple(kind, level, specif)] = R.U32();
        }
    }
    void SaveToDataDyn(IStream& Data) override
    {
        TStreamWriter W(Data, &ShortRead);
        W.I32(int32_t(FNumbers.size()));
        for (auto it = FNumbers.cbegin(); it != FNumbers.cend(); ++it) {
            W.U8(std::get<0>(it.key()));
            W.U16(std::get<1>(it.key()));
            W.I32(std::get<2>(it.key()));
            W.U32(it.value());
        }
    }

protected:
    IMapObjectPtr NewInstance() const override { return NewMapObject<TIdtLockDouble>(); }

private:
    QMap<std::tuple<uint8_t, uint16_t, int32_t>, uint32_t> FNumbers;
};

// One shown message and how it was asked.
struct TShownMessage
{
    TAniDialogType Kind;
    QString Msg;
};

inline void RegisterTestClasses()
{
    RegisterMapObjectClass<TTestPoint>(1);
    RegisterMapObjectClass<TTestText>(4);
    RegisterMapObjectClass<TIdtLockDouble>(IdtLockKind);
}

// A manager with a session "Local" of the embedded engine and the database
// Db in a temporary folder.
struct TStore
{
    explicit TStore(const QString& Path, bool Create)
    {
        Ida = std::make_shared<TidaManager>();
        AddEngineSession(*Ida, QStringLiteral("Local"), QStringLiteral("MaxRAM=64"));
        Ida->SetDefaultSession(QStringLiteral("Local"));
        Session = Ida->SessionOpen(QStringLiteral("Local"));
        if (Create && Session)
            Session->DatabaseCreate(Db, {Path});
    }
    std::shared_ptr<TidaManager> Ida;
    IidaSessionPtr Session;
};

// A raw row of a graphic file as a test placed it: its pair, its number and
// its stored rectangle in thousandths of a metre.
struct TPlacedRow
{
    uint8_t Kind;
    uint16_t Level;
    int32_t Number;
    qint64 Y1, X1, Y2, X2;
};

// Whether a read by area over R selects the row by its rectangle alone: R
// widened by the spread of the row's kind (Point for kind 1, Text for kind
// 4, LineStyle for the others), in stored thousandths, edges counting.
inline bool PlacedMeets(const TPlacedRow& P, const TMapRectF& R, const TMapSpread& S)
{
    const double s = P.Kind == 1 ? S.Point : P.Kind == 4 ? S.Text : S.LineStyle;
    const auto stored = [](double V) { return qint64(std::nearbyint(V * 1000)); };
    return P.Y2 >= stored(R.P1.Y - s) && P.Y1 <= stored(R.P2.Y + s) && P.X2 >= stored(R.P1.X - s) &&
           P.X1 <= stored(R.P2.X + s);
}

// Every field of a record as text, the object's bytes in hex.
inline std::string RecText(const TGrfFileRec& R)
{
    QByteArray data = "null";
    if (R.Data) {
        R.Data->Seek(0, IStream::STREAM_SEEK_SET);
        data = IdaStreamContent(R.Data).toHex();
    }
    return QStringLiteral("%1/%2/%3/%4 [%5 %6 %7 %8] %9 %10 %11 %12 %13 v%14 %15 %16 %17")
        .arg(R.Idt.Kind)
        .arg(R.Idt.Level)
        .arg(R.Idt.Specif)
        .arg(R.Idt.Number)
        .arg(uint32_t(R.Rect.P1.Y))
        .arg(uint32_t(R.Rect.P1.X))
        .arg(uint32_t(R.Rect.P2.Y))
        .arg(uint32_t(R.Rect.P2.X))
        .arg(R.History.CreationTime, 0, 'g', 17)
        .arg(R.History.CreationUser)
        .arg(R.History.UpdateTime, 0, 'g', 17)
        .arg(R.History.UpdateUser)
        .arg(R.ExpireTime, 0, 'g', 17)
        .arg(R.Version.ToWord())
        .arg(R.Store1)
        .arg(R.Store2)
        .arg(QString::fromLatin1(data))
        .toStdString();
}

class GrfFixture : public testing::Test
{
public:
    void SetUp() override
    {
        RegisterTestClasses();
        TGrfFile::ClearWarnedVersionFiles();
        Store = std::make_unique<TStore>(Dir.path(), true);
        ASSERT_TRUE(Store->Session);
        Asc = std::make_shared<TAscDouble>();
        SysAdmin = std::make_shared<TSysAdminDouble>();
        Archive = std::make_shared<TArchiveDouble>();
        Map = TMapInterface::Create();
        Map->SetIda(Store->Ida);
        Map->SetAsc(Asc);
        Map->SetSysAdmin(SysAdmin);
        Map->SetArchive(Archive);
        Presenter = std::make_unique<TMessagePresenterScope>(
            [this](TAniDialogType Kind, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
                Shown.append({Kind, Msg});
                return Kind == dtQST ? Answer : true;
            });
    }

    void TearDown() override
    {
        Presenter.reset();
        Map.reset();
        Store->Session->DatabaseDelete(Db);
        Store.reset();
    }

    IGrfFilePtr OpenFile(const QString& Table = Tbl)
    {
        TIdaError error;
        IGrfFilePtr file = TGrfFile::Open(Db, Table, QString(), true, error);
        EXPECT_TRUE(file) << IdaErrorToStr(error).toStdString();
        return file;
    }

    // A point of kind 1 around (Y, X) with the half-side Size, in metres.
    static std::shared_ptr<TTestPoint> Point(uint16_t Level, int32_t Specif, int32_t Number, double Y = 1000,
                                             double X = 2000, double Size = 1)
    {
        auto p = NewMapObject<TTestPoint>();
        p->SetIdt(TGrfIdt::Make(1, Level, Specif, Number));
        p->Position = TMapCoordF(Y, X);
        p->Size = Size;
        return p;
    }

    // Writes a raw row, bypassing the file's own writes.
    static void PutRow(const IGrfFilePtr& File, const TGrfFileRec& Rec)
    {
        const IidaTablePtr table = std::dynamic_pointer_cast<IidaTable>(File->GetDataSource());
        ASSERT_TRUE(table);
        std::vector<char> row(size_t(table->GetRecordSize()), 0);
        TGrfFile::RecToRow(*table, Rec, row.data());
        EXPECT_TRUE(table->RecordAdd(row.data())) << table->GetLastErrorText().toStdString();
        table->RecordNull(row.data());
    }

    static TGrfFileRec Row(const TGrfIdt& Idt, uint32_t Y1, uint32_t X1, uint32_t Y2, uint32_t X2,
                           TVersion Version = TVersion::Make(1, 4))
    {
        TGrfFileRec r;
        r.Idt = Idt;
        r.Rect = TMapRectI{TMapCoordI(Y1, X1), TMapCoordI(Y2, X2)};
        r.Version = Version;
        r.Data = NewMemoryIStream(QByteArray(1, char(254)));
        return r;
    }

    // The stored statistics stream of the file's table.
    static QByteArray StoredSystemInfo(const IGrfFilePtr& File)
    {
        const IidaTablePtr table = std::dynamic_pointer_cast<IidaTable>(File->GetDataSource());
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!table || !table->TableStreamRead(GrfSystemInfoStreamName, buffer))
            return QByteArray();
        return bytes;
    }

    karbo::test::TempDir Dir;
    std::unique_ptr<TStore> Store;
    std::shared_ptr<TAscDouble> Asc;
    std::shared_ptr<TSysAdminDouble> SysAdmin;
    std::shared_ptr<TArchiveDouble> Archive;
    std::unique_ptr<TMessagePresenterScope> Presenter;
    QList<TShownMessage> Shown;
    bool Answer = true;

    // The texts of the messages shown, in order.
    QStringList ShownTexts() const
    {
        QStringList out;
        for (const TShownMessage& m : Shown)
            out << m.Msg;
        return out;
    }
};

// Graphic files numbered by the real identifier lock table, without the
// application server.
class IdtLockFixture : public GrfFixture
{
public:
    static inline const TGrfIdt LockIdt = TGrfIdt::Make(IdtLockKind, 0, 0, 0);

    void SetUp() override
    {
        GrfFixture::SetUp();
        RegisterMapObjectClass<TObjIdtLock>(IdtLockKind);
        Asc->Synchronised = false;
    }
    void TearDown() override
    {
        // The other tests of this binary count on the fixture's double.
        RegisterMapObjectClass<TIdtLockDouble>(IdtLockKind);
        GrfFixture::TearDown();
    }

    // The lock's entries in their stored order.
    static TGrfIdts Used(const IGrfFilePtr& File)
    {
        auto Lock = NewMapObject<TObjIdtLock>();
        QString Log;
        EXPECT_TRUE(File->ObjectRead(LockIdt, Lock, Log)) << Log.toStdString();
        return Lock->UsedGrfIdts();
    }
    static int32_t Next(const IGrfFilePtr& File, const TGrfIdt& Key)
    {
        QString Log;
        const int32_t Number = File->UniqueIdtNumber(Key, Log);
        EXPECT_TRUE(Log.isEmpty()) << Log.toStdString();
        return Number;
    }
};

} // namespace grftest
