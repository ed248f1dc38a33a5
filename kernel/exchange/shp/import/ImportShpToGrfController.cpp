#include "kernel/exchange/shp/import/ImportShpToGrfController.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/DbActions.h"
#include "kernel/base/Format.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/ArchiveMgr.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/exchange/ExportController.h"
#include "kernel/exchange/import/ActiveFileImport.h"
#include "kernel/exchange/import/ImportRun.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/grffiles/GrfSpatialIndex.h"
#include "kernel/objects/AreaDisplay.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/objects/ObjectFactory.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>
#include <QScopeGuard>
#include <cmath>

const QString TImportShpToGrfController::ArchiveCaption = QStringLiteral("Import grafiky z Shp");
const QString TImportShpToGrfController::ProgressCaption = QStringLiteral("Průběh operace");
const QString TImportShpToGrfController::MsgBadRecord =
    QStringLiteral("<B>Nekorektní entita!</B><BR>Číslo entity: <I>%d</I><BR>Soubor: <I>%s</I>");
const QString TImportShpToGrfController::SourceSubject = QStringLiteral("soubor formátu shapefile");
const QString TImportShpToGrfController::AppDataNewIdtMethod = QStringLiteral("NewIdtMethod");
const QString TImportShpToGrfController::MsgLevelRefused =
    QStringLiteral("Nemáte oprávnění importovat do hladiny %d aktivního souboru %s!");

const QString TImportShpToGrfController::MsgOutOfRange =
    QStringLiteral("<B>Soubor nelze importovat!</B><BR>Soubor: <I>%s</I><BR>Rozsah souřadnic souboru: <I>%s</I><BR>"
                   "Takové souřadnice nelze převést do souřadnic S-JTSK, které grafický soubor ukládá. "
                   "Nebylo nic zapsáno.<BR>Očekává se: <I>%s</I>");

const QString TImportShpToGrfController::MsgIndexFailed =
    QStringLiteral("<B>Prostorový index souboru se nepodařilo vytvořit, cílový soubor zůstal beze změny!</B><BR>"
                   "Databáze: <I>%s</I><BR>Soubor: <I>%s</I><BR>Popis chyby: <I>%s</I>");

namespace {

const QString msgWriteFailed = QStringLiteral("<B>Objekt se nepodařilo zapsat!</B><BR>Objekt: <I>%s</I><BR>"
                                              "Databáze: <I>%s</I><BR>Soubor: <I>%s</I><BR>Popis chyby: <I>%s</I>");

const QString keySourceFileName = QStringLiteral("SourceFileName");
const QString keyGrfLevel = QStringLiteral("GrfLevel");
const QString keyCoordType = QStringLiteral("CoordType");
const QString keyUoM = QStringLiteral("UnitOfMeasureType");
const QString keyNewIdtMethod = QStringLiteral("NewIdtMethod");

// The graphic kinds of the templates, by TShpFileType.
constexpr uint8_t templateKinds[3] = {1, 2, 3};

std::shared_ptr<ILayerGRF> grfLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? layers->GetGrf() : nullptr;
}

// The attributes of a template that the configuration keeps: those that
// have a value to edit.
QList<TGrfAttrKind> keptAttrKinds(const IGrfObject& Template)
{
    QList<TGrfAttrKind> out;
    const TGrfAttrKinds kinds = Template.GetAttrKinds();
    for (int k = 0; k < GrfAttrKindCount; ++k) {
        const auto kind = TGrfAttrKind(k);
        if (!kinds.Contains(kind))
            continue;
        const TGrfAttrType type = GrfAttrDef(kind).AttrType;
        if (type != atNone && type != atParams)
            out << kind;
    }
    return out;
}

// How a value of the configuration is stored: by its own type, a number as
// a number, a Boolean as one, anything else as text.
enum TStoredForm { sfBoolean, sfFloat, sfInteger, sfText };

