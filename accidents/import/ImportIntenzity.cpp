/*
 * Turns a file of section counts into updated section and node rows. PerformProcessing_Internal
 * opens both tables, reads the file into memory and then, in one transaction, empties the old
 * counts, hands each line to ImportLine and calls SumNodes once per direction. ImportLine finds
 * the section by its two node numbers and lets ImportDelimited or ImportFixed fill the record.
 * FDelimited, FServerTime and FUser must be set before the first line, and the nodes emptied
 * before the sums, which add to what a node holds. An ERunFailed ends the whole run, while another
 * Exception raised within a line costs only that line.
 */
#include "accidents/import/ImportIntenzity.h"

#include "accidents/data/RedNetDefs.h"
#include "accidents/data/RedNetRecords.h"
#include "accidents/import/ImportInputFile.h"
#include "accidents/import/ImportIntenzityDlg.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Format.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Rounding.h"
#include "kernel/base/StringRoutines.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaBulkFill.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "accidents/import/ImportStoreFailure.h"
#include "platform/engine/SqlLiterals.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <climits>

const QString TImportIntenzity::ClassName = QStringLiteral("TImportIntenzity");
const QString TImportIntenzity::ProgressCaption = QStringLiteral("Import dopravních intenzit");
const QString TImportIntenzity::MsgOpenFile = QStringLiteral("Chyba při otevření souboru ");
const QString TImportIntenzity::MsgClearSections = QStringLiteral("Chyba při vykonávání vyprazdňovacího dotazu uzlů");
const QString TImportIntenzity::MsgClearNodes =
    QStringLiteral("Chyba při vykonávání vyprazdňovacího dotazu křižovatek");
const QString TImportIntenzity::MsgConversion = QStringLiteral("Chyba při konverzi úseku ");
// The number put in is that of the line in the file, counted from 1 with blank lines included.
const QString TImportIntenzity::MsgShortLine = QStringLiteral("Řádek %d neobsahuje čísla obou uzlů úseku");
const QString TImportIntenzity::MsgStoreFailed =
    QStringLiteral("<B>Zápis do databáze se nezdařil, import intenzit byl vrácen!</B><BR>Tabulka: <I>%s</I><BR>"
                   "Popis chyby: <I>%s</I>");
const QString TImportIntenzity::RepNotFound = QStringLiteral("Nenalezené úseky: ");
const QString TImportIntenzity::RepWritten = QStringLiteral("Zapsané úseky: ");
const QString TImportIntenzity::NodePass = QStringLiteral("Zpracování intenzit uzlů, směr: ");

