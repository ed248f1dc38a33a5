/*
 * Writes one row for each street section, joining the section's record with its slope data, into a
 * CSV or DBF file chosen by the suffix of the destination. PerformProcessing opens the sources and
 * the output, ReadSections passes the objects to SaveObjectCallBack, and that builds the row and
 * hands it to WriteSlopeRecord. FColumns fixes the order of the output, and FSectionSlots runs
 * parallel to it, so the columns must be set before the slots are computed. Both outputs are
 * written aside and put in place by FinishOutput, which also discards them after a failure.
 */
#include "accidents/export/ExportSlopeController.h"

#include "accidents/data/RedNetDefs.h"
#include "accidents/data/RedNetRecords.h"
#include "kernel/base/AnsiText.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Rounding.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/definitions/StreetLapRoutines.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/dbf/IdaDbfDriver.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjLine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>
#include <filesystem>
#include <limits>
#include <system_error>

const QString TExportSlopeController::MsgNoSectionDb = QStringLiteral("Chyba otevření aplikační databáze úseků !");
const QString TExportSlopeController::MsgSessionInit = QStringLiteral("Chyba inicializace BDE !");
const QString TExportSlopeController::MsgDbfCreate = QStringLiteral("Chyba založení DBF !");
const QString TExportSlopeController::DbfSessionName = QStringLiteral("DBF");
const QString TExportSlopeController::DbfDatabaseName = QStringLiteral("EXPORT");