TStoredForm storedFormOf(const QVariant& Value)
{
    switch (Value.typeId()) {
    case QMetaType::Bool:
        return sfBoolean;
    case QMetaType::Double:
    case QMetaType::Float:
        return sfFloat;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return sfInteger;
    default:
        return sfText;
    }
}

void writeTyped(IMapCfgStorage& Cfg, const QString& Section, const QString& Ident, const QVariant& Value)
{
    switch (storedFormOf(Value)) {
    case sfBoolean:
        Cfg.WriteBoolean(Section, Ident, Value.toBool());
        break;
    case sfFloat:
        Cfg.WriteFloat(Section, Ident, Value.toDouble());
        break;
    case sfInteger:
        Cfg.WriteInt64(Section, Ident, Value.toLongLong());
        break;
    case sfText:
        Cfg.WriteString(Section, Ident, Value.toString());
        break;
    }
}

// Read back as writeTyped stored it, Current the default and the type.
QVariant readTyped(const IMapCfgStorage& Cfg, const QString& Section, const QString& Ident, const QVariant& Current)
{
    QVariant read;
    switch (storedFormOf(Current)) {
    case sfBoolean:
        return Cfg.ReadBoolean(Section, Ident, Current.toBool());
    case sfFloat:
        read = Cfg.ReadFloat(Section, Ident, Current.toDouble());
        break;
    case sfInteger:
        read = qlonglong(Cfg.ReadInt64(Section, Ident, Current.toLongLong()));
        break;
    case sfText:
        read = Cfg.ReadString(Section, Ident, Current.toString());
        break;
    }
    if (Current.isValid() && !read.convert(Current.metaType()))
        return Current;
    return read;
}

} // namespace

TImportShpToGrfController::TImportShpToGrfController()
{
    for (int i = 0; i < 3; ++i)
        FGrfAttrObjects[i] = std::dynamic_pointer_cast<IGrfObject>(CreateMapObjectByKind(templateKinds[i]));
}

TImportShpToGrfController::~TImportShpToGrfController() = default;

QString TImportShpToGrfController::ExtentRefusal(const TShpRect& Rect, TCoordType CoordType, TUnitOfMeasureType UoM)
{
    const auto text = [](double V) { return QString::number(V, 'f', 3); };
    const QString extent = QStringLiteral("X %1 až %2, Y %3 až %4")
                               .arg(text(Rect.Pmin.X), text(Rect.Pmax.X), text(Rect.Pmin.Y), text(Rect.Pmax.Y));
    for (const double x : {Rect.Pmin.X, Rect.Pmax.X})
        for (const double y : {Rect.Pmin.Y, Rect.Pmax.Y}) {
            TMapCoordF p;
            if (!std::isfinite(x) || !std::isfinite(y) || !ShpToMapCoord(TShpCoord{x, y}, CoordType, UoM, p) ||
                p.X < 0 || p.Y < 0)
                return extent;
        }
    // Either form of S-JTSK, not both: an extent that crosses zero is in
    // neither (local coordinates, another system).
    const auto crosses = [](double Min, double Max) { return Min < 0 && Max > 0; };
    if (CoordType == ctJTSK && (crosses(Rect.Pmin.X, Rect.Pmax.X) || crosses(Rect.Pmin.Y, Rect.Pmax.Y) ||
                                (Rect.Pmax.X < 0) != (Rect.Pmax.Y < 0)))
        return extent;
    return QString();
}

const QString TImportShpToGrfController::MsgForeignSystem =
    QStringLiteral("<B>Soubor nelze importovat!</B><BR>Soubor: <I>%s</I><BR>Souřadnicový systém souboru (.prj): "
                   "<I>%s</I><BR>Import převádí jen souřadnice S-JTSK a zeměpisné souřadnice WGS84. "
                   "Nebylo nic zapsáno.");