namespace {

const QString progressQuestion = QStringLiteral("Chcete skutečně přerušit průběh?");
// Shared by both clearing statements and by the summing statement of each node pass.
constexpr int cClearTimeout = 60000;
// The levels of the nodes and the sections of the reduced network.
constexpr uint16_t cLevelNodes = 1;
constexpr uint16_t cLevelSections = 2;

// Raised out of a run that must not last (its store failed, or it wrote
// nothing of what it was given), so that its transaction rolls back.
class ERunFailed : public Exception
{
public:
    using Exception::Exception;
};

// The fields of a delimited line that the import reads: the twelfth is its
// last own, the columns of all vehicles may lie beyond.
constexpr int cLastDelimitedField = 12;

// The first Count fields of a line cut at ";", the rest left uncut: a line
// of millions of separators gives no more than the import reads.
QList<QByteArray> leadingFields(const QByteArray& Line, int Count)
{
    // The loop ends at Count fields or at the last piece without a separator. An empty piece still
    // counts as a field, so "12;34;" gives three, the last one empty, and the later fields keep
    // their positions.
    QList<QByteArray> fields;
    qsizetype from = 0;
    while (fields.size() < Count) {
        const qsizetype end = Line.indexOf(';', from);
        if (end < 0) {
            fields << Line.sliced(from);
            break;
        }
        fields << Line.sliced(from, end - from);
        from = end + 1;
    }
    return fields;
}

// A whole number of a field; 0 when it is none.
int32_t number(const QByteArray& Field)
{
    // Trimming lets a padded fixed-width field such as "    12" read as 12. Text that is no number
    // gives 0 without raising, so an unreadable count is stored as 0 and does not make its line
    // fail.
    return StrToIntDefDec(QString::fromLatin1(Field).trimmed(), 0);
}

QString text(const QByteArray& Field, bool Cp852)
{
    // Bytes in code page 852 are first brought to 1250, so that both file forms go through the
    // same decoding. The trim takes off the padding of the fixed-width columns.
    return AnsiToWideStr(Cp852 ? ConvertCodePage(Field, cpPcLatin2, cpWin1250) : Field).trimmed();
}

int32_t perMille(int32_t Of, int32_t Value)
{
    // The product is formed in double because it can pass 32 bits: 50000 times 100000 is already
    // 5000000000. With Of 200 and Value 100 the result is 20.
    return int32_t(RoundDecimalsHalfEven(double(Of) * Value / 1000, 0));
}

// Fills the two values that the fixed-width form does not carry, from those already read. It must
// therefore run last: with iPomala 200, iTnv 20 and iBus 10, iLnv becomes 170.
void derive(TIntenzitaRec& R)
{
    R.Values[iLnv] = R.Values[iPomala] - R.Values[iTnv] - R.Values[iBus];
    R.Values[iVoz] = R.Values[iOsobni] + R.Values[iPomala] + R.Values[iTramMhd] + R.Values[iBusMhd];
}

IidaDatabasePtr databaseOf(const IDaradDbFilePtr& File)
{
    // Gives null both for a missing file and for a data source that is no IidaTable. The callers
    // allow for null when they compose the text of an error.
    const IidaTablePtr table = File ? std::dynamic_pointer_cast<IidaTable>(File->GetDataSource()) : nullptr;
    return table ? table->GetDatabase() : nullptr;
}

// Never returns. The exception has to reach the handler in PerformProcessing_Internal, passing the
// transaction on its way, so code in between must not swallow it.
[[noreturn]] void failStore(const QString& Table, const QString& Error)
{
    throw ERunFailed(Format(TImportIntenzity::MsgStoreFailed, {Table, Error}));
}

} // namespace

TImportIntenzity::TImportIntenzity(TLayerType aLayerType) : TImportController(aLayerType) {}

QString TImportIntenzity::ClearSectionsSql(const QString& Table, bool Ulice, bool Zacatek, bool Konec, TDateTime Time,
                                           uint32_t User)
{
    // There is no WHERE, so every section row is emptied, not just those the file names. Each
    // optional text brings its own trailing comma, and the list of counts always follows it, so
    // any choice of the three flags gives a valid statement.
    QString sql = QStringLiteral("UPDATE ") + SqlQuotedIdent(Table) + QStringLiteral(" SET");
    if (Ulice)
        sql += QStringLiteral(" Ulice='', ");
    if (Zacatek)
        sql += QStringLiteral(" Zacatek='', ");
    if (Konec)
        sql += QStringLiteral(" Konec='', ");
    sql += QStringLiteral(" Osobni1=0, Pomala1=0, Tnv1=0, Bus1=0, Lnv1=0, TramMhd1=0, BusMhd1=0, Celkem1=0, "
                          "Osobni2=0, Pomala2=0, Tnv2=0, Bus2=0, Lnv2=0, TramMhd2=0, BusMhd2=0, Celkem2=0, ");
    return sql + QStringLiteral("UpdateTime=") + DateTimeToSqlStr(Time) + QStringLiteral(", UpdateUser=") +
           QString::number(User);
}

QString TImportIntenzity::ClearNodesSql(const QString& Table, TDateTime Time, uint32_t User)
{
    // Node columns have no direction suffix: one value per kind takes the traffic of both
    // directions.
    return QStringLiteral("UPDATE ") + SqlQuotedIdent(Table) +
           QStringLiteral(" SET Osobni=0, Pomala=0, Tnv=0, Bus=0, Lnv=0, TramMhd=0, BusMhd=0, Celkem=0, "
                          "UpdateTime=") +
           DateTimeToSqlStr(Time) + QStringLiteral(", UpdateUser=") + QString::number(User);
}

