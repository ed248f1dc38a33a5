/*
 * Reads and writes a shapefile's geometry through a shapelib handle that the object owns from
 * construction to Close. Reading goes from shapelib's object to content bytes and from there into
 * a shape element; ElementAdd runs the same way backwards. FPos, FBoF and FEof form one cursor
 * shared by ElementRead and both ReadElements, which start it anew at the first record. Appending
 * and clearing keep the header box in FFileHdr and set FChanged, and Close hands that box to
 * shapelib for the header on disk.
 */
#include "kernel/exchange/shp/ShpFile.h"

#include "kernel/base/Exceptions.h"
#include "kernel/base/Format.h"
#include "kernel/base/Log.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/exchange/shp/ShpLib.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaRoutines.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>

namespace {

// The message loop is served at most this often while a callback reads.
constexpr qint64 MessageLoopMs = 100;

SHPHandle handle(void* H) { return static_cast<SHPHandle>(H); }

// The ".shp" of a file name with or without its extension; an existing one
// spelled ".SHP" too, as shapelib finds it.
QString shpPath(const QString& FileName)
{
    const QFileInfo fi(FileName);
    // Any other suffix belongs to the name and is kept: "plan.v2" becomes "plan.v2.shp", while
    // "plan.SHP" stays as it is.
    if (fi.suffix().compare(QStringLiteral("shp"), Qt::CaseInsensitive) == 0)
        return FileName;
    return FileName + QStringLiteral(".shp");
}

bool shpExists(const QString& FileName)
{
    const QString shp = shpPath(FileName);
    const QString base = shp.left(shp.size() - 4);
    return QFileInfo::exists(base + QStringLiteral(".shp")) || QFileInfo::exists(base + QStringLiteral(".SHP"));
}

[[noreturn]] void recordFailed(int Number, const QString& Reason)
{
    throw Exception(Format(QStringLiteral("Záznam %d: %s"), {Number, Reason}));
}

bool rectEmpty(const TShpRect& R) { return R == TShpRect(); }

// Why the pair would not open, named by its real fault in the user's words
// (the library's own text is English advice for programmers).
EidaException OpenFailure(const QString& Shp, const QString& LibraryText)
{
    const QString base = Shp.left(Shp.size() - 4);
    if (!shpExists(Shp))
        return EidaException(idaTblUnknown, 0, QStringLiteral("soubor .shp nebyl nalezen: ") + Shp);
    const QFileInfo shx(base + QStringLiteral(".shx")), upperShx(base + QStringLiteral(".SHX"));
    const qint64 shxSize = shx.exists() ? shx.size() : upperShx.exists() ? upperShx.size() : -1;
    if (shxSize < TShpFileHdrRec::Size || LibraryText.contains(QStringLiteral(".shx"), Qt::CaseInsensitive))
        return EidaException(idaTblTestStructureField, 0,
                             QStringLiteral("soubor .shx chybí nebo je poškozen: ") + shx.filePath());
    return EidaException(idaTblTestStructureField, 0,
                         QStringLiteral("soubor .shp je poškozen nebo není ve formátu Shapefile: ") + Shp);
}

} // namespace

bool TShpFileHdrRec::FromBytes(const QByteArray& Data, TShpFileHdrRec& Hdr)
{
    if (Data.size() < Size)
        return false;
    const char* p = Data.constData();
    // The format mixes byte orders: code and length are big-endian, the fields read from byte 28
    // on little-endian.
    Hdr.Code = qFromBigEndian<int32_t>(p);
    Hdr.FileLength = qFromBigEndian<int32_t>(p + 24);
    Hdr.Version = qFromLittleEndian<int32_t>(p + 28);
    Hdr.ShpKind = qFromLittleEndian<int32_t>(p + 32);
    Hdr.Rect.Pmin.X = qFromLittleEndian<double>(p + 36);
    Hdr.Rect.Pmin.Y = qFromLittleEndian<double>(p + 44);
    Hdr.Rect.Pmax.X = qFromLittleEndian<double>(p + 52);
    Hdr.Rect.Pmax.Y = qFromLittleEndian<double>(p + 60);
    return true;
}

// ---- opening ----------------------------------------------------------------------------

IShpFilePtr TShpFile::Open(const QString& aFileName, TidaTableOpenOptions OpenOptions, TCoordType aCoordType,
                           TUnitOfMeasureType aUoM, TIdaError& Error)
{
    Error = TIdaError();
    try {
        return std::make_shared<TShpFile>(aFileName, OpenOptions, aCoordType, aUoM);
    } catch (const std::exception& e) {
        Error = ExceptionToIdaError(e);
        WriteLogLineFmt(mtWrn, QStringLiteral("Metod: %s.Open, Msg: %s - FileName: %s"),
                        {QStringLiteral("TShpFile"), ExceptionText(e), aFileName});
        return nullptr;
    }
}

