#pragma once
// The analysis tables in the running accident program: the program's entry on
// a fresh data folder of the embedded server (AccidentProgram.h), with the
// application's graphic file active, and inside it the reduced network and
// its accidents generated into the real accident tables of the active
// database. The expected figures come from SQL over the accident and vehicle
// tables, never from the code under test; writes "by another program" go
// through a connection of their own to the store file.
#include "accidents/browsers/AnalNetTable.h"
#include "accidents/data/NehodaPol.h"
#include "accidents/data/NehodaPolDefs.h"
#include "accidents/data/RedNetDefs.h"
#include "accidents/support/AccidentProgram.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/browsers/gui/BrowserDlg.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SqlFunctions.h"
#include "platform/engine/SqlLiterals.h"
#include "support/ProgressLines.h"

#include <QApplication>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <random>

namespace analprogram {

inline QString u(const char* s) { return QString::fromUtf8(s); }

// The figures that the test computes itself: analysis column and the SQL
// expression over one accident that counts it.
struct TFigure
{
    const char* Column;
    const char* Expression;
};
inline const TFigure Figures[] = {
    {"U-PocetDarad", "1"},
    {"U-SZ", "Usmrceno"},
    {"U-TZ", "TezceZraneno"},
    {"U-LZ", "LehceZraneno"},
    {"U-CelkovaSkoda", "CelkovaSkoda"},
    {"U-Krizovatka", "CASE WHEN SmerovePomery BETWEEN 4 AND 7 THEN 1 ELSE 0 END"},
    {"U-VozidloChodec", "CASE WHEN DruhNehody = 4 THEN 1 ELSE 0 END"},
    {"U-Mokro", "CASE WHEN StavPovrchu BETWEEN 3 AND 9 THEN 1 ELSE 0 END"},
    {"U-Rizeni", "CASE WHEN RizeniProvozu IN (1, 2) THEN 1 ELSE 0 END"},
    {"U-SSZVypnuto", "CASE WHEN MistniUprava IN (1, 2) THEN 1 ELSE 0 END"},
    {"U-TramMHD", "CASE WHEN DruhVozidla = 10 THEN 1 ELSE 0 END"},
    {"U-BusMHD", "CASE WHEN DruhVozidla = 8 AND Charakteristika = 5 THEN 1 ELSE 0 END"},
    {"U-ZasMHD", "CASE WHEN SpecifickaMista IN (6, 7) THEN 1 ELSE 0 END"},
    {"U-ZavinenoChodcem", "CASE WHEN Zavineni = 3 THEN 1 ELSE 0 END"},
    {"U-Rychlost", "CASE WHEN HlavniPriciny BETWEEN 201 AND 209 THEN 1 ELSE 0 END"},
    {"U-Prednost", "CASE WHEN HlavniPriciny BETWEEN 401 AND 414 THEN 1 ELSE 0 END"},
    {"U-Predjizdeni", "CASE WHEN HlavniPriciny BETWEEN 300 AND 399 OR HlavniPriciny IN (411, 413) THEN 1 ELSE 0 END"},
    {"U-ZpusobJizdy", "CASE WHEN HlavniPriciny BETWEEN 501 AND 516 THEN 1 ELSE 0 END"},
    {"U-DopravniZnaceni", "CASE WHEN HlavniPriciny BETWEEN 402 AND 403 THEN 1 ELSE 0 END"},
    {"U-OdboceniVlevo", "CASE WHEN HlavniPriciny = 405 THEN 1 ELSE 0 END"},
    {"U-TramvajVlevo", "CASE WHEN HlavniPriciny = 405 AND DruhNehody = 8 THEN 1 ELSE 0 END"},
    {"U-NedodrzeniVzdalenosti", "CASE WHEN HlavniPriciny = 503 THEN 1 ELSE 0 END"},
    {"U-NevRiz", "CASE WHEN HlavniPriciny = 508 THEN 1 ELSE 0 END"},
    {"U-Stuj", "CASE WHEN HlavniPriciny = 401 THEN 1 ELSE 0 END"},
    {"Nemotor", "CASE WHEN Zavineni = 2 THEN 1 ELSE 0 END"},
};

// A presenter whose display interrupts the run at its N-th step, as the
// user's button does.
class TInterruptAt : public karbo::test::TProgressLines
{
public:
    explicit TInterruptAt(int Step) : FStep(Step) {}
    class TDialog : public karbo::test::TProgressLines::TDialog
    {
    public:
        TDialog(QStringList& Lines, int Step) : karbo::test::TProgressLines::TDialog(Lines), FLeft(Step) {}
        void ProgressIncrement(int) override
        {
            if (--FLeft == 0)
                ProgressInterrupt();
        }