void TImportIntenzity::PerformProcessing_Internal()
{
    // The results of an earlier run are dropped first, so that an early return below reports
    // neither its counts nor its completion.
    FCounts = TIntenzityCounts();
    FFailures.Clear();
    FCompleted = false;
    const ILayerGRFPtr layer = GrfLayer();
    const IGrfAppInterfacePtr app = layer ? layer->GetApp() : nullptr;
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    const QString database = asc ? asc->GetDbProxy(ltGrf) : QString();
    const QString active = layer ? layer->ActiveTableName() : QString();
    FUsek = app ? std::dynamic_pointer_cast<IDaradDbFile>(app->PrimaryActiveDatabase(cLevelSections, false, false))
                : nullptr;
    if (!FUsek) {
        MessageOpenError(QStringLiteral("seznam úseků"), database, active + cUsekSuffix, TIdaError());
        return;
    }
    FUzel = app ? std::dynamic_pointer_cast<IDaradDbFile>(app->PrimaryActiveDatabase(cLevelNodes, false, false))
                : nullptr;
    if (!FUzel) {
        MessageOpenError(QStringLiteral("seznam uzlů"), database, active + cUzelSuffix, TIdaError());
        // The scope guard is not in place yet, so the section table already obtained is let go by
        // hand.
        FUsek.reset();
        return;
    }
    const auto release = qScopeGuard([this] {
        FUsek.reset();
        FUzel.reset();
    });

    // The whole file first: a file that cannot be read changes nothing. Its
    // lines are cut from it one at a time, so that a file of millions of
    // empty lines costs its own size, not an object per line.
    QByteArray all;
    {
        QFile file(FSourceFileName);
        if (!IsRegularInputFile(FSourceFileName) || !file.open(QIODevice::ReadOnly)) {
            MessageError(MsgOpenFile + FSourceFileName);
            return;
        }
        all = file.readAll();
        // readAll returns what it got even when the reading broke off, so only the error state
        // tells a whole file from a part of one.
        if (file.error() != QFileDevice::NoError) {
            MessageError(MsgOpenFile + FSourceFileName);
            return;
        }
    }
    // The end of the last line is no line of its own.
    const qsizetype lineCount = all.count('\n') + (all.isEmpty() || all.endsWith('\n') ? 0 : 1);
    // The extension alone chooses the form, not the content. A delimited file named otherwise is
    // cut by fixed widths.
    FDelimited = QFileInfo(FSourceFileName).suffix().compare(QStringLiteral("csv"), Qt::CaseInsensitive) == 0;
    // Taken once, so that all rows written and both clearing statements carry the same time.
    FServerTime = asc ? asc->ServerTime() : Now();
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    FUser = admin ? admin->ActiveUser() : 0;

    const IidaDatabasePtr db = databaseOf(FUsek);
    const int sections = std::max(FUsek->RecordCount(), 0);
    // One step for each line, and for each node pass as many as there are sections: 5000 lines and
    // 3000 sections make 11000. The sum is formed in qsizetype and then held to what an int can
    // carry.
    ProgressInit(pmProgress, int(std::min<qsizetype>(lineCount + 2 * qsizetype(sections), INT_MAX)), ProgressCaption,
                 progressQuestion);
    TProgressDoneGuard done;
    bool interrupted = false;
    try {
        // Declared before the two deferrals, so on an early exit they are destroyed first and the
        // transaction last.
        TWriteTransaction transaction(db);
        if (!transaction.Started())
            failStore(FUsek->GetTableName(), db ? db->GetLastErrorText() : QString());
        // Every row written stamps its table's change time: the two tables
        // are stamped once each at the end instead, sections first.
        TidaChangeTimeDeferral sectionStamps(FUsek->GetDataSource().get());
        TidaChangeTimeDeferral nodeStamps(FUzel->GetDataSource().get());
        // Without FEmpty the sections that the file does not name keep their stored counts, and
        // these still enter the node sums.
        if (FEmpty && !db->ExecQuery(QString(),
                                     ClearSectionsSql(FUsek->GetTableName(), FUlice, FZacatek, FKonec, FServerTime, FUser),
                                     cClearTimeout))
            MessageError(MsgClearSections);
        // Done whatever FEmpty says: the node passes add to the stored value, so a second import
        // of the same file would otherwise double every node.
        if (!db->ExecQuery(QString(), ClearNodesSql(FUzel->GetTableName(), FServerTime, FUser), cClearTimeout))
            MessageError(MsgClearNodes);

        qsizetype from = 0;
        // The count of lines, not the end of the data, bounds the loop: "a\nb" and "a\nb\n" both
        // give two rounds. In the first the last line has no newline and runs to the end of the
        // data.
        for (qsizetype i = 0; i < lineCount; ++i) {
            if (ProgressInterrupted()) {
                interrupted = true;
                break;
            }
            ProgressIncrement(1);
            qsizetype end = all.indexOf('\n', from);
            if (end < 0)
                end = all.size();
            QByteArray line = all.sliced(from, end - from);
            from = end + 1;
            // A line ended by CR LF would otherwise carry the CR into its last field.
            if (line.endsWith('\r'))
                line.chop(1);
            ImportLine(int(std::min<qsizetype>(i + 1, INT_MAX)), line);
        }
        // Sections found whose every line failed to be written are no
        // import.
        if (!interrupted && FFailures.NothingWritten(lrOK, FCounts.Written))
            throw ERunFailed(FFailures.Message(FSourceFileName));
        if (FCounts.NotFound > 0)
            ProgressInfo(RepNotFound + QString::number(FCounts.NotFound));
        if (FCounts.Written > 0)
            ProgressInfo(RepWritten + QString::number(FCounts.Written));
        if (!interrupted) {
            SumNodes(true);
            if (!ProgressInterrupted())
                SumNodes(false);
        }
        // Asked once more, because the user may stop during the second pass; this is the last
        // point before the stamps and the commit where a stop still counts.
        interrupted = interrupted || ProgressInterrupted();
        if (interrupted) {
            ProgressInfo(QStringLiteral("Přerušeno uživatelem"));
            ProgressInfo(QStringLiteral("Nic nebylo importováno."));
            return;
        }
        // Both stamps are written before the commit, so they last or vanish together with the rows
        // they speak of.
        if (!sectionStamps.Restore())
            failStore(FUsek->GetTableName(), db->GetLastErrorText());
        if (!nodeStamps.Restore())
            failStore(FUzel->GetTableName(), db->GetLastErrorText());
        if (!transaction.Commit())
            failStore(FUsek->GetTableName(), db->GetLastErrorText());
    } catch (const ERunFailed& e) {
        // Nothing of the run lasts, so Counts() must not report the sections written before the
        // failure. Exceptions of other types are not handled here and leave with FCompleted still
        // false.
        FCounts = TIntenzityCounts();
        MessageError(e.Message());
        ProgressError(e.Message());
        ProgressInfo(QStringLiteral("Nic nebylo importováno."));
        return;
    }
    FCompleted = true;
}