TShpFile::TShpFile(const QString& aFileName, TidaTableOpenOptions OpenOptions, TCoordType aCoordType,
                   TUnitOfMeasureType aUoM)
    : FFileName(shpPath(aFileName)), FCoordType(aCoordType), FUoM(aUoM)
{
    FReadOnly = OpenOptions.Contains(ooReadOnly);
    // The collector and the exclusive guard must both live until the files are open: the open hook
    // reads the flag and reports its reasons to the collector.
    TShpLibErrors errors;
    const TShpLibExclusive exclusive(OpenOptions.Contains(ooExclusive));
    SAHooks hooks = ShpLibHooks();
    const QByteArray name = QFile::encodeName(FFileName);
    SHPHandle h = nullptr;
    if (OpenOptions.Contains(ooCanCreate) && !shpExists(FFileName)) {
        h = SHPCreateLL(name.constData(), SHPT_NULL, &hooks);
        // A file held by another program yields a text but no write failure, so it is not removed
        // here.
        if (!h && !errors.WriteFailure().isEmpty()) {
            // What the creation wrote is no shapefile: it goes.
            QFile::remove(FFileName);
            QFile::remove(FFileName.left(FFileName.size() - 4) + QStringLiteral(".shx"));
            throw EidaException(idaTblCreate, 0, errors.WriteFailurePath() + QStringLiteral(": ") + errors.WriteFailure());
        }
        if (!h)
            throw EidaException(idaTblCreate, 0, errors.Text().isEmpty() ? FFileName : errors.Text());
        // The handle from a creation can write and holds an exclusive lock. Closing it and opening
        // anew with "rb" gives the lock and the read-ahead of a read-only file.
        if (FReadOnly) {
            SHPClose(h);
            h = SHPOpenLL(name.constData(), "rb", &hooks);
        }
    } else
        h = SHPOpenLL(name.constData(), FReadOnly ? "rb" : "r+b", &hooks);
    if (!h)
        throw OpenFailure(FFileName, errors.Text());
    FHandle = h;
    if (!TShpFileHdrRec::FromBytes(ShpLibReadAt(h->fpSHP, 0, TShpFileHdrRec::Size), FFileHdr)) {
        // A constructor that throws runs no destructor, so the handle has to be closed by hand
        // here and below.
        Close();
        throw EidaException(idaTblOpened, 0, FFileName);
    }
    if (OpenOptions.Contains(ooTestVersion) && FFileHdr.Version != TShpFileHdrRec::FileVersion) {
        Close();
        throw EidaException(idaTblTestVersionProgramFailed, 0, FFileName);
    }
    First();
}

TShpFile::~TShpFile()
{
    // No exception may leave a destructor. A write failure met by this Close can no longer be
    // asked for, so a writer calls Close first and then GetWriteError.
    try {
        Close();
    } catch (...) {
    }
}

// ---- header and positions ---------------------------------------------------------------

TShpFileHdrRec TShpFile::GetFileHdr() const
{
    TShpFileHdrRec hdr = FFileHdr;
    if (const SHPHandle h = handle(FHandle)) {
        // shapelib counts bytes, the header 16-bit words: an empty file of 100 bytes gives 50.
        hdr.FileLength = int32_t(h->nFileSize / 2);
        hdr.ShpKind = h->nShapeType;
    }
    return hdr;
}

int TShpFile::GetElementCount() const { return FHandle ? handle(FHandle)->nRecords : 0; }

void TShpFile::First()
{
    FPos = 0;
    FBoF = true;
    // An empty or closed file is at its beginning and its end at once, so the read loops do not
    // start.
    FEof = GetElementCount() == 0;
}

void TShpFile::Last()
{
    // The position is the last record itself, index 4 of 5, and 0 in an empty file. FEof is set
    // all the same, so ElementRead after Last returns false, while Prior steps to index 3.
    FPos = std::max(GetElementCount() - 1, 0);
    FBoF = false;
    FEof = true;
}

void TShpFile::Next()
{
    if (FEof)
        return;
    ++FPos;
    FBoF = false;
    FEof = FPos >= GetElementCount();
}

void TShpFile::Prior()
{
    if (FPos == 0)
        return;
    --FPos;
    FEof = false;
    FBoF = FPos == 0;
}

// ---- reading ----------------------------------------------------------------------------

