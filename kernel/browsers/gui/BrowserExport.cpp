#include "kernel/browsers/gui/BrowserExport.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CommonTypes.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/Format.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Log.h"
#include "kernel/base/Messages.h"
#include "kernel/base/OutputFiles.h"
#include "kernel/base/StringRoutines.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/browsers/CodeBookMgr.h"
#include "kernel/browsers/WizardDecoder.h"
#include "kernel/browsers/gui/BrowserSetup.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaDisplay.h"
#include "kernel/ida/WizardDecode.h"
#include "kernel/ida/dbf/IdaDbfDriver.h"
#include "kernel/ida/gui/IdaBrowser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

const QString ExportCsvCaption = QStringLiteral("Export do Csv");
const QString MsgTableNotWritten =
    QStringLiteral("Tabulku %s se nepodařilo zapsat: %s<BR>Starší soubor zůstal, jak byl.");
const QString ExportDbfCaption = QStringLiteral("Export do dBase");
const QString ExportInterruptQuestion = QStringLiteral("Chcete skutečně přerušit průběh?");
const QString MsgExportInterrupted =
    QStringLiteral("Export přerušen uživatelem: soubor %s obsahuje jen prvních %d z %d záznamů.");

namespace {

const QString DbfSessionName = QStringLiteral("DBFSession");
const QString CutTextsWarning = QStringLiteral("Počet textů zkrácených na šířku položky: %d");
// The longest text field of a dBase table.
constexpr int DbfMaxText = 254;
// A dBase field name holds up to 10 characters; the exports keep 8 so that a
// number can follow where two names meet.
constexpr int DbfNameLength = 8;

bool isFloatVariant(const QVariant& V)
{
    return V.typeId() == QMetaType::Double || V.typeId() == QMetaType::Float;
}

bool isDateType(TidaFieldType Type) { return Type == idaDate || Type == idaTime || Type == idaDateTime; }

bool isIntegerType(TidaFieldType Type)
{
    switch (Type) {
    case idaByte: case idaWord16: case idaWord32: case idaInt8: case idaInt16: case idaInt32:
    case idaInt64: case idaAutoInc: return true;
    default: return false;
    }
}

bool isTextType(TidaFieldType Type)
{
    return Type == idaUniString || Type == idaAnsiString || Type == idaUniText || Type == idaAnsiText;
}

// One cell: a double quote becomes two apostrophes, a line break in any
// cell becomes "¶" (a raw one would split the record), a cell holding the
// separator is enclosed in double quotes.
QString csvCell(QString Text)
{
    // Most cells hold none of the four signs: one scan, no copy.
    bool plain = true;
    for (const QChar c : std::as_const(Text))
        if (c == u'"' || c == u';' || c == u'\r' || c == u'\n') {
            plain = false;
            break;
        }
    if (plain)
        return Text;
    Text.replace(u'"', QStringLiteral("''"));
    Text.remove(u'\r');
    Text.replace(u'\n', u'¶');
    if (Text.contains(u';'))
        Text = u'"' + Text + u'"';
    return Text;
}

QString csvValue(IidaDataSource& Source, const void* Rec, int Field, TidaFieldType Type)
{
    const QVariant value = Source.GetValue(Rec, Field);
    const TidaFieldType type = Type;
    // Dates travel as day numbers: only real numbers take the decimal comma.
    if (isFloatVariant(value) && !isDateType(type))
        return csvCell(FloatToStr(value.toDouble()));
    // The display form groups thousands with a no-break space, which makes a
    // spreadsheet read the cell as text: whole numbers go out as bare digits.
    if (isIntegerType(type) && !VarIsNull(value) && value.typeId() != QMetaType::QString) {
        bool ok = false;
        const qlonglong whole = value.toLongLong(&ok);
        if (ok)
            return QString::number(whole);
    }
    // The display text of the value read above, as GetValueAsString gives it
    // without reading the value a second time.
    return csvCell(IdaValueToDisplay(type, value));
}

// The CSV file, written a whole line at a time under a name of its own and
// put in place when it ends, so that a file the disk did not take whole
// never stands where the user looks for it (an older one stays as it was).
class TCsvFile
{
public:
    explicit TCsvFile(const QString& FileName) : FFile(FileName)
    {
        errno = 0;
        if (!FFile.open(QIODevice::WriteOnly))
            throw Exception(Format(QStringLiteral("Soubor %s nelze vytvořit: %s"),
                                   {FileName, WriteFailureText(FFile, errno)}));
    }
    // An interrupted or failed run keeps the whole lines gathered so far.
    ~TCsvFile()
    {
        QString why;
        if (FFile.isOpen() && !(flush(why) && CommitWritten(FFile, &why)))
            WriteLogLine(mtErr, Format(MsgNotWritten, {FFile.fileName(), why}));
    }
    TCsvFile(const TCsvFile&) = delete;
    TCsvFile& operator=(const TCsvFile&) = delete;
    // Lines gather in a buffer that goes to the file whole lines at a time.
    void WriteLine(const QStringList& Cells)
    {
        FPending += StrToAnsiBytes(Cells.join(u';'));
        FPending += "\r\n";
        QString why;
        if (FPending.size() >= FlushSize && !flush(why))
            raise(why);
    }
    // The rest written and the file put in place; raises when the file did
    // not take it all.
    void Close()
    {
        QString why;
        if (!flush(why) || !CommitWritten(FFile, &why))
            raise(why);
    }

private:
    static constexpr qsizetype FlushSize = 1 << 16;
    static inline const QString MsgNotWritten = QStringLiteral("Soubor %s se nepodařilo zapsat: %s");
    bool flush(QString& Why)
    {
        const bool ok = FPending.isEmpty() || WriteWhole(FFile, FPending, &Why);
        FPending.clear();
        return ok;
    }
    [[noreturn]] void raise(const QString& Why)
    {
        FFile.cancelWriting();
        throw Exception(Format(MsgNotWritten, {FFile.fileName(), Why}));
    }
    QSaveFile FFile;
    QByteArray FPending;
};

// How far a run over the source's records went.
struct TRecordsRun
{
    int Records = 0;
    bool Interrupted = false;
};

// Every record of the source from the first, until Each has seen them all
// or the user interrupted; the records are read a block at a time.
template <class TEach>
TRecordsRun forEachRecord(IidaDataSource& Source, bool WithBlobs, TEach&& Each)
{
    constexpr int Block = 256;
    TRecordsRun run;
    const int size = Source.GetRecordSize();
    if (size <= 0 || !Source.First())
        return run;
    std::vector<char> block(size_t(size) * Block, 0);
    auto release = [&](int From, int To) {
        for (int k = From; k < To; ++k)
            Source.RecordNull(block.data() + size_t(k) * size_t(size));
    };
    int count = 0;
    // What the records' computed columns read from elsewhere (their locks)
    // is read once for each block, as the block itself is read.
    TRowsRun rows;
    while (Source.RecordsRead(block.data(), Block, count, WithBlobs, rdForward) && count > 0) {
        rows.NextBlock();
        for (int k = 0; k < count; ++k) {
            try {
                Each(block.data() + size_t(k) * size_t(size));
            } catch (...) {
                release(k, count);
                throw;
            }
            ++run.Records;
            Source.RecordNull(block.data() + size_t(k) * size_t(size));
            ProgressIncrement(1);
            if (ProgressInterrupted()) {
                release(k + 1, count);
                run.Interrupted = true;
                return run;
            }
        }
        if (count < Block)
            break;
    }
    return run;
}

// An interrupted export keeps the records written so far: the run's window
// says that the file holds only part of the list, so that nobody takes it
// for the whole.
void noteInterrupted(const TRecordsRun& Run, const QString& FileName, int Total)
{
    if (Run.Interrupted)
        ProgressInfo(Format(MsgExportInterrupted, {FileName, Run.Records, Total}));
}

// One column of a browser export: a field, or one item of a split code set.
struct TExportColumn
{
    int Field = -1;
    TidaFieldType FieldType = idaUnknown;
    bool Calculated = false;
    TWizardDataType Type = wtUnchanged;
    QString Params;
    bool Split = false;
    int64_t Code = 0;
    QString Caption;
};

std::shared_ptr<ICodeBookMgr> registryCodeBooks()
{
    const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
    return tools ? tools->GetCodeBook() : nullptr;
}

std::vector<TExportColumn> exportColumns(TidaBrowser& Browser, bool SplitCodeSets, bool ForDbf, ICodeBookMgr* Books)
{
    std::vector<TExportColumn> columns;
    const IidaDataSourcePtr source = Browser.DataSource();
    const TWizardFields& wizards = Browser.Wizards();
    const int count = Browser.Header().Columns().Count();
    const int fields = std::min(count, source->GetFieldCount());
    for (int p = 0; p < count; ++p)
        for (int i = 0; i < fields; ++i) {
            TVirtualTreeColumn* c = Browser.Header().Columns().Items(i);
            if (!c || c->Position() != p || !c->Visible())
                continue;
            if (ForDbf && source->GetFields(i).DataType == idaBlob)
                continue;
            TExportColumn column;
            column.Field = i;
            const TidaField field = source->GetFields(i);
            column.FieldType = field.DataType;
            column.Calculated = field.Mode == fmCalculated;
            column.Caption = c->Text();
            if (i < wizards.size()) {
                column.Type = wizards[i].DataType;
                column.Params = wizards[i].Params;
            }
            const QString& book = column.Params;
            if (SplitCodeSets && Books && column.Type == wtCodeSet) {
                column.Split = true;
                for (int k = 0; k < Books->GetCount(book, 0); ++k) {
                    column.Code = Books->GetCodeAtPos(book, 0, k);
                    column.Caption = Books->GetTextAtPos(book, 0, k);
                    columns.push_back(column);
                }
            } else if (SplitCodeSets && Books && column.Type == wtCodeText) {
                // The items that are no groups of other items.
                column.Split = true;
                for (int k = 0; k < Books->GetTotalCount(book); ++k) {
                    const int64_t code = Books->GetCodeAtTotalPos(book, k);
                    if (Books->ChildrenCount(book, code) != 0)
                        continue;
                    column.Code = code;
                    column.Caption = Books->GetTextAtTotalPos(book, k);
                    columns.push_back(column);
                }
            } else {
                columns.push_back(column);
            }
        }
    return columns;
}

// Whether the item of a split column is in the record's set.
bool inSet(IidaDataSource& Source, const void* Rec, const TExportColumn& Column, ICodeBookMgr& Books)
{
    const QVariant stored = Source.GetTrueValue(Rec, Column.Field);
    const std::vector<int64_t> codes = Column.Type == wtCodeSet
                                           ? Books.GetCodesOfSet(Column.Params, stored.toLongLong())
                                           : Books.GetCodesOfTextSet(Column.Params, stored.toString());
    return std::find(codes.begin(), codes.end(), Column.Code) != codes.end();
}

void browserToCsv(const QString& FileName, TidaBrowser& Browser, const std::vector<TExportColumn>& Columns,
                  ICodeBookMgr* Books)
{
    IidaDataSource& source = *Browser.DataSource();
    TCsvFile file(FileName);
    const int total = source.GetRecordCount();
    ProgressInit(pmProgress, total, ExportCsvCaption, ExportInterruptQuestion);
    TProgressDoneGuard done;
    QStringList header;
    for (const TExportColumn& c : Columns)
        header << csvCell(c.Caption);
    file.WriteLine(header);
    const TRecordsRun run = forEachRecord(source, Browser.WithBlobs(), [&](const void* Rec) {
        QStringList cells;
        for (const TExportColumn& c : Columns)
            cells << (c.Split ? BoolToAnoNe(inSet(source, Rec, c, *Books)) : csvValue(source, Rec, c.Field, c.FieldType));
        file.WriteLine(cells);
    });
    file.Close();
    noteInterrupted(run, FileName, total);
}

// --- dBase ---------------------------------------------------------------------------------

int itemsWidth(const TidaField& Field, const QString& Params)
{
    int width = Field.DataSize;
    for (const QString& item : Params.split(u',', Qt::SkipEmptyParts)) {
        const int eq = item.indexOf(u'=');
        width = std::max<int>(width, int((eq < 0 ? item : item.mid(eq + 1)).size()));
    }
    return std::min(width, DbfMaxText);
}

int decodedWidth(const TidaField& Field, const TExportColumn& Column)
{
    switch (Column.Type) {
    case wtItems:
    case wtSet:
        return itemsWidth(Field, Column.Params);
    case wtCodeBook:
    case wtSector:
    case wtGrfLevel:
    case wtLgtCodeFile:
    case wtStnProvider:
    case wtStnCommunicationType:
    case wtCompany:
    case wtRegion:
    case wtStnBuildingType:
    case wtStreet:
        return 64;
    case wtWard:
    case wtDistrict:
        return 30;
    case wtCadaster:
    case wtTownship:
    case wtVillage:
        return 50;
    case wtCreationUser:
    case wtUpdateUser:
    case wtUser:
        return 80;
    case wtGrfKind:
    case wtTrafficDirection:
        return 10;
    case wtRdnRoadClass:
        return 20;
    case wtSpecial: {
        const IGrfAppInterfacePtr app = GrfAppOfRegistry();
        return app ? app->SpecialMaxLength(Field.Name, Column.Params) : DbfMaxText;
    }
    case wtIskn:
        return 60;
    default:
        return DbfMaxText;
    }
}

// A name of plain ASCII letters, at most 8 characters.
QString dbfName(const QString& Name)
{
    return QString::fromLatin1(ConvertCodePage(StrToAnsiBytes(Name), cpWin1250, cpAscii)).left(DbfNameLength);
}

TidaFields dbfFields(IidaDataSource& Source, const std::vector<TExportColumn>& Columns)
{
    TidaFields fields;
    for (const TExportColumn& c : Columns) {
        TidaField f = Source.GetFields(c.Field);
        f.Name = dbfName(c.Split ? c.Caption : f.Name);
        if (f.Mode == fmCalculated) {
            if (!isTextType(f.DataType) || f.DataSize < 1)
                f.DataSize = DbfMaxText;
            f.DataType = idaAnsiString;
            f.Mode = fmData;
        }
        if (WizardKindCoded(c.Type)) {
            f.Mode = fmData;
            if (c.Split) {
                f.DataType = idaBoolean;
                f.DataSize = 0;
            } else {
                f.DataType = idaAnsiString;
                f.DataSize = (c.Type == wtCodeSet || c.Type == wtCodeText) ? DbfMaxText : decodedWidth(f, c);
            }
        }
        // A memo is written as the table's memo text; pictures and byte
        // arrays have no dBase form and are left out.
        if (f.DataType == idaUniText)
            f.DataType = idaAnsiText;
        if (f.DataType == idaBlob || f.DataType == idaPicture || f.DataType == idaByteArray)
            f.Mode = fmCalculated;
        fields << f;
    }
    // Names that agree without regard to case: the later ones numbered
    // from 2, the first one 1.
    for (int i = 0; i < fields.size(); ++i) {
        const QString name = fields[i].Name;
        int n = 1;
        for (int j = i + 1; j < fields.size(); ++j)
            if (fields[j].Name.compare(name, Qt::CaseInsensitive) == 0) {
                const QString number = QString::number(++n);
                fields[j].Name = name.left(DbfNameLength - int(number.size())) + number;
            }
        if (n > 1)
            fields[i].Name = name.left(DbfNameLength - 1) + u'1';
    }
    return fields;
}

// The files of a dBase table: the table, its code page and its memo file.
QStringList tableFiles(const QString& Folder, const QString& Table)
{
    QStringList files;
    for (const char* ext : {".dbf", ".cpg", ".dbt"})
        files << QDir(Folder).filePath(Table + QString::fromLatin1(ext));
    return files;
}

void removeTable(const QString& Folder, const QString& Table)
{
    for (const QString& f : tableFiles(Folder, Table))
        QFile::remove(f);
}

// Moves the complete temporary table over the target, each file by one
// rename; a target file that the new table does not have goes.
bool moveTable(const QString& Folder, const QString& From, const QString& To)
{
    const QStringList from = tableFiles(Folder, From), to = tableFiles(Folder, To);
    bool ok = true;
    for (int i = 0; i < from.size(); ++i) {
        if (QFileInfo::exists(from[i]))
            ok = std::rename(QFile::encodeName(from[i]).constData(), QFile::encodeName(to[i]).constData()) == 0 && ok;
        else
            QFile::remove(to[i]);
    }
    return ok;
}

QString tableNameOf(const QString& FileName)
{
    QString name = QFileInfo(FileName).fileName();
    if (name.endsWith(QStringLiteral(".dbf"), Qt::CaseInsensitive))
        name.chop(4);
    return name;
}

IidaSessionPtr dbfSession(IidaManager& Ida)
{
    QString name = Ida.SessionFindByType(stDBF);
    if (name.isEmpty()) {
        TidaSessionConfig cfg;
        cfg.Name = DbfSessionName;
        cfg.DBType = stDBF;
        cfg.ConnType = ctLocalServer;
        cfg.AutoStart = true;
        if (!Ida.SessionAdd(cfg)) {
            MessageErrorFmt(QStringLiteral("DBF session create error!<BR>Message: %s"), {Ida.GetLastErrorText()});
            return nullptr;
        }
        name = DbfSessionName;
    }
    IidaSessionPtr session = Ida.SessionOpen(name);
    if (!session)
        MessageErrorFmt(QStringLiteral("DBF session open error!<BR>Message: %s"), {Ida.GetLastErrorText()});
    return session;
}

} // namespace