    private:
        int FLeft;
    };
    std::unique_ptr<IProgressDialog> CreateDialog() override { return std::make_unique<TDialog>(Lines, FStep); }

private:
    int FStep;
};

// Runs Body on the modal browser form once one other than Before is up
// (polling for up to 10 s; the progress display of a refill is no browser),
// then closes it.
inline void WhenUp(const std::function<void(QWidget*)>& Body, QPointer<QWidget> Before = nullptr, int Tries = 1000)
{
    QTimer::singleShot(Tries == 1000 ? 0 : 10, [Body, Before, Tries] {
        QWidget* w = QApplication::activeModalWidget();
        if (!dynamic_cast<TBrowserDlg*>(w) || !w->isVisible() || w == Before.data()) {
            if (Tries > 0)
                WhenUp(Body, Before, Tries - 1);
            else
                ADD_FAILURE() << "no modal widget came up";
            return;
        }
        QPointer<QWidget> held(w);
        Body(w);
        if (held && held->isVisible())
            held->close();
    });
}

// A write of one source of an analysis table by another program: the
// table's suffix and the statement (%1: the table).
struct TSourceCase
{
    const char* Name;
    const QString* Suffix;
    const char* Change;
};
inline void PrintTo(const TSourceCase& c, std::ostream* os) { *os << c.Name; }

// Missing base or accident tables: the name of the missing table.
struct TMissingCase
{
    const char* Name;
    bool WithSections;
    const QString* Missing;
};
inline void PrintTo(const TMissingCase& c, std::ostream* os) { *os << c.Name; }
inline const TMissingCase MissingCases[] = {{"Sections", false, &cUsekSuffix}, {"Accidents", true, &cNehPolSuffix}};

// A generated network: nodes numbered 101.., sections between neighbours.
struct TNetSize
{
    int Nodes = 12;
    int Accidents = 300;
    // Node numbers that accidents outside the network refer to without a
    // node record.
    QList<int32_t> MissingNodes;
};

class AnalProgramTest : public karbo::test::AccidentProgram
{
protected:
    // ---- inside the running program

    // The messages shown since Mark (the program's own questions at start and
    // end come before and after).
    qsizetype Mark() const { return Messages.size(); }
    QStringList Since(qsizetype From) const { return Messages.mid(From); }

    static TAnalPlace Place() { return TAnalPlace::Active(); }
    static QString Table(const QString& Suffix) { return Place().GrfTable + Suffix; }

    // An accident table of the active file, created when missing.
    static IDaradDbFilePtr OpenDarad(const QString& Suffix)
    {
        const TAnalPlace p = Place();
        TIdaError error;
        IDbFilePtr file;
        if (Suffix == cUsekSuffix)
            file = TDaradDbFile::Open(p.Database, p.GrfTable, p.GrfTable + Suffix, p.Password,
                                      tUsekDef::UsekFieldDef(), tUsekDef::UsekIndexDef(), tUsekDef::UsekWizardDef(),
                                      cUsekVersion, cUsekRecordSize, true, error);
        else if (Suffix == cUzelSuffix)
            file = TDaradDbFile::Open(p.Database, p.GrfTable, p.GrfTable + Suffix, p.Password,
                                      tUzelDef::UzelFieldDef(), tUzelDef::UzelIndexDef(), tUzelDef::UzelWizardDef(),
                                      cUzelVersion, cUzelRecordSize, true, error);
        else
            file = TDaradDbFile::Open(p.Database, p.GrfTable, p.GrfTable + Suffix, p.Password,
                                      tNehodaPolDef::Fields(), tNehodaPolDef::Indices(), tNehodaPolDef::Wizards(),
                                      cNehodaPolVersion, cNehodaPolRecordSize, true, error);
        EXPECT_TRUE(file) << IdaErrorToStr(error).toStdString();
        return std::dynamic_pointer_cast<IDaradDbFile>(file);
    }
    static INehodaPolPtr OpenVehicles()
    {
        const TAnalPlace p = Place();
        const IidaManagerPtr ida = Map->GetIda();
        TIdaError error;
        INehodaPolPtr v =
            TNehodaPol::Open(ida->GetSession(ida->GetDefaultSession()), p.Database, p.GrfTable, spVozidla, true, error);
        EXPECT_TRUE(v) << IdaErrorToStr(error).toStdString();
        return v;
    }