IShpElementPtr TShpFile::readRecord(int Index)
{
    const SHPHandle h = handle(FHandle);
    const int number = Index + 1;
    if (!h)
        recordFailed(number, QStringLiteral("soubor není otevřen"));
    // A record that the index places beyond the end of the main file means
    // a file cut short (a broken download) or a damaged index: said so, with
    // the file, rather than in the library's words about a failed read.
    if (Index >= 0 && Index < h->nRecords && h->panRecOffset && h->panRecSize) {
        // The size counts the content; 8 more bytes are the record header. An offset of 100 and a
        // size of 20 end at 128, so a file of 120 bytes is refused. The sum is formed in 64 bits
        // because large offsets would overflow an int.
        const qint64 end = qint64(h->panRecOffset[Index]) + qint64(h->panRecSize[Index]) + 8;
        if (FShpSize < 0 || !FReadOnly)
            FShpSize = ShpLibFileSize(h->fpSHP);
        const qint64 size = FShpSize;
        if (size >= 0 && end > size)
            recordFailed(number, QStringLiteral("soubor je neúplný nebo poškozený, záznam podle indexu .shx leží "
                                                "za jeho koncem: ") +
                                     FFileName);
    }
    // Built just before the read, so that it holds the messages of this record alone.
    TShpLibErrors errors;
    const TShpObjectPtr obj(SHPReadObject(h, Index));
    if (!obj)
        recordFailed(number, errors.Text().isEmpty() ? QStringLiteral("záznam nelze přečíst") : errors.Text());
    const TShpKind kind = obj->nSHPType;
    // Nil stands for a record without an element, here and where ShpElementByType gives none for
    // the type; a failure is raised instead.
    if (kind == skNullShape)
        return nullptr;
    if (kind != h->nShapeType)
        recordFailed(number, Format(QStringLiteral("tvar typu %s v souboru typu %s"),
                                    {ShpTypeName(kind), ShpTypeName(h->nShapeType)}));
    IShpElementPtr element = ShpElementByType(kind, FCoordType, FUoM);
    if (!element)
        return nullptr;
    const TShpElmCnt content = ShpObjectToContent(*obj);
    TShpElmHdrRec hdr;
    hdr.Number.SetValue(number);
    // The length is in 16-bit words and includes the 4 bytes of the type, which the content lacks.
    // A plain point has 16 content bytes: (4 + 16) / 2 = 10.
    hdr.CntLength.SetValue(int32_t((4 + content.size()) / 2));
    hdr.ShpKind = kind;
    element->SetHdr(hdr);
    if (!element->LoadFromData(content))
        recordFailed(number, Format(QStringLiteral("obsah tvaru %s nelze přečíst"), {ShpTypeName(kind)}));
    return element;
}

bool TShpFile::ElementRead(IShpElementPtr& aElement)
{
    aElement = nullptr;
    FReadError.clear();
    if (FEof)
        return false;
    try {
        aElement = readRecord(FPos);
    } catch (const std::exception& e) {
        // The position stays on the failed record, so another call meets it again; Next steps over
        // it. False also means the end, and an empty FReadError tells the two apart.
        FReadError = ExceptionText(e);
        return false;
    }
    ++FPos;
    FBoF = false;
    FEof = FPos >= GetElementCount();
    return true;
}

TReadResult TShpFile::ReadElements(const TShpCallBack& ShpCallBack, void* Cookie, TProgressMode Progress,
                                   const QString& ProgressCaption)
{
    if (!ShpCallBack)
        return lrOK;
    ProgressInit(Progress, GetElementCount(), ProgressCaption, QStringLiteral("Chcete skutečně přerušit průběh?"));
    const TProgressDoneGuard done;
    try {
        for (First(); !FEof;) {
            const IShpElementPtr element = readRecord(FPos);
            // The cursor moves before the callback runs, so after an abort it stands behind the
            // record that was handed over.
            Next();
            bool abort = false;
            QString log;
            ShpCallBack(element, Cookie, abort, log);
            if (abort)
                return lrAbort;
            if (!log.isEmpty())
                ProgressWarning(log);
            ProgressIncrement(1);
            if (ProgressInterrupted())
                return lrAbort;
        }
        return lrOK;
    } catch (const std::exception& e) {
        WriteLogLineFmt(mtErr, QStringLiteral("Metod: %s.ReadElements, Msg: %s - FileName: %s"),
                        {QStringLiteral("TShpFile"), ExceptionText(e), FFileName});
        // The run's list tells the user which record stopped the read and
        // why, before the caller's summary.
        ProgressError(ExceptionText(e));
        return lrError;
    }
}