TImportShpToGrfController::TPrjSystem TImportShpToGrfController::PrjSystem(const QString& ShpFileName, QString& Name)
{
    Name.clear();
    const QFileInfo shp(ShpFileName);
    QFile prj;
    for (const QString& ext : {QStringLiteral(".prj"), QStringLiteral(".PRJ"), QStringLiteral(".Prj")}) {
        prj.setFileName(shp.path() + QLatin1Char('/') + shp.completeBaseName() + ext);
        if (prj.exists())
            break;
    }
    if (!prj.exists() || !prj.open(QIODevice::ReadOnly))
        return psNone;
    const QString wkt = QString::fromLatin1(prj.read(64 * 1024)).trimmed();
    if (wkt.isEmpty())
        return psNone;
    // The first quoted name after a key: PROJCS["name", ...
    const auto nameAfter = [&wkt](const QString& Key) {
        static const QRegularExpression quoted(QStringLiteral(R"re(^\s*\[\s*"([^"]*)")re"));
        const qsizetype at = wkt.indexOf(Key, 0, Qt::CaseInsensitive);
        if (at < 0)
            return QString();
        const QRegularExpressionMatch m = quoted.match(wkt.mid(at + Key.size()));
        return m.hasMatch() ? m.captured(1) : QString();
    };
    const QString projected = nameAfter(QStringLiteral("PROJCS"));
    const QString geographic = nameAfter(QStringLiteral("GEOGCS"));
    const QString datum = nameAfter(QStringLiteral("DATUM"));
    const auto has = [](const QString& Text, std::initializer_list<const char*> Parts) {
        for (const char* part : Parts)
            if (Text.contains(QLatin1String(part), Qt::CaseInsensitive))
                return true;
        return false;
    };
    if (!projected.isEmpty()) {
        Name = projected;
        // S-JTSK in the Křovák projection, south-west or east-north.
        if (has(projected, {"S-JTSK", "S_JTSK", "Krovak"}) && has(wkt, {"Krovak"}))
            return psJtsk;
        return psOther;
    }
    if (!geographic.isEmpty()) {
        Name = geographic;
        if (has(geographic, {"WGS 84", "WGS_1984", "WGS84"}) || has(datum, {"WGS_1984", "WGS 84", "WGS84"}))
            return psWgs;
        return psOther;
    }
    Name = wkt.left(60);
    return psOther;
}

bool TImportShpToGrfController::CoordTypeOfPrj(const QString& ShpFileName, TCoordType& CoordType)
{
    QString name;
    switch (PrjSystem(ShpFileName, name)) {
    case psNone:
        return true;
    case psJtsk:
        CoordType = ctJTSK;
        return true;
    case psWgs: {
        // A .prj that says degrees over coordinates that are no degrees
        // (GDAL names WGS84 for any GeoJSON it converts) is no guide: the
        // file goes in as the user chose.
        QFile shp(ShpFileName);
        QByteArray header;
        if (shp.open(QIODevice::ReadOnly))
            header = shp.read(100);
        if (header.size() == 100) {
            const auto at = [&header](int Offset) { return qFromLittleEndian<double>(header.constData() + Offset); };
            const double xmin = at(36), ymin = at(44), xmax = at(52), ymax = at(60);
            if (!(std::abs(xmin) <= 180 && std::abs(xmax) <= 180 && std::abs(ymin) <= 90 && std::abs(ymax) <= 90))
                return true;
        }
        CoordType = ctWGS;
        return true;
    }
    case psOther:
        break;
    }
    MessageErrorFmt(MsgForeignSystem, {ShpFileName, name});
    return false;
}

QString TImportShpToGrfController::BadRecordsText(const QList<int>& Numbers)
{
    if (Numbers.isEmpty())
        return QString();
    QStringList shown;
    for (qsizetype i = 0; i < Numbers.size() && i < 10; ++i)
        shown << QString::number(Numbers.at(i));
    if (Numbers.size() > 10)
        shown << QStringLiteral("…");
    return Format(QStringLiteral("<br>Nekorektních entit, které nebyly importovány: %d (čísla %s)"),
                  {int(Numbers.size()), shown.join(QStringLiteral(", "))});
}

bool TImportShpToGrfController::RefuseExtent(const IShpFile& Source, TCoordType CoordType, TUnitOfMeasureType UoM)
{
    const QString refusal = ExtentRefusal(Source.GetFileHdr().Rect, CoordType, UoM);
    if (refusal.isEmpty())
        return false;
    MessageErrorFmt(MsgOutOfRange, {Source.GetFileName(), refusal,
                                        CoordType == ctWGS
                                            ? QStringLiteral("zeměpisné souřadnice WGS84 (zeměpisná délka jako X, "
                                                             "šířka jako Y) v rozsahu 40° až 60° s. š. a 5° až 25° v. d.")
                                            : QStringLiteral("S-JTSK ve tvaru východ-sever, obě souřadnice záporné "
                                                             "(EPSG:5514, „S-JTSK / Krovak East North“), nebo "
                                                             "obě kladné")});
    return true;
}

IGrfObjectPtr TImportShpToGrfController::TemplateOfKind(uint8_t Kind) const
{
    for (int i = 0; i < 3; ++i)
        if (templateKinds[i] == Kind)
            return FGrfAttrObjects[i];
    return nullptr;
}

bool TImportShpToGrfController::LevelPermitted(const QString& Table) const
{
    const auto layer = grfLayer();
    const IGrfAppInterfacePtr app = layer ? layer->GetApp() : nullptr;
    if (!app)
        return true;
    QString logText;
    if (app->GetActionLevelPermited(dbaShpImport, FGrfLevel) &&
        app->FileAccessAction(Table, FGrfLevel, dbaShpImport, logText))
        return true;
    MessageWarning(Format(MsgLevelRefused, {int(FGrfLevel), Table}) +
                   (logText.isEmpty() ? QString() : QStringLiteral("<BR>") + logText));
    return false;
}

IShpFilePtr TImportShpToGrfController::OpenSource() const
{
    return OpenShpSource(FSourceFileName, FRunCoordType, FUoM);
}

IShpFilePtr TImportShpToGrfController::OpenShpSource(const QString& FileName, TCoordType CoordType,
                                                     TUnitOfMeasureType UoM)
{
    TIdaError error;
    IShpFilePtr file = TShpFile::Open(FileName, TidaTableOpenOptions{ooReadOnly}, CoordType, UoM, error);
    if (!file) {
        const QFileInfo info(FileName);
        MessageOpenError(SourceSubject, info.path(), info.fileName(), error);
    }
    return file;
}

void TImportShpToGrfController::Import()
{
    const TActiveFileImport bracket(ArchiveCaption, dbaShpImport);
    FDestFile = bracket.DestFile();
    if (!FDestFile)
        return;
    // The rights the wizard offers its choices by hold for whoever runs the
    // import: the level must be open to the import for this user, and the
    // free numbering is for those who may number freely.
    if (!LevelPermitted(FDestFile->GetTableName()))
        return;
    FNewIdtMethod = PermittedNewIdtMethod(FNewIdtMethod);
    // A file of a coordinate system the import cannot convert is refused
    // whole, before anything is written; one of S-JTSK or WGS84 is read as
    // its .prj says.
    FRunCoordType = FCoordType;
    if (!CoordTypeOfPrj(FSourceFileName, FRunCoordType)) {
        FLastResult = lrError;
        return;
    }
    FSourceFile = OpenSource();
    if (!FSourceFile)
        return;
    // A file in a form the graphic file cannot store is refused whole,
    // before anything is written, not object by object.
    if (RefuseExtent(*FSourceFile, FRunCoordType, FUoM)) {
        FLastResult = lrError;
        return;
    }

    FDestCount = 0;
    FFailures.Clear();
    FBadRecords.clear();
    FDestUser = bracket.User();
    FDestTime = bracket.Time();
    // What the run writes lasts only when the file was read to its end or
    // the user stopped it.
    TImportRun run(FDestFile);
    // Unique numbers for the whole file at once: one write of the number
    // lock instead of one per object. What is not handed out goes back
    // inside the run, so a run rolled back takes its numbers back with it.
    auto reserved = qScopeGuard([this] { FDestFile->ReleaseIdtNumbers(); });
    if (FNewIdtMethod == nimUnique)
        FDestFile->ReserveIdtNumbers(
            TGrfIdts(FSourceFile->GetElementCount(),
                     TGrfIdt::Make(templateKinds[ShpTypeToFileType(FSourceFile->GetFileHdr().ShpKind)], FGrfLevel, 0, 0)));
    // Into a file that holds no more objects than the shapefile brings, the
    // spatial index is packed once at the end instead of growing by every
    // object (a tree of 200 000 rectangles took a fifth of the run).
    TGrfBulkFill indexes(FDestFile->GetDataSource(), FSourceFile->GetElementCount());
    FLastResult = FSourceFile->ReadElements(
        [this](const IShpElementPtr& Element, void* Cookie, bool& Abort, QString& LogText) {
            ImportElement(Element, Cookie, Abort, LogText);
        },
        nullptr, pmProgress, ProgressCaption);
    // Without its server, or with the run's transaction given up by the
    // store, the run's commit tells, and nothing else is tried.
    const bool indexFailed = FLastResult != lrError && !FFailures.ConnectionLost() && !FFailures.StoreGaveUp() &&
                             !indexes.Restore();
    if (indexFailed) {
        MessageErrorFmt(MsgIndexFailed, {FDestFile->GetDatabaseName(), FDestFile->GetTableName(),
                                         FDestFile->GetLastErrorStr()});
        FLastResult = lrError;
        FDestCount = 0;
    }
    const bool nothingWritten = FFailures.NothingWritten(FLastResult, FDestCount);
    if (nothingWritten)
        FLastResult = lrError;
    reserved.dismiss();
    FDestFile->ReleaseIdtNumbers();
    run.Finish(FLastResult);

    const QString count = FloatToStrGrouped(0, false, FDestCount);
    switch (FLastResult) {
    case lrOK:
        MessageInfo(QStringLiteral("Import úspěšně dokončen.<br>Naimportováno ") + count + QStringLiteral(" objektů") +
                    BadRecordsText(FBadRecords));
        break;
    case lrAbort:
        MessageInfo(QStringLiteral("Import přerušen uživatelem..<br>Naimportováno ") + count +
                    QStringLiteral(" objektů") + BadRecordsText(FBadRecords));
        break;
    default:
        if (!indexFailed)
            MessageError(nothingWritten ? FFailures.Message(FSourceFile->GetFileName()) + BadRecordsText(FBadRecords)
                                        : QStringLiteral("Chyba při čtení zdrojového souboru!"));
        break;
    }
    if (FLastResult != lrError && FDestCount > 0)
        bracket.OfferToShowImported();
}

void TImportShpToGrfController::ImportElement(const IShpElementPtr& Element, void*, bool&, QString&)
{
    if (!Element)
        return;
    IGrfObjectPtr obj = Element->SaveToGrf();
    if (!obj) {
        // A record that cannot be converted is a failed one: a run of
        // nothing else is no success.
        const QString line = Format(MsgBadRecord, {Element->GetNumber(), FSourceFile ? FSourceFile->GetFileName()
                                                                                     : FSourceFileName});
        FFailures.Add(line);
        FBadRecords << Element->GetNumber();
        ProgressWarning(line);
        return;
    }
    obj->SetLayerType(ltGrf);
    obj->SetIdt(TGrfIdt::Make(obj->GetKind(), FGrfLevel, 0, 0));
    obj->SetTableExtDbCount(0);
    obj->SetCreationTime(FDestTime);
    obj->SetUpdateTime(FDestTime);
    obj->SetCreationUser(FDestUser);
    obj->SetUpdateUser(FDestUser);
    CopyTemplateDisplay(TemplateOfKind(obj->GetKind()), *obj);

    QString logText;
    if (!PassImportHooks(dbaShpImport, obj, AppDataNewIdtMethod, FNewIdtMethod, logText,
                         [this](IGrfObject& Accepted) { Accepted.SetStore2(int32_t(FNewIdtMethod)); }))
        return;

    if (obj->GetNumber() == 0 || FDestFile->ObjectExists(obj->GetIdt())) {
        const int32_t number = NewIdtNumber(*FDestFile, FNewIdtMethod, obj->GetIdt(), logText);
        if (number == 0) {
            FFailures.Report(logText, logText);
            return;
        }
        obj->SetNumber(number);
    }
    // The number is new or was checked free above: the object is added, not
    // looked up again.
    if (FDestFile->ObjectInsert(obj, true)) {
        ++FDestCount;
        return;
    }
    FFailures.WriteFailed(*FDestFile, Format(msgWriteFailed, {GrfIdtToStr(obj->GetIdt()), FDestFile->GetDatabaseName(),
                                                              FDestFile->GetTableName(), FDestFile->GetLastErrorStr()}));
}

void TImportShpToGrfController::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    const QString section = TExportController::ControllerSection(Section);
    FSourceFileName = Cfg->ReadString(section, keySourceFileName, FSourceFileName);
    FGrfLevel = Cfg->ReadWord(section, keyGrfLevel, FGrfLevel);
    const uint8_t coord = Cfg->ReadByte(section, keyCoordType, ctJTSK);
    FCoordType = coord <= ctWGS ? TCoordType(coord) : ctJTSK;
    const uint8_t uom = Cfg->ReadByte(section, keyUoM, uomtMetre);
    FUoM = uom <= uomtMillimetre ? TUnitOfMeasureType(uom) : uomtMetre;
    const uint8_t method = Cfg->ReadByte(section, keyNewIdtMethod, nimUnique);
    FNewIdtMethod = method <= nimFree ? TNewIdtMethod(method) : nimUnique;
    LoadTemplates(*Cfg, section, FGrfAttrObjects);
}

void TImportShpToGrfController::LoadTemplates(const IMapCfgStorage& Cfg, const QString& Section,
                                              const std::array<IGrfObjectPtr, 3>& Templates)
{
    for (int i = 0; i < 3; ++i) {
        const IGrfObjectPtr& t = Templates[i];
        if (!t)
            continue;
        for (TGrfAttrKind kind : keptAttrKinds(*t)) {
            const QString ident = QString::number(i) + u'\\' + GrfAttrDef(kind).Name;
            t->SetAttributeByKind(kind, readTyped(Cfg, Section, ident, t->GetAttributeByKind(kind)));
        }
    }
}

void TImportShpToGrfController::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    if (!Cfg)
        return;
    const QString section = TExportController::ControllerSection(Section);
    Cfg->WriteString(section, keySourceFileName, FSourceFileName);
    Cfg->WriteWord(section, keyGrfLevel, FGrfLevel);
    Cfg->WriteByte(section, keyCoordType, FCoordType);
    Cfg->WriteByte(section, keyUoM, FUoM);
    Cfg->WriteByte(section, keyNewIdtMethod, FNewIdtMethod);
    SaveTemplates(*Cfg, section, FGrfAttrObjects);
}

void TImportShpToGrfController::SaveTemplates(IMapCfgStorage& Cfg, const QString& Section,
                                              const std::array<IGrfObjectPtr, 3>& Templates)
{
    for (int i = 0; i < 3; ++i) {
        const IGrfObjectPtr& t = Templates[i];
        if (!t)
            continue;
        for (TGrfAttrKind kind : keptAttrKinds(*t))
            writeTyped(Cfg, Section, QString::number(i) + u'\\' + GrfAttrDef(kind).Name, t->GetAttributeByKind(kind));
    }
}