    // What makes the analysis table of a test for a place.
    using TMakeTable = std::function<std::unique_ptr<TAnalTable>(const TAnalPlace&)>;

    // Prepares the table twice: the first fills it, the second finds it at
    // least as new as its sources and opens it untouched. The rows of the
    // second opening; -1 when a step went wrong.
    static int RowsOfASecondOpening(const TMakeTable& Make)
    {
        QString error;
        const auto first = Make(Place());
        IDbFilePtr anal = first->Prepare(false, error);
        EXPECT_TRUE(anal) << error.toStdString();
        if (!anal)
            return -1;
        EXPECT_TRUE(first->Refilled());
        anal->Close();
        const TDateTime filled = TableTime(first->Name());
        EXPECT_GT(filled, 0);
        const auto second = Make(Place());
        anal = second->Prepare(false, error);
        EXPECT_TRUE(anal) << error.toStdString();
        if (!anal)
            return -1;
        EXPECT_FALSE(second->Refilled());
        EXPECT_TRUE(second->UpToDate());
        // No write reached the table.
        EXPECT_EQ(TableTime(first->Name()), filled);
        const int rows = anal->RecordCount();
        anal->Close();
        return rows;
    }
    // Fills the table, lets another program write a source as Change says
    // and expects the next opening to refill it, after which it is up to
    // date again.
    static void ExpectARefillAfter(const TSourceCase& Change, const TMakeTable& Make)
    {
        QString error;
        {
            IDbFilePtr anal = Make(Place())->Prepare(false, error);
            ASSERT_TRUE(anal) << error.toStdString();
            anal->Close();
        }
        ASSERT_TRUE(OtherWriter(QString::fromLatin1(Change.Change).arg(SqlQuotedIdent(Table(*Change.Suffix)))));
        const auto table = Make(Place());
        EXPECT_FALSE(table->UpToDate());
        IDbFilePtr anal = table->Prepare(false, error);
        ASSERT_TRUE(anal) << error.toStdString();
        EXPECT_TRUE(table->Refilled());
        anal->Close();
        EXPECT_TRUE(Make(Place())->UpToDate());
    }
    // The error of preparing the analysis table that Make gives for the
    // graphic file "Jiny" of the active database, which has no accident
    // tables and its sections only WithSections.
    static QString MissingTableError(bool WithSections, const TMakeTable& Make)
    {
        TAnalPlace other = Place();
        other.GrfTable = QStringLiteral("Jiny");
        if (WithSections) {
            TIdaError e;
            IDbFilePtr s = TDaradDbFile::Open(other.Database, other.GrfTable, other.GrfTable + cUsekSuffix,
                                              other.Password, tUsekDef::UsekFieldDef(), tUsekDef::UsekIndexDef(),
                                              tUsekDef::UsekWizardDef(), cUsekVersion, cUsekRecordSize, true, e);
            EXPECT_TRUE(s) << IdaErrorToStr(e).toStdString();
            if (s)
                s->Close();
        }
        QString error;
        EXPECT_FALSE(Make(other)->Prepare(false, error));
        return error;
    }
    // A detail table of the accidents of the active file, created when missing.
    static INehodaPolPtr OpenDetail(tSouboryPol Kind)
    {
        const TAnalPlace p = Place();
        const IidaManagerPtr ida = Map->GetIda();
        TIdaError error;
        INehodaPolPtr t =
            TNehodaPol::Open(ida->GetSession(ida->GetDefaultSession()), p.Database, p.GrfTable, Kind, true, error);
        EXPECT_TRUE(t) << IdaErrorToStr(error).toStdString();
        return t;
    }
    template <class TRec>
    static void WriteRec(IDbFile& File, const TRec& Rec)
    {
        const IidaDataSourcePtr s = File.GetDataSource();
        TidaRecordBuffer row(s);
        ASSERT_TRUE(WriteRow(s->GetFieldList(), Rec, row.Data()));
        ASSERT_TRUE(File.Write(row.Data())) << File.GetLastErrorStr().toStdString();
    }