namespace {

// Section columns that are no data of the section itself.
const char* const SkippedSectionFields[] = {"Kind",         "Level",        "Specif",     "Number",    "Comment",
                                            "CreationTime", "CreationUser", "UpdateTime", "UpdateUser"};
const char* const SkippedSlopeFields[] = {"Crossing1", "Crossing2", "StreetNumber", "Profile"};

// DBF field names hold at most ten characters. The table definition and the writing of a record
// both cut with this constant, so they meet on the same name: "MaxGradient" becomes "MaxGradien"
// in both. Column names must therefore differ within their first ten characters.
constexpr int DbfNameLength = 10;
// Used both for rounding the values and for their CSV text; with different numbers the text would
// cut or pad what was rounded.
constexpr int FloatDecimals = 3;

bool listed(const QString& Name, const auto& List)
{
    for (const char* n : List)
        if (Name.compare(QLatin1StringView(n), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool isFloat(TidaFieldType Type) { return Type == idaSingle || Type == idaDouble || Type == idaExtended; }

// The slope record's values by the names of its columns.
QVariant slopeValue(const QString& Name, const tStnContourLineRec& S)
{
    // The name is lowered once, so the literals below must be in lower case. A column not handled
    // here gives an invalid QVariant, which becomes 0 in a float column and an empty cell in a
    // text one.
    const QString n = Name.toLower();
    if (n == QLatin1StringView("minaltitude"))
        return uint(S.MinAltitude);
    if (n == QLatin1StringView("maxaltitude"))
        return uint(S.MaxAltitude);
    if (n == QLatin1StringView("maxgradient"))
        return uint(S.MaxGradient);
    if (n == QLatin1StringView("maxdowngradient"))
        return uint(S.MaxDownGradien);
    if (n == QLatin1StringView("slope"))
        return double(S.Slope);
    if (n == QLatin1StringView("slope15"))
        return uint(S.Slope15);
    if (n == QLatin1StringView("length3d"))
        return S.Length3D;
    return QVariant();
}

// Removes a file beside the table with another letter case of the name.
void removeOtherCase(const QString& Folder, const QString& Kept, const QString& Variant)
{
    if (Variant != Kept && QFileInfo::exists(QDir(Folder).filePath(Variant)))
        QFile::remove(QDir(Folder).filePath(Variant));
}

} // namespace

TExportSlopeController::TExportSlopeController(const QString& aDatabaseName, const QString& aTableName,
                                               const QString& aPassword)
    : TExportController(aDatabaseName, aTableName, aPassword)
{
}

TExportSlopeController::~TExportSlopeController()
{
    // Discards an output still open when the object goes away. After a finished run the pointers
    // are reset and the temporary name is empty, so nothing happens. An exception leaving a
    // destructor would end the program, hence the catch.
    try {
        FinishOutput(false);
    } catch (...) {
    }
}

// ---------------------------------------------------------------- columns

TSlopeColumns TExportSlopeController::Columns()
{
    // Section columns come first, then the slope columns, then the average. This order is the
    // order of the cells in both formats.
    TSlopeColumns columns;
    for (const TidaField& f : tUsekDef::UsekFieldDef()) {
        if (f.Mode == fmCalculated || listed(f.Name, SkippedSectionFields))
            continue;
        TSlopeColumn c{f.Name, f.DataType, f.DataSize, f.Caption, false};
        if (c.Name.startsWith(QLatin1StringView("U-")))
            c.Name = c.Name.mid(2);
        if (c.Name.compare(QLatin1StringView("LENGTH"), Qt::CaseInsensitive) == 0) {
            // As a double the length takes part in the rounding to three decimals in RowValues,
            // which looks only at the column type.
            c.Type = idaDouble;
            c.Size = 0;
        }
        columns << c;
    }
    for (const TidaField& f : StnContourLineFields())
        if (f.Mode != fmCalculated && !listed(f.Name, SkippedSlopeFields))
            columns << TSlopeColumn{f.Name, f.DataType, f.DataSize, f.Caption, true};
    // This column exists in neither table. SectionSlots, RowValues and DbfFields recognise it by
    // its name, so a new name has to be changed in all of them.
    columns << TSlopeColumn{QStringLiteral("AveSlope"), idaDouble, 0, QStringLiteral("Průměrné stoupání [%]"), true};
    return columns;
}

TidaFields TExportSlopeController::DbfFields(const TSlopeColumns& Columns)
{
    TidaFields fields;
    for (const TSlopeColumn& c : Columns) {
        const QString caption =
            c.Name == QLatin1StringView("AveSlope") ? QStringLiteral("Průměrné stoupání (%)") : c.Caption;
        fields << TidaField::Make(c.Name.left(DbfNameLength), QString(), c.Type, c.Size, fmData, caption);
    }
    return fields;
}

QString TExportSlopeController::CsvHeader(const TSlopeColumns& Columns)
{
    QStringList captions;
    for (const TSlopeColumn& c : Columns)
        captions << CsvValue(c.Caption);
    return captions.join(QLatin1Char(';'));
}

double TExportSlopeController::AveSlope(const tStnContourLineRec& Slope, double LineLength)
{
    // Written as a negation so that a NaN length is caught together with zero and negative ones.
    if (!(LineLength > 0))
        return 0;
    // The height difference as a percentage of the length: altitudes of 200 and 210 on a length of
    // 500 give 100 * 10 / 500 = 2. The altitudes become doubles before the subtraction, so it is
    // not done in integers.
    return 100.0 * (double(Slope.MaxAltitude) - double(Slope.MinAltitude)) / LineLength;
}

// The counter moves only on stored fields: of A, a calculated B and C, A gets 0 and C gets 1. The
// result has one entry for each column, with -1 where the value does not come from the section.
QList<int> TExportSlopeController::SectionSlots(const TSlopeColumns& Columns, const TidaFields& SectionFields)
{
    // The place of each stored field's value among the section's values,
    // by its name: of two names alike the later one counts.
    QHash<QString, int> places;
    int i = 0;
    for (const TidaField& f : SectionFields) {
        if (f.Mode == fmCalculated)
            continue;
        places.insert(f.Name.toLower(), i);
        ++i;
    }
    QList<int> found;
    for (const TSlopeColumn& c : Columns)
        found << (c.FromSlope || c.Name == QLatin1StringView("AveSlope") ? -1 : places.value(c.Name.toLower(), -1));
    return found;
}

// Works the slots out anew at each call. The run uses the other overload, with the slots prepared
// once in PerformProcessing.
QVariantList TExportSlopeController::RowValues(const TSlopeColumns& Columns, const TUsekRec& Section,
                                               const tStnContourLineRec& Slope, double LineLength)
{
    return RowValues(Columns, SectionSlots(Columns, tUsekDef::UsekFieldDef()), Section, Slope, LineLength);
}

QVariantList TExportSlopeController::RowValues(const TSlopeColumns& Columns, const QList<int>& Slots,
                                               const TUsekRec& Section, const tStnContourLineRec& Slope,
                                               double LineLength)
{
    const QVariantList values = Section.Values();
    QVariantList row;
    for (int k = 0; k < Columns.size(); ++k) {
        const TSlopeColumn& c = Columns[k];
        QVariant v;
        // The average has to be tested first: it is also marked FromSlope, but slopeValue does not
        // know it and would return no value.
        if (c.Name == QLatin1StringView("AveSlope"))
            v = AveSlope(Slope, LineLength);
        else if (c.FromSlope)
            v = slopeValue(c.Name, Slope);
        else if (const int at = k < Slots.size() ? Slots[k] : -1; at >= 0 && at < values.size())
            v = values[at];
        // Ties go to the even digit, so 0.0625 becomes 0.062. An invalid value turns into 0 here,
        // which means a float column is never left empty.
        if (isFloat(c.Type))
            v = RoundDecimalsHalfEven(v.toDouble(), FloatDecimals);
        row << v;
    }
    return row;
}

QString TExportSlopeController::CsvValue(const QVariant& Value)
{
    switch (Value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        // The fixed format always writes a decimal point, so cutting zeros cannot damage the whole
        // part: "100.000" becomes "100." and then "100", and "2.500" becomes "2.5". A tiny
        // negative number ends as "-0" and is written as "0".
        QString text = QString::number(Value.toDouble(), 'f', FloatDecimals);
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
        return text == QLatin1StringView("-0") ? QStringLiteral("0") : text;
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return QString::number(Value.toLongLong());
    default: break;
    }
    QString text = Value.toString();
    // Only texts that would break the row are quoted, with inner quotes doubled: 5" is written as
    // "5""". Captions in the header pass through the same rule.
    if (text.contains(QLatin1Char(';')) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n'))
        || text.contains(QLatin1Char('\r')))
        text = QLatin1Char('"') + text.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    return text;
}

// ---------------------------------------------------------------- outputs

bool TExportSlopeController::CreateDbfOutput()
{
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    const IidaSessionPtr session = ida ? ida->SessionOpen(DbfSessionName) : nullptr;
    if (!session)
        return false;
    const QFileInfo dest(FDestFileName);
    // The database name is the same in each run while the folder depends on the destination, so an
    // existing entry is dropped and created again for the present folder.
    if (session->DatabaseExists(DbfDatabaseName))
        session->DatabaseDelete(DbfDatabaseName);
    if (!session->DatabaseCreate(DbfDatabaseName, QVariantList{dest.absolutePath()}))
        return false;
    FColumns = Columns();
    FDbfFolder = dest.absolutePath();
    // Only the last suffix is removed: a destination "a.b.dbf" gives the table name "a.b".
    FDbfName = dest.completeBaseName();
    // Written under a name of its own and renamed at the end, so that a
    // failed run never leaves a half table where the user looks for one.
    FDbfTempName = QStringLiteral("~") + FDbfName;
    // The temporary name is already set at this point, so when the creation fails halfway,
    // FinishOutput(false) can still find and remove the files.
    if (!ida->TableCreate(DbfSessionName, DbfDatabaseName, FDbfTempName, QString(), DbfFields(FColumns), {},
                          TidaTableInfo(), true, QString()))
        return false;
    FDbf = ida->TableOpen(DbfSessionName, DbfDatabaseName, FDbfTempName, QString());
    return FDbf != nullptr;
}

void TExportSlopeController::WriteCsvHeader()
{
    // Sets the columns as well as writing the header, so it must run before the section slots are
    // computed.
    FColumns = Columns();
    FCsv->write(AnsiEncode(CsvHeader(FColumns)) + "\r\n");
}

bool TExportSlopeController::WriteSlopeRecord(const TUsekRec& Section, const tStnContourLineRec& Slope,
                                              double LineLength)
{
    const QVariantList row = RowValues(FColumns, FSectionSlots, Section, Slope, LineLength);
    if (FOutType == tOutFileType::ftCSV) {
        if (!FCsv)
            return false;
        QStringList texts;
        for (const QVariant& v : row)
            texts << CsvValue(v);
        const QByteArray line = AnsiEncode(texts.join(QLatin1Char(';'))) + "\r\n";
        // Cleared before the write, so that an error number left by an earlier call is not
        // reported as the cause of this one.
        errno = 0;
        if (FCsv->write(line) == line.size())
            return true;
        // Marks the whole run as failed: FinishOutput then discards the output, and
        // SaveObjectCallBack adds no second message for the same row.
        WriteFailed(FDestFileName, WriteFailureText(*FCsv, errno));
        return false;
    }
    if (!FDbf)
        return false;
    TidaRecordBuffer rec(FDbf);
    for (int i = 0; i < FColumns.size() && i < row.size(); ++i)
        rec.Set(FColumns[i].Name.left(DbfNameLength), row[i]);
    // A record counts as written only if the driver has no write error pending either, as the add
    // can succeed while the data did not reach the file.
    if (FDbf->RecordAdd(rec.Data()) && !DbfWriteErrno(FDbf))
        return true;
    // Without an error number the failure stays with this one record: the caller reports the
    // section, and the output is not marked as failed.
    if (const int e = DbfWriteErrno(FDbf))
        WriteFailed(FDestFileName, WriteFailureText(e));
    return false;
}

void TExportSlopeController::FinishOutput(bool Keep)
{
    // A write failure outweighs the caller's wish to keep the output, even if the reading itself
    // ended well.
    Keep = Keep && !WriteHasFailed();
    if (FCsv) {
        QString why;
        if (!Keep)
            FCsv->cancelWriting();
        else if (!CommitWritten(*FCsv, &why)) {
            // The rows did not all reach the file: the old one stays.
            WriteFailed(FDestFileName, why);
            Keep = false;
        }
        FCsv.reset();
    }
    if (FDbf) {
        // The last records and the header go out at the close.
        FDbf->Close();
        // Asked again after the close, since the data written there can fail too. It is reported
        // only if the table was still to be kept.
        if (const int e = DbfWriteErrno(FDbf); e && Keep) {
            WriteFailed(FDestFileName, WriteFailureText(e));
            Keep = false;
        }
        FDbf.reset();
    }
    if (FDbfTempName.isEmpty())
        return;
    const QDir dir(FDbfFolder);
    const QString temp = FDbfTempName;
    // Cleared before the files are handled, so a second call, such as the one in the destructor,
    // ends at the check above. In a CSV run the name is empty from the start.
    FDbfTempName.clear();
    for (const char* ext : {".dbf", ".cpg"}) {
        const QString from = dir.filePath(temp + QLatin1StringView(ext));
        if (!QFileInfo::exists(from))
            continue;
        if (!Keep) {
            QFile::remove(from);
            continue;
        }
        const QString name = FDbfName + QLatin1StringView(ext);
        // The rename replaces an older file of the name in one step.
        std::error_code error;
        // The overload with an error code does not throw, so a failed rename is reported and the
        // loop goes on to the next file.
        std::filesystem::rename(QFile::encodeName(from).toStdString(),
                                QFile::encodeName(dir.filePath(name)).toStdString(), error);
        if (error) {
            ProgressError(QStringLiteral("Chyba přejmenování souboru: ") + from);
            continue;
        }
        removeOtherCase(FDbfFolder, name, FDbfName + QLatin1StringView(ext).toString().toUpper());
    }
}

// ---------------------------------------------------------------- the run

TReadResult TExportSlopeController::ReadSections()
{
    // An exception of the callback is the run's to see: kept, the read
    // broken off, and raised again once the reader has finished.
    std::exception_ptr failure;
    // After a failure the reader may still deliver some objects before it stops, and these are
    // passed over. The first exception is the one that is kept.
    const TGrfReadProc guarded = [&](const IGrfObjectPtr& GrfObj) {
        if (failure)
            return;
        try {
            SaveObjectCallBack(GrfObj);
        } catch (...) {
            failure = std::current_exception();
            ProgressBreak();
        }
    };
    // Stays an error when there is nothing to read from, neither a selection nor a source file.
    TReadResult result = lrError;
    if (FSelectFileUse) {
        const std::shared_ptr<ILayerGRF> grf = GrfLayer();
        const ISelectFilePtr selection = grf ? grf->SelectFile() : nullptr;
        // Reads a duplicate, so the layer's own selection object is not the one being read. The
        // condition keeps level 2 only, as the range does for the source file below.
        if (const ISelectFilePtr copy = selection ? selection->Duplicate() : nullptr)
            result = copy->ReadObjects(pmProgress, QString(), QStringLiteral("source.level=2"), guarded);
    } else if (FSourceFile) {
        result = FSourceFile->ReadObjects(pmProgress, QString(), TGrfIdt::Make(2, 2, 0, 0),
                                          TGrfIdt::Make(2, 2, 0, std::numeric_limits<int32_t>::max()), QString(),
                                          guarded);
    }
    // Raised again only here, after ReadObjects has returned, so the exception never passes
    // through the reader's own code.
    if (failure)
        std::rethrow_exception(failure);
    return result;
}

bool TExportSlopeController::PerformProcessing()
{
    ResetOutput();
    const std::shared_ptr<ILayerGRF> grf = GrfLayer();
    const IGrfAppInterfacePtr app = grf ? grf->GetApp() : nullptr;
    // Null at any step, from a missing layer to a database of another kind, leads to the same
    // message. Once this test is passed, grf is known to be set and can be used without another
    // check.
    FDB = app ? std::dynamic_pointer_cast<IDaradDbFile>(app->PrimaryWorkDatabase(2, false, true)) : nullptr;
    if (!FDB) {
        MessageError(MsgNoSectionDb);
        return false;
    }
    TIdaError error;
    const QString workDb = grf->WorkDatabaseName();
    FCountour = TStnContourLineFile::Open(workDb, StnContourLineTableName, error);
    if (!FCountour) {
        MessageOpenError(QStringLiteral("data sklonu"), workDb, StnContourLineTableName, error);
        return false;
    }
    // Any other suffix, or none, leads to the CSV branch. The case of the letters does not matter.
    if (QFileInfo(FDestFileName).suffix().compare(QLatin1StringView("DBF"), Qt::CaseInsensitive) == 0) {
        const IidaManagerPtr ida = Map->GetIda();
        // The session is added only once and found again by later exports. CreateDbfOutput opens
        // it by name, so it has to be registered before that call.
        if (!ida->SessionExists(DbfSessionName)) {
            TidaSessionConfig cfg;
            cfg.Name = DbfSessionName;
            cfg.DBType = stBDE;
            cfg.ConnType = ctLocalServer;
            cfg.AutoStart = true;
            if (!ida->SessionAdd(cfg)) {
                MessageError(MsgSessionInit);
                return false;
            }
        }
        if (!CreateDbfOutput()) {
            // The creation may have stopped after the table file was made, so the remains are
            // removed before the message appears.
            FinishOutput(false);
            MessageError(MsgDbfCreate);
            return false;
        }
        FOutType = tOutFileType::ftDBF;
    } else {
        // QSaveFile writes to a temporary file and replaces the destination only at the commit, so
        // an older file of that name survives a failed run.
        FCsv = std::make_unique<QSaveFile>(FDestFileName);
        if (!FCsv->open(QIODevice::WriteOnly)) {
            FCsv.reset();
            const QString text = QStringLiteral("Chyba založení výstupního souboru: ") + FDestFileName +
                                 QStringLiteral(" !");
            MessageErrorFmt(QStringLiteral("%s"), {text});
            return false;
        }
        WriteCsvHeader();
        FOutType = tOutFileType::ftCSV;
    }
    // The section table's fields once for the run, not at every section.
    FSectionFields = tUsekDef::UsekFieldDef();
    // Needs the columns set by CreateDbfOutput or WriteCsvHeader above. The slots stay valid for
    // the whole run because the columns no longer change.
    FSectionSlots = SectionSlots(FColumns, FSectionFields);
    TReadResult result = lrError;
    try {
        result = ReadSections();
    } catch (...) {
        // The output is closed and discarded before the exception goes on, so no partial file is
        // left behind on this path either.
        FinishOutput(false);
        throw;
    }
    // A complete or interrupted run keeps its whole rows; a failed one
    // leaves nothing.
    FinishOutput(result != lrError);
    return ReportResult(result);
}

void TExportSlopeController::SaveObjectCallBack(const IGrfObjectPtr& GrfObj)
{
    if (!GrfObj || GrfObj->GetIdt().Level != 2)
        return;
    const TGrfIdt idt = GrfObj->GetIdt();
    TUsekRec section;
    {
        TidaRecordBuffer rec(FDB->GetDataSource());
        // A section that cannot be read or unpacked is reported and left out, and the run
        // continues with the next object.
        if (!FDB->Read(idt, rec.Data(), true) || !ReadRow(FSectionFields, rec.Data(), section)) {
            ProgressError(QStringLiteral("Chyba čtení záznamu: ") + GrfIdtToStr(idt));
            return;
        }
    }
    const QString lap = QString::number(section.Red1) + QStringLiteral(" - ") + QString::number(section.Red2);
    tStnContourLineRec slope;
    // Sections without slope data still get a row: the miss is reported and a default record takes
    // the place of the values, so the number of rows does not depend on the slope table.
    if (!FCountour->ReadRec(MakeStreetLap(section.Red1, section.Red2), slope, false)) {
        ProgressError(QStringLiteral("Nenalezena data sklonu k úseku: ") + lap);
        slope = tStnContourLineRec();
    }
    const auto line = std::dynamic_pointer_cast<IObjLine>(GrfObj);
    // An object that is not a line has length 0, for which AveSlope returns 0 instead of dividing.
    const double length = line ? line->LineLength() : 0;
    // Reports only failures that belong to this one row. Once a write failure is recorded for the
    // whole output, further rows stay silent here.
    if (!WriteSlopeRecord(section, slope, length) && !WriteHasFailed())
        ProgressError(QStringLiteral("Chyba zápisu záznamu úseku: ") + lap);
}