void TImportIntenzity::ImportLine(int Line, const QByteArray& Bytes)
{
    if (Bytes.trimmed().isEmpty())
        return;
    QList<QByteArray> fields;
    int32_t a = 0;
    int32_t b = 0;
    if (FDelimited) {
        // The total columns are numbered from 1, so the larger number is also the count of fields
        // needed: a total in column 20 asks for 20 fields, and none beyond column 12 keeps the 12.
        fields = leadingFields(Bytes, std::max({cLastDelimitedField, int(FVozTam), int(FVozZpet)}));
        if (fields.size() < 2) {
            // Counted, but not added to FFailures: no section was looked for, and those failures
            // are what NothingWritten judges the run by.
            ++FCounts.NotConverted;
            ProgressWarning(Format(MsgShortLine, {Line}));
            return;
        }
        a = number(fields[0]);
        b = number(fields[1]);
    } else {
        // The node numbers take the first two columns of six characters. A line too short for the
        // second gives an empty field, hence 0, and is passed over below.
        a = number(Bytes.left(6));
        b = number(Bytes.mid(6, 6));
    }
    // A line without both node numbers names no section.
    if (a == 0 || b == 0)
        return;
    try {
        // Each direction's section found and written in one step.
        TIdaError error;
        QString errorText;
        const auto rewrite = [&](int32_t From, int32_t To, bool Forward) {
            return FUsek->UsekRewrite(From, To, [&](TUsekRec& Rec) {
                if (FDelimited)
                    ImportDelimited(fields, Rec, Forward);
                else
                    ImportFixed(Bytes, Rec, Forward);
                Rec.History.UpdateTime = FServerTime;
                Rec.History.UpdateUser = FUser;
            }, error, errorText);
        };
        IDaradDbFile::TRewrite done = rewrite(a, b, true);
        if (done == IDaradDbFile::rwAbsent)
            done = rewrite(b, a, false);
        if (done == IDaradDbFile::rwAbsent) {
            ++FCounts.NotFound;
            ProgressInfo(QStringLiteral("Úsek ") + QString::number(b) + QLatin1Char('-') + QString::number(a) +
                         QStringLiteral(" nenalezen"));
            return;
        }
        if (done == IDaradDbFile::rwUnbuilt)
            throw Exception(QStringLiteral("záznam nelze sestavit"));
        if (done == IDaradDbFile::rwRefused) {
            // A failure of the store would strike the following lines too, so it ends the run; any
            // other refusal concerns this record alone.
            if (IsStoreFailure(error.DbResult))
                failStore(FUsek->GetTableName(), errorText);
            throw Exception(errorText);
        }
        ++FCounts.Written;
    } catch (const ERunFailed&) {
        // ERunFailed derives from Exception, so without this handler, placed first, the next one
        // would log it as a bad line and the run would go on.
        throw;
    } catch (const Exception& e) {
        ++FCounts.NotConverted;
        FFailures.Add(e.Message());
        ProgressInfo(MsgConversion + QString::number(a) + QLatin1Char('-') + QString::number(b));
    }
}