    // Writes Count accidents keyed Red1, Red2, numbered on from Number and
    // coded Prefix with the number, each with Bicycles bicycles and a car;
    // their figures vary with their numbers. Their codes.
    static QStringList WriteKeyedAccidents(IDbFile& Accidents, INehodaPol& Vehicles, int32_t Red1, int32_t Red2,
                                           int Count, int Bicycles, const char* Prefix, int& Number)
    {
        QStringList codes;
        for (int k = 0; k < Count; ++k) {
            TNehodaPolRec n;
            n.Idt = TGrfIdt::Make(1, 10, 0, ++Number);
            n.Id = QString::fromLatin1(Prefix) + QString::number(Number);
            n.Red1 = Red1;
            n.Red2 = Red2;
            n.Usmrceno = int16_t(Number % 2);
            n.Zavineni = int16_t(Number % 3 == 0 ? 2 : 1);
            n.HlavniPriciny = int16_t(Number % 2 ? 401 : 503);
            n.CelkovaSkoda = 1000 * Number;
            WriteRec(Accidents, n);
            codes << n.Id;
            for (int b = 1; b <= Bicycles + 1; ++b) {
                TVozidloNeh v;
                v.Id = n.Id;
                v.ID_Vozidla = uint8_t(b);
                // One vehicle more than bicycles: a car.
                v.DataVozidlo.DruhVozidla = int16_t(b <= Bicycles ? 13 : 1);
                EXPECT_TRUE(Vehicles.WriteRec(v));
            }
        }
        return codes;
    }

    static TUzelRec Node(int i, int32_t Red)
    {
        TUzelRec n;
        n.Idt = TGrfIdt::Make(1, 1, 0, i);
        n.Red = Red;
        n.NameCr1 = u("Křižovatka %1").arg(Red);
        n.Intenzit[iOsobni] = 100 * i;
        n.Intenzit[iVoz] = 120 * i;
        n.Comment = u("uzel č. %1").arg(Red);
        return n;
    }
    static TUsekRec Section(int i, int32_t Red1, int32_t Red2, int32_t Length, int32_t Cars)
    {
        TUsekRec s;
        s.Idt = TGrfIdt::Make(2, 2, 0, i);
        s.Red1 = Red1;
        s.Red2 = Red2;
        s.Length = Length;
        s.Ulice = u("Ulice %1").arg(i);
        s.Tam[iOsobni] = Cars;
        s.Zpet[iOsobni] = Cars / 2;
        s.Tam[iVoz] = Cars;
        s.Zpet[iVoz] = Cars / 2;
        return s;
    }