TReadResult TShpFile::ReadElements(const TShpCallBack& ShpCallBack, void* Cookie, QString& LogText)
{
    LogText.clear();
    if (!ShpCallBack)
        return lrOK;
    try {
        QElapsedTimer served;
        served.start();
        for (First(); !FEof;) {
            const IShpElementPtr element = readRecord(FPos);
            Next();
            bool abort = false;
            // Cleared for each record, so on return LogText holds what the last callback set, or
            // the reason of an error.
            LogText.clear();
            ShpCallBack(element, Cookie, abort, LogText);
            // Measured by time, because serving the loop at each small record would slow the read.
            // The handlers run here may touch this object; if one closes the file, FEof is set and
            // the loop ends.
            if (served.elapsed() >= MessageLoopMs) {
                QCoreApplication::processEvents();
                served.restart();
            }
            if (abort)
                return lrAbort;
        }
        return lrOK;
    } catch (const std::exception& e) {
        LogText = ExceptionText(e);
        return lrError;
    }
}

// ---- writing ----------------------------------------------------------------------------

bool TShpFile::ElementAdd(const IShpElementPtr& aElement)
{
    const SHPHandle h = handle(FHandle);
    if (!aElement || !h || FReadOnly)
        return false;
    const TShpKind kind = aElement->GetShpKind();
    // A typed file takes its own type; one still without a type takes a type for which
    // ShpElementByType makes an element.
    if (h->nShapeType != skNullShape ? kind != h->nShapeType : !ShpElementByType(kind, FCoordType, FUoM))
        return false;
    aElement->SetNumber(h->nRecords + 1);
    const TShpObjectPtr obj = ShpContentToObject(kind, aElement->SaveToData());
    if (!obj)
        return false;
    // shapelib keeps the type it was created with; a file without a type
    // takes the first element's before shapelib writes it.
    const int oldType = h->nShapeType;
    h->nShapeType = kind;
    TShpLibErrors errors;
    if (SHPWriteObject(h, -1, obj.get()) < 0) {
        h->nShapeType = oldType;
        noteWriteFailure(errors);
        return false;
    }
    TMapRectF box = ShpToMapRect(aElement->GetBasicRect(), FCoordType, FUoM);
    // The box starts from the header read at opening, so the extent recorded there is kept. A
    // default box is left out, or its corners would stretch the union.
    if (!rectEmpty(FFileHdr.Rect))
        box = UnionRectF(box, ShpToMapRect(FFileHdr.Rect, FCoordType, FUoM));
    FFileHdr.Rect = MapToShpRect(box, FCoordType);
    FFileHdr.ShpKind = kind;
    FChanged = true;
    return true;
}

bool TShpFile::Clear()
{
    const SHPHandle h = handle(FHandle);
    if (!h || FReadOnly)
        return false;
    TShpLibErrors errors;
    if (!ShpLibTruncate(h->fpSHP, TShpFileHdrRec::Size) || !ShpLibTruncate(h->fpSHX, TShpFileHdrRec::Size)) {
        noteWriteFailure(errors);
        return false;
    }
    // shapelib keeps its own counters and places the next record at nFileSize, so they must follow
    // the cut: the next element goes to byte 100 as record 1.
    h->nRecords = 0;
    h->nFileSize = TShpFileHdrRec::Size;
    h->bUpdated = 1;
    FFileHdr.Rect = TShpRect();
    FChanged = true;
    First();
    return true;
}

void TShpFile::Close()
{
    const SHPHandle h = handle(FHandle);
    if (!h)
        return;
    // Dropped first, so a second Close, such as the destructor's after an explicit one, returns at
    // once.
    FHandle = nullptr;
    if (FChanged && !FReadOnly) {
        // shapelib writes the header from these: the box of the elements,
        // no Z and M ranges.
        h->adBoundsMin[0] = FFileHdr.Rect.Pmin.X;
        h->adBoundsMin[1] = FFileHdr.Rect.Pmin.Y;
        h->adBoundsMax[0] = FFileHdr.Rect.Pmax.X;
        h->adBoundsMax[1] = FFileHdr.Rect.Pmax.Y;
        for (int i = 2; i < 4; ++i)
            h->adBoundsMin[i] = h->adBoundsMax[i] = 0;
        h->bUpdated = 1;
    }
    FChanged = false;
    FEof = true;
    // SHPClose returns no result; a failure reaches this object through the hooks and the
    // collector, which must exist before the call.
    TShpLibErrors errors;
    SHPClose(h);
    // The header and the whole index are written here: on a full disk this
    // is where the pair is left unfinished.
    noteWriteFailure(errors);
}

void TShpFile::noteWriteFailure(const TShpLibErrors& Errors)
{
    // Text and path are set together from the first failure, since later ones may just follow from
    // it.
    if (FWriteError.isEmpty() && !Errors.WriteFailure().isEmpty()) {
        FWriteError = Errors.WriteFailure();
        FWriteErrorFile = Errors.WriteFailurePath();
    }
}