void TImportIntenzity::ImportDelimited(const QList<QByteArray>& Fields, TUsekRec& Rec, bool Forward)
{
    // A field missing from a short line leaves the stored value alone, whereas one that is present
    // but empty sets a count to 0.
    const auto has = [&](int I) { return I >= 0 && I < Fields.size(); };
    // Texts and length come only from the line that runs the section's own way; the line of the
    // opposite direction would write its own start and end over them.
    if (Forward) {
        if (FUlice && has(2))
            Rec.Ulice = text(Fields[2], false);
        if (FZacatek && has(3))
            Rec.Zacatek = text(Fields[3], false);
        if (FKonec && has(4))
            Rec.Konec = text(Fields[4], false);
        if (FDelka && has(5))
            Rec.Length = number(Fields[5]);
    }
    TIntenzitaRec& dir = Forward ? Rec.Tam : Rec.Zpet;
    const std::pair<int, TIntenzitaType> counts[] = {{6, iOsobni}, {7, iPomala}, {9, iBusMhd}, {11, iTramMhd}};
    for (const auto& [field, type] : counts)
        if (has(field))
            dir.Values[type] = number(Fields[field]);
    // The column is numbered from 1 and 0 means none: 13 reads Fields[12].
    if (FVozTam > 0 && has(FVozTam - 1))
        Rec.Tam.Values[iVoz] = number(Fields[FVozTam - 1]);
    if (FVozZpet > 0 && has(FVozZpet - 1))
        Rec.Zpet.Values[iVoz] = number(Fields[FVozZpet - 1]);
}