    // Writes nodes, sections between neighbours, accidents with random keys
    // and contents, and 0 to 3 vehicles per accident (bicycles among them).
    void Generate(const TNetSize& Size, uint32_t Seed = 7)
    {
        std::mt19937 random(Seed);
        const auto pick = [&](int n) { return int(random() % uint32_t(n)); };
        const IDaradDbFilePtr nodes = OpenDarad(cUzelSuffix);
        const IDaradDbFilePtr sections = OpenDarad(cUsekSuffix);
        const IDaradDbFilePtr accidents = OpenDarad(cNehPolSuffix);
        const INehodaPolPtr vehicles = OpenVehicles();
        ASSERT_TRUE(nodes && sections && accidents && vehicles);
        const IidaDatabasePtr db = accidents->GetDataSource()->GetDatabase();
        ASSERT_TRUE(db->TransactionStart(false));
        for (int i = 1; i <= Size.Nodes; ++i)
            WriteRec(*nodes, Node(i, 100 + i));
        for (int i = 1; i < Size.Nodes; ++i)
            WriteRec(*sections, Section(i, 100 + i, 101 + i, 150 * i, 400 * i));
        static const int16_t causes[] = {0, 201, 205, 209, 300, 350, 401, 402, 403, 405, 411, 413, 414, 501, 503, 508, 516};
        static const int16_t kinds[] = {1, 8, 10, 13};
        for (int i = 1; i <= Size.Accidents; ++i) {
            TNehodaPolRec n;
            n.Idt = TGrfIdt::Make(1, 10, 0, i);
            n.Id = u("N%1").arg(i, 6, 10, QLatin1Char('0'));
            const int node = 101 + pick(Size.Nodes);
            switch (pick(10)) {
            case 0: case 1: case 2: case 3: case 4: {
                const int a = 101 + pick(Size.Nodes - 1);
                n.Red1 = a;
                n.Red2 = a + 1;
                if (pick(2))
                    std::swap(n.Red1, n.Red2);
                break;
            }
            case 5: case 6:
                n.Red2 = node;
                break;
            case 7: case 8:
                n.Red1 = !Size.MissingNodes.isEmpty() && pick(4) == 0 ? Size.MissingNodes.value(pick(int(Size.MissingNodes.size())))
                                                                      : node;
                break;
            default:
                break;
            }
            n.DruhNehody = int16_t(pick(10));
            n.Zavineni = int16_t(pick(5));
            n.HlavniPriciny = causes[pick(int(std::size(causes)))];
            n.Usmrceno = int16_t(pick(2));
            n.TezceZraneno = int16_t(pick(3));
            n.LehceZraneno = int16_t(pick(4));
            n.CelkovaSkoda = pick(100000);
            n.StavPovrchu = int16_t(pick(11));
            n.RizeniProvozu = int16_t(pick(4));
            n.MistniUprava = int16_t(pick(4));
            n.SpecifickaMista = int16_t(pick(9));
            n.SmerovePomery = int16_t(pick(10));
            n.Vozidlo.DruhVozidla = kinds[pick(4)];
            n.Vozidlo.Charakteristika = int16_t(pick(2) ? 5 : 1);
            WriteRec(*accidents, n);
            const int count = pick(4);
            for (int k = 1; k <= count; ++k) {
                TVozidloNeh v;
                v.Id = n.Id;
                v.ID_Vozidla = uint8_t(k);
                v.DataVozidlo.DruhVozidla = kinds[pick(4)];
                ASSERT_TRUE(vehicles->WriteRec(v));
            }
        }
        ASSERT_TRUE(db->TransactionCommit());
    }

    // The rows of a SELECT through the program's database manager.
    static QList<QVariantList> Rows(const QString& Sql)
    {
        const TAnalPlace p = Place();
        const IidaManagerPtr ida = Map->GetIda();
        QList<QVariantList> rows;
        const IidaQueryPtr q = ida->ExecQuery(ida->GetDefaultSession(), p.Database, p.Password, Sql, 60000);
        EXPECT_TRUE(q) << Sql.toStdString() << ": " << ida->GetLastErrorText().toStdString();
        if (!q)
            return rows;
        TidaRecordBuffer rec(q);
        for (bool more = q->First(); more; more = q->Next()) {
            q->RecordNull(rec.Data());
            if (!q->RecordRead(rec.Data(), false))
                break;
            QVariantList row;
            for (int i = 0; i < q->GetFieldCount(); ++i)
                row << q->GetValue(rec.Data(), i);
            rows << row;
        }
        return rows;
    }

    // The figures of every row of the analysis table, by its key text.
    static QMap<QString, QList<qint64>> AnalFigures(TAnalNet Net)
    {
        QStringList columns;
        for (const TFigure& f : Figures)
            columns << SqlQuotedIdent(QString::fromLatin1(f.Column));
        columns << QStringLiteral("Cyklo");
        const QString key = Net == TAnalNet::Usek ? QStringLiteral("Red1, Red2") : QStringLiteral("Red, 0");
        QMap<QString, QList<qint64>> out;
        for (const QVariantList& r : Rows(QStringLiteral("SELECT %1, %2 FROM %3")
                                              .arg(key, columns.join(u", "),
                                                   SqlQuotedIdent(AnalTableName(Net, Place().GrfTable))))) {
            QList<qint64> values;
            for (qsizetype i = 2; i < r.size(); ++i)
                values << r[i].toLongLong();
            out.insert(r[0].toString() + u'.' + r[1].toString(), values);
        }
        return out;
    }

