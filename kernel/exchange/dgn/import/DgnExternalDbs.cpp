/*
 * Reads the dBase tables lying beside a design file, so that imported elements can get their
 * database records back. Open registers the file's folder as a database and loads the catalogue,
 * which maps entity numbers to table names. Table then reads a table on first request, indexes its
 * rows by link number and keeps the result for later calls. CopyRecord writes one such row, with
 * the identification of its graphic element, into the link file. Failures come back as a code or a
 * text, as the exceptions thrown while reading are caught inside Open and Table.
 */
#include "kernel/exchange/dgn/import/DgnExternalDbs.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/MapInterface.h"
#include "kernel/exchange/dgn/DgnDbLink.h"
#include "kernel/exchange/shp/DgnLinkDbFile.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/dbf/DbfFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString fieldMsLink = QStringLiteral("MSLINK");

} // namespace

QString TDgnExternalDbs::ImportDbName()
{
    // completeBaseName drops only the last suffix, so a program file "app.x.exe" gives
    // "TMP1_app.x".
    return QStringLiteral("TMP1_") + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

QString TDgnExternalDbs::WithoutDbf(const QString& Name)
{
    // Trimming comes first, as a trailing blank would hide the suffix: "roads.DBF " becomes
    // "roads.DBF", then its first 9 - 4 = 5 characters, "roads".
    const QString n = Name.trimmed();
    return n.endsWith(QStringLiteral(".dbf"), Qt::CaseInsensitive) ? n.left(n.size() - 4) : n;
}

// Returns null on failure, with the stage in Failure and the detail in Why, which stays empty when
// there is no map or no database manager to ask.
std::unique_ptr<TDgnExternalDbs> TDgnExternalDbs::Open(const QString& DgnFile, const QString& DbName,
                                                       TFailure& Failure, QString& Why)
{
    Failure = efNone;
    Why.clear();
    std::unique_ptr<TDgnExternalDbs> dbs(new TDgnExternalDbs);
    dbs->FFolder = QFileInfo(DgnFile).absolutePath();
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const std::shared_ptr<IidaSession> session = DgnDbfSession(ida, dbs->FSession);
    if (!session) {
        Failure = efSession;
        Why = ida ? ida->GetLastErrorText() : QString();
        return nullptr;
    }
    try {
        // Only the registration goes: the folder is the user's.
        if (session->DatabaseExists(DbName) && !session->DatabaseDelete(DbName)) {
            Failure = efDatabaseDelete;
            Why = session->GetLastErrorText();
            return nullptr;
        }
        dbs->FDatabase = DgnDbfFolderDatabase(session, DbName, dbs->FFolder);
    } catch (const std::exception& e) {
        Failure = efDatabaseCreate;
        Why = ExceptionText(e);
        return nullptr;
    }
    const QString catalogue = dbs->fileOf(DgnMsCatlogTable);
    if (catalogue.isEmpty()) {
        Failure = efNoCatalogue;
        Why = QStringLiteral("no catalogue");
        return nullptr;
    }
    try {
        const IidaTablePtr table = dbs->open(catalogue);
        TidaRecordBuffer rec(table);
        if (table->FieldIndex(QStringLiteral("TABLENAME")) < 0 || table->FieldIndex(QStringLiteral("ENTITYNUM")) < 0)
            throw std::runtime_error("catalogue without TABLENAME or ENTITYNUM");
        for (bool more = table->First(); more && table->RecordRead(rec.Data(), true); more = table->Next()) {
            const QString name = rec.Get(QStringLiteral("TABLENAME")).toString().trimmed();
            bool ok = false;
            const qint64 entity = rec.Get(QStringLiteral("ENTITYNUM")).toLongLong(&ok);
            // The first row wins when an entity number repeats; rows whose number does not convert
            // are passed over.
            if (ok && !dbs->FEntities.contains(entity))
                dbs->FEntities.insert(entity, name);
        }
        table->Close();
    } catch (const std::exception& e) {
        Failure = efCatalogue;
        Why = ExceptionText(e);
        return nullptr;
    }
    return dbs;
}

// The key is the upper-case name without suffix, so "Roads.dbf" and "ROADS" share one entry.
// Missing and failed tables are kept too and are not tried again, so Why is written only by the
// call that fails.
const TDgnEntityTable& TDgnExternalDbs::Table(const QString& Name, QString& Why)
{
    const QString plain = WithoutDbf(Name);
    const QString key = plain.toUpper();
    auto it = FTables.find(key);
    if (it != FTables.end())
        return *it;
    TDgnEntityTable& t = FTables[key];
    const QString file = DgnPlainTableName(plain) ? fileOf(plain + QStringLiteral(".dbf")) : QString();
    if (file.isEmpty())
        return t;
    try {
        // A code page the driver does not know would garble every text.
        if (const QString cpg = DbfSiblingFile(QDir(FFolder).filePath(file), QStringLiteral(".cpg")); !cpg.isEmpty()) {
            QFile f(cpg);
            TDbfCodePage cp;
            if (!f.open(QIODevice::ReadOnly) || !DbfCodePageOfCpg(f.read(256), cp))
                throw std::runtime_error(
                    QStringLiteral("neznámá kódová stránka %1").arg(QFileInfo(cpg).fileName()).toStdString());
        }
        const IidaTablePtr table = open(file);
        t.Fields = table->GetFieldList();
        const int msLink = table->FieldIndex(fieldMsLink);
        if (msLink >= 0) {
            TidaRecordBuffer rec(table);
            for (bool more = table->First(); more && table->RecordRead(rec.Data(), true); more = table->Next()) {
                QVariantList values;
                // Values keep the order of Fields; the msLink lookup below and CopyRecord both
                // rely on equal indexes.
                for (int i = 0; i < t.Fields.size(); ++i)
                    values << table->GetValue(rec.Data(), i);
                bool ok = false;
                const qint64 link = values.value(msLink).toLongLong(&ok);
                if (ok && !t.Records.contains(link))
                    t.Records.insert(link, values);
            }
        }
        table->Close();
        // Set only after the full pass. A table without the link column still gets here, with its
        // fields but no records.
        t.Readable = true;
    } catch (const std::exception& e) {
        // Drops the fields and rows read before the failure, so no partial table stays in the
        // cache.
        t = TDgnEntityTable();
        Why = ExceptionText(e);
    }
    return t;
}

bool TDgnExternalDbs::CopyRecord(IDgnLinkDbFile& File, const TDgnEntityTable& Source, const QVariantList& Record,
                                 const TGrfIdt& Idt)
{
    const IidaDataSourcePtr ds = File.GetDataSource();
    TidaRecordBuffer rec(ds);
    File.RecordNull(rec.Data());
    for (int i = 0; i < Source.Fields.size(); ++i)
        if (ds->FieldIndex(Source.Fields[i].Name) >= 0)
            rec.Set(Source.Fields[i].Name, Record.value(i));
    // Set after the copying, so that a source column named Kind or Level cannot replace the
    // element's own identification.
    rec.Set(QStringLiteral("Kind"), Idt.Kind);
    rec.Set(QStringLiteral("Level"), Idt.Level);
    rec.Set(QStringLiteral("Specif"), Idt.Specif);
    rec.Set(QStringLiteral("Number"), Idt.Number);
    return File.RecordWrite(rec.Data());
}

// Ignores case but returns the name as the database lists it; empty when nothing matches.
QString TDgnExternalDbs::fileOf(const QString& Name) const
{
    QStringList files;
    FDatabase->TableList(files);
    for (const QString& f : files)
        if (f.compare(Name, Qt::CaseInsensitive) == 0)
            return f;
    return QString();
}

// Turns a null table into an exception, so calls belong inside a try block.
IidaTablePtr TDgnExternalDbs::open(const QString& File) const
{
    const IidaTablePtr t = FDatabase->TableOpen(File, QString(), {}, {}, TidaTableInfo(), {}, nullptr, nullptr);
    if (!t)
        throw std::runtime_error(FDatabase->GetLastErrorText().toStdString());
    return t;
}