void TImportIntenzity::ImportFixed(QByteArray Line, TUsekRec& Rec, bool Forward)
{
    // Each call takes its field off the front of the method's own copy of the line, so the order
    // of the calls is the layout of the file and even an unwanted field has to be cut. Past the
    // end of a short line it yields empty fields, which read as 0.
    const auto cut = [&](int Width) {
        const QByteArray field = Line.left(Width);
        Line.remove(0, std::min<qsizetype>(Width, Line.size()));
        return field;
    };
    cut(6);
    cut(6);
    const QString ulice = text(cut(13), true);
    const QString zacatek = text(cut(13), true);
    const QString konec = text(cut(13), true);
    cut(6);
    const auto block = [&](TIntenzitaRec& R) {
        R.Values[iOsobni] = number(cut(6));
        R.Values[iPomala] = number(cut(6));
        // The file gives this value and the next as thousandths of iPomala, which must therefore
        // be read before them.
        R.Values[iTnv] = perMille(R.Values[iPomala], number(cut(6)));
        R.Values[iBus] = perMille(R.Values[iPomala], number(cut(6)));
        R.Values[iTramMhd] = number(cut(6));
        R.Values[iBusMhd] = number(cut(6));
        derive(R);
    };
    TIntenzitaRec first;
    TIntenzitaRec second;
    block(first);
    cut(6);
    block(second);
    // The first block belongs to the direction in which the line names the nodes, so a section
    // found the other way round takes the blocks swapped.
    Rec.Tam = Forward ? first : second;
    Rec.Zpet = Forward ? second : first;
    if (FUlice)
        Rec.Ulice = ulice;
    if (FZacatek)
        Rec.Zacatek = zacatek;
    if (FKonec)
        Rec.Konec = konec;
}

QString TImportIntenzity::SumNodesSql(const QString& NodeTable, const QString& SectionTable, bool Forward)
{
    // The traffic entering each node: forward through the sections that end
    // in it, backward through those that start in it. SQL sums in 64 bits,
    // so many sections of large counts (or a damaged file) cannot wrap; the
    // node keeps the largest count its 32-bit field holds.
    const char* suffix = Forward ? "1" : "2";
    const QString end = SqlQuotedIdent(Forward ? QStringLiteral("Red2") : QStringLiteral("Red1"));
    QStringList sums;
    QStringList sets;
    for (int t = 0; t < IntenzitaTypeCount; ++t) {
        const QString sum = QStringLiteral("s%1").arg(t);
        const QString field = SqlQuotedIdent(IntensityFieldName(t, ""));
        sums << QStringLiteral("SUM(%1) AS %2").arg(SqlQuotedIdent(IntensityFieldName(t, suffix)), sum);
        // The node's own value is part of the sum, so the second pass builds on the first. A node
        // at 2147483000 that gains 1000 is held at 2147483647.
        const QString value = QStringLiteral("n.%1 + t.%2").arg(field, sum);
        sets << QStringLiteral("%1 = CASE WHEN %2 > 2147483647 THEN 2147483647 WHEN %2 < -2147483648 THEN "
                               "-2147483648 ELSE %2 END")
                    .arg(field, value);
    }
    // Sections of 100 and 50 ending in node 7 add 150 to it in the forward pass. Node number 0 is
    // left out, and a node that no section enters matches no row and stays as it is. All six texts
    // go into one arg call, so a percent sign within a name is not taken for a placeholder.
    return QStringLiteral("UPDATE %1 AS n SET %2 FROM (SELECT %3 AS r, %4 FROM %5 WHERE %3 <> 0 GROUP BY %3) AS t "
                          "WHERE n.%6 = t.r")
        .arg(SqlQuotedIdent(NodeTable), sets.join(QStringLiteral(", ")), end, sums.join(QStringLiteral(", ")),
             SqlQuotedIdent(SectionTable), SqlQuotedIdent(QStringLiteral("Red")));
}

void TImportIntenzity::SumNodes(bool Forward)
{
    ProgressInfo(NodePass + (Forward ? QStringLiteral("TAM") : QStringLiteral("ZPĚT")));
    // One statement over the whole network: the import opens no undo step
    // of its own and no per-record hook runs on a node's counts.
    const IidaDatabasePtr db = databaseOf(FUzel);
    if (!db || !db->ExecQuery(QString(), SumNodesSql(FUzel->GetTableName(), FUsek->GetTableName(), Forward),
                              cClearTimeout))
        failStore(FUzel->GetTableName(), db ? db->GetLastErrorText() : QString());
    // Moves the bar by the share that PerformProcessing_Internal reserved for this pass, as a
    // single statement reports no progress of its own.
    ProgressIncrement(std::max(FUsek->RecordCount(), 0));
}

void RegisterImportIntenzity()
{
    TImportIntenzityDlg::Register();
}