void DataSourceToCsv(const QString& FileName, const IidaDataSourcePtr& Source)
{
    if (!Source)
        return;
    TCsvFile file(FileName);
    const int total = Source->GetRecordCount();
    ProgressInit(pmProgress, total, ExportCsvCaption, ExportInterruptQuestion);
    TProgressDoneGuard done;
    QStringList header;
    const int fields = Source->GetFieldCount();
    std::vector<TidaFieldType> types;
    for (int i = 0; i < fields; ++i) {
        const TidaField f = Source->GetFields(i);
        header << csvCell(f.Name);
        types.push_back(f.DataType);
    }
    file.WriteLine(header);
    const TRecordsRun run = forEachRecord(*Source, true, [&](const void* Rec) {
        QStringList cells;
        for (int i = 0; i < fields; ++i)
            cells << csvValue(*Source, Rec, i, types[size_t(i)]);
        file.WriteLine(cells);
    });
    file.Close();
    noteInterrupted(run, FileName, total);
}

void BrowserToCsv(const QString& FileName, TidaBrowser* Browser, bool SplitCodeSets)
{
    if (!Browser || !Browser->DataSource())
        return;
    const std::shared_ptr<ICodeBookMgr> books = registryCodeBooks();
    browserToCsv(FileName, *Browser, exportColumns(*Browser, SplitCodeSets, false, books.get()), books.get());
}