    // The same figures computed here over the accidents that Where selects.
    static QList<qint64> ExpectedFigures(const QString& Where)
    {
        QStringList sums;
        for (const TFigure& f : Figures)
            sums << QStringLiteral("COALESCE(SUM(%1), 0)").arg(QString::fromLatin1(f.Expression));
        const QString accidents = SqlQuotedIdent(Table(cNehPolSuffix));
        const QList<QVariantList> r =
            Rows(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(sums.join(u", "), accidents, Where));
        const QList<QVariantList> c = Rows(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DruhVozidla = 13 AND Id IN "
                                                          "(SELECT Id FROM %2 WHERE %3)")
                                               .arg(SqlQuotedIdent(Table(cNehVozSuffix)), accidents, Where));
        QList<qint64> values;
        if (r.size() == 1 && c.size() == 1) {
            for (const QVariant& v : r[0])
                values << v.toLongLong();
            values << c[0][0].toLongLong();
        }
        return values;
    }

    // The accidents a row covers, as the test selects them.
    static QString RowCondition(TAnalNet Net, const QString& Key)
    {
        const int32_t a = Key.section(u'.', 0, 0).toInt();
        const int32_t b = Key.section(u'.', 1, 1).toInt();
        switch (Net) {
        case TAnalNet::Usek:
            return QStringLiteral("(Red1 = %1 AND Red2 = %2) OR (Red1 = %2 AND Red2 = %1)").arg(a).arg(b);
        case TAnalNet::Uzel:
            return QStringLiteral("Red1 = 0 AND Red2 = %1").arg(a);
        case TAnalNet::UzelOut:
            return QStringLiteral("Red1 = %1 AND Red2 = 0").arg(a);
        }
        return QString();
    }

    // The time the server gives a table of the active database.
    static TDateTime TableTime(const QString& Name)
    {
        return Map->GetAsc()->GetTableTime(Place().Database, Name);
    }

    // The store file of the active database.
    static QString StoreFile()
    {
        const IidaManagerPtr ida = Map->GetIda();
        QStringList info;
        ida->GetSession(ida->GetDefaultSession())->DatabaseInfo(Place().Database, info);
        for (const QString& line : info)
            if (line.startsWith(QLatin1String("PATH=")))
                return line.mid(5) + u'/' + EngineStoreFileName;
        return QString();
    }
    // The declarations of Table's indexes in the store file, by name: what
    // the file holds, read past the engine.
    static QStringList IndexDefinitions(const QString& Table)
    {
        QStringList out;
        sqlite3* raw = nullptr;
        if (sqlite3_open_v2(StoreFile().toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(raw, "SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1 ORDER BY name",
                               -1, &s, nullptr);
            const QByteArray name = Table.toUtf8();
            sqlite3_bind_text(s, 1, name.constData(), -1, SQLITE_STATIC);
            while (sqlite3_step(s) == SQLITE_ROW)
                out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
            sqlite3_finalize(s);
        }
        sqlite3_close(raw);
        return out;
    }
    // Runs statements on the store file through a connection of its own,
    // as another program on the same store does (with the collations of the
    // text keys that every program of ours registers).
    static bool OtherWriter(const QString& Sql)
    {
        sqlite3* raw = nullptr;
        if (sqlite3_open_v2(StoreFile().toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close(raw);
            ADD_FAILURE() << "no store file";
            return false;
        }
        sqlite3_busy_timeout(raw, 10000);
        RegisterStoreCollations(raw);
        RegisterDialectFunctions(raw);
        char* error = nullptr;
        const int rc = sqlite3_exec(raw, Sql.toUtf8().constData(), nullptr, nullptr, &error);
        if (error) {
            ADD_FAILURE() << error;
            sqlite3_free(error);
        }
        sqlite3_close(raw);
        return rc == SQLITE_OK;
    }
};

} // namespace analprogram