void BrowserToDbf(const QString& FileName, TidaBrowser* Browser, bool SplitCodeSets)
{
    if (!Browser || !Browser->DataSource())
        return;
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    if (!ida)
        return;
    const IidaSessionPtr session = dbfSession(*ida);
    if (!session)
        return;
    IidaDataSource& source = *Browser->DataSource();
    const int total = source.GetRecordCount();
    ProgressInit(pmProgress, total, ExportDbfCaption, ExportInterruptQuestion);
    TProgressDoneGuard done;
    const QString folder = QFileInfo(FileName).absolutePath();
    const QString table = tableNameOf(FileName);
    const std::shared_ptr<ICodeBookMgr> books = registryCodeBooks();
    const std::vector<TExportColumn> columns = exportColumns(*Browser, SplitCodeSets, true, books.get());
    const TidaFields fields = dbfFields(source, columns);
    const IidaDatabasePtr database = session->GetDatabase(folder);
    if (!database) {
        ProgressError(Format(QStringLiteral("Chyba otevření výstupní tabulky<BR>Popis chyby: %s"),
                             {session->GetLastErrorText()}));
        return;
    }
    // The new table is written beside the target and takes its place only
    // when it is complete.
    const QString temporary = table + QStringLiteral("~export");
    IidaTablePtr out;
    // A write the disk did not take ends the run: said once, with the file.
    int writeErrno = 0;
    const auto writeFailed = [&] {
        if (writeErrno == 0 && (writeErrno = DbfWriteErrno(out)) != 0) {
            ProgressError(Format(MsgTableNotWritten, {FileName, WriteFailureText(writeErrno)}));
            ProgressBreak();
        }
        return writeErrno != 0;
    };
    removeTable(folder, temporary);
    auto dropTemporary = qScopeGuard([&] { removeTable(folder, temporary); });
    out = database->TableOpen(temporary, QString(), fields, TidaIndices(), TidaTableInfo(),
                                           {ooCanCreate, ooCanRestructure}, nullptr, nullptr);
    if (!out) {
        ProgressError(Format(QStringLiteral("Chyba otevření výstupní tabulky<BR>Popis chyby: %s"),
                             {database->GetLastErrorText()}));
        return;
    }
    // Nobody reads the temporary table while the run writes it: the count
    // in its header is written once, when it closes, also after a failure
    // or an interruption, so that it always tells the records written.
    if (auto* dbf = dynamic_cast<IidaDBFTable*>(out.get()))
        dbf->SetHeaderHeld(true);
    TRecordsRun run;
    {
        std::vector<char> outRec(size_t(std::max(out->GetRecordSize(), 1)), 0);
        const auto release = qScopeGuard([&] { out->RecordNull(outRec.data()); });
        int number = 1;
        run = forEachRecord(source, Browser->WithBlobs(), [&](const void* Rec) {
            for (size_t e = 0; e < columns.size(); ++e) {
                const TExportColumn& c = columns[e];
                QVariant value;
                if (c.Split)
                    value = inSet(source, Rec, c, *books);
                else if (!c.Calculated && !WizardKindCoded(c.Type))
                    value = source.GetTrueValue(Rec, c.Field);
                else
                    value = source.GetValue(Rec, c.Field);
                const TidaFieldType type = fields[int(e)].DataType;
                if (VarIsNull(value)) {
                    // A missing number is 0, a missing text empty.
                    if (isTextType(type))
                        value = QString();
                    else if (!isDateType(type))
                        value = 0;
                } else if (isDateType(type) && !c.Split && value.toDouble() == 0) {
                    // Day 0 is no date (the grid shows it empty): the file
                    // gets an empty date rather than 30.12.1899.
                    value = QVariant();
                }
                out->SetValue(outRec.data(), int(e), value);
            }
            if (writeFailed())
                return;
            if (!out->RecordAdd(outRec.data()) && !writeFailed())
                ProgressError(Format(QStringLiteral("Záznam č. %d se nepodařilo exportovat!<BR>Zpráva: %s"),
                                     {number, out->GetLastErrorText()}));
            out->RecordNull(outRec.data());
            ++number;
        });
    }
    int cut = 0;
    if (const auto* dbf = dynamic_cast<const IidaDBFTable*>(out.get()))
        cut = dbf->GetCutCount();
    out->Close();
    const bool failed = writeFailed();
    out.reset();
    if (failed)
        return;
    if (cut > 0)
        ProgressWarning(Format(CutTextsWarning, {cut}));
    if (!moveTable(folder, temporary, table))
        ProgressError(Format(QStringLiteral("Chyba otevření výstupní tabulky<BR>Popis chyby: %s"),
                             {QString(QStringLiteral("Cannot replace ") + QDir(folder).filePath(table + QStringLiteral(".dbf")))}));
    else
        noteInterrupted(run, FileName, total);
}
