// The display values of a graphic file's columns, which the database layer
// asks cell by cell while a browser shows the table: the calculated columns
// have no stored value, and several stored ones are shown readable. They are
// for display only and never written back.
//
// A browser asks the six columns built from the object one by one for every
// visible row, so the object of the last row asked is kept until another row
// (or another content of the same row) comes.
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/GrfColumns.h"
#include "kernel/grffiles/GrfLayerQuery.h"

#include "kernel/base/CoordText.h"
#include "kernel/base/Format.h"
#include "kernel/base/AnsiText.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Sjtsk.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjLevelsIntf.h"
#include "kernel/objects/ObjTextIntf.h"
#include "kernel/objects/ObjectFactory.h"

namespace {

// Positions of the stored columns in a row (the table's definition order).
enum : int {
    fiKind, fiLevel, fiSpecif, fiNumber, fiRectY1, fiRectX1, fiRectY2, fiRectX2, fiCreationTime,
    fiCreationUser, fiUpdateTime, fiUpdateUser, fiExpireTime, fiVersion, fiStore1, fiStore2, fiData
};

constexpr uint8_t TextKind = 4;

bool IsGrfKind(uint8_t Kind) { return Kind >= 1 && Kind <= 9; }

// The centre of the row's rectangle in metres.
TMapCoordF RowCentre(IidaDataSource& T, const void* Row)
{
    const double y1 = T.GetTrueValue(Row, fiRectY1).toDouble(), x1 = T.GetTrueValue(Row, fiRectX1).toDouble();
    const double y2 = T.GetTrueValue(Row, fiRectY2).toDouble(), x2 = T.GetTrueValue(Row, fiRectX2).toDouble();
    return TMapCoordF((y1 + y2) / 2000, (x1 + x2) / 2000);
}

// Degrees, minutes of the fraction and seconds of the rest.
QString DegreesText(double Degrees) { return FormatDegrees(2, Degrees); }

// The column names the rules answer, without regard to case.
struct TColumnName
{
    const QString& Name;
    bool operator==(const char* Other) const { return Name.compare(QLatin1String(Other), Qt::CaseInsensitive) == 0; }
};

} // namespace

IGrfObjectPtr TGrfFile::GrfObjectFromRec(const TGrfFileRec& Rec, QString& LogText)
{
    LogText.clear();
    if (!IsGrfKind(Rec.Idt.Kind))
        return nullptr;
    const auto obj = std::dynamic_pointer_cast<IGrfObject>(CreateMapObjectByKind(Rec.Idt.Kind));
    if (!obj) {
        LogText = QStringLiteral("neznámý druh objektu %1").arg(Rec.Idt.Kind);
        return nullptr;
    }
    if (!obj->LoadFromData(Rec, LogText))
        return nullptr;
    obj->SetLayerType(FLayerType);
    obj->SetTable(GetFullName());
    return obj;
}

const TGrfFile::TColumnObject& TGrfFile::ColumnObject(IidaDataSource& Table, const void* Row)
{
    // The row's stream reference is held while the object is kept, so an
    // equal pointer means the same read of the row, never a recycled address.
    const TGrfIdt idt = TGrfFile::RowIdt(Table, Row);
    const IStreamPtr data = Table.GetTrueValue(Row, fiData).value<IStreamPtr>();
    const TDateTime updateTime = Table.GetTrueValue(Row, fiUpdateTime).toDouble();
    const uint16_t version = uint16_t(Table.GetTrueValue(Row, fiVersion).toUInt());
    TColumnObject& c = FColumnObject;
    if (c.Built && c.Idt == idt && c.Data == data && c.UpdateTime == updateTime && c.Version == version)
        return c;
    c = TColumnObject();
    c.Idt = idt;
    c.Data = data;
    c.UpdateTime = updateTime;
    c.Version = version;
    c.Obj = GrfObjectFromRec(RowToRec(Table, Row), c.LogText);
    c.Built = true;
    return c;
}

void TGrfFile::StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value)
{
    (void)FieldIndex;
    if (!FTable || !Rec)
        return;
    IidaDataSource& t = *FTable;
    const TColumnName is{FieldName};
    try {
        if (is == "Kind") {
            const QString& name = GrfKindNames[uint8_t(t.GetTrueValue(Rec, fiKind).toUInt())];
            Value = name.isEmpty() ? QStringLiteral("???") : name;
        } else if (is == "Level") {
            if (const auto levels = GrfCachedLevels(FLayerType, FDatabaseName, FTableName, FPassword))
                Value = levels->GetLevelShortName(uint16_t(t.GetTrueValue(Rec, fiLevel).toUInt()),
                                                  QStringLiteral("???"), true);
        } else if (is == "Specif") {
            // Specifications are the graphic-file application's: other
            // layers' files show none.
            if (FLayerType != ltGrf) {
                Value = QString();
                return;
            }
            const ILayerGRFPtr layer = GrfLayer();
            if (const IGrfAppInterfacePtr app = layer ? layer->GetApp() : nullptr) {
                const int32_t specif = t.GetTrueValue(Rec, fiSpecif).toInt();
                switch (app->GrfSpecifMode()) {
                case 0: Value = QString(); break;
                case 1: Value = QString::number(specif); break;
                default: Value = app->GrfSpecifAsText(specif); break;
                }
            }
        } else if (is == "RectY1" || is == "RectX1" || is == "RectY2" || is == "RectX2") {
            const int field = is == "RectY1" ? fiRectY1 : is == "RectX1" ? fiRectX1 : is == "RectY2" ? fiRectY2 : fiRectX2;
            Value = t.GetTrueValue(Rec, field).toDouble() / 1000;
        } else if (is == "Latitude" || is == "Longitude") {
            double latitude = 0, longitude = 0;
            JtskToWgs84(RowCentre(t, Rec), latitude, longitude);
            Value = DegreesText(is == "Latitude" ? latitude : longitude);
        } else if (is == "CreationUser" || is == "UpdateUser") {
            const ISysAdminMgrPtr sysAdmin = Map ? Map->GetSysAdmin() : nullptr;
            const QString name = sysAdmin ? sysAdmin->GetUserName(Value.toUInt()) : QString();
            // Without a name the stored number stays.
            if (!name.isEmpty())
                Value = name;
        } else if (is == "ExpireTime") {
            const TDateTime expire = t.GetTrueValue(Rec, fiExpireTime).toDouble();
            if (expire >= NeverExpireTime)
                Value = QStringLiteral("neomezeně");
            else {
                // Without a server client the local clock decides.
                const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
                if (expire < (asc ? asc->ServerTime() : Now()))
                    Value = QString(QStringLiteral("x ") + DateTimeToStr(expire));
            }
        } else if (is == "Version") {
            const TVersion v = TVersion::FromWord(uint16_t(t.GetTrueValue(Rec, fiVersion).toUInt()));
            Value = Format(QStringLiteral("%d.%d"), {int(v.Major), int(v.Minor)});
        } else if (is == "ObjectName" || is == "Gid" || is == "Text" || is == "Position" || is == "LineLength" ||
                   is == "AreaSize") {
            const TColumnObject& c = ColumnObject(t, Rec);
            if (!c.Obj) {
                if (is == "ObjectName")
                    Value = QString(GrfIdtToStr(c.Idt) + u' ' + c.LogText);
                return;
            }
            IGrfObject& obj = *c.Obj;
            if (is == "ObjectName") {
                const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
                if (layers && layers->GetLayer(FLayerType))
                    Value = obj.GetObjectName();
            } else if (is == "Gid")
                Value = qlonglong(obj.GetGid());
            else if (is == "Text") {
                if (c.Idt.Kind == TextKind) {
                    if (const auto* text = dynamic_cast<const IObjText*>(&obj))
                        Value = text->GetText();
                } else {
                    const ILayerGRFPtr layer = FLayerType == ltGrf ? GrfLayer() : nullptr;
                    const ILayerGRFCfgPtr cfg = layer ? layer->GetCfg() : nullptr;
                    Value = obj.GetLabelText(cfg ? cfg->GetActiveLabelTheme() : 0);
                }
            } else if (is == "Position") {
                if (const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr)
                    Value = FormatCoord(obj.GetOrigin(), cfg->GetCoordFormat(), QStringLiteral("[%s, %s]"));
            } else if (is == "LineLength")
                Value = obj.LineLength();
            else
                Value = obj.AreaSize();
        } else if (is == "Select" || is == "Clip") {
            if (FLayerType != ltGrf)
                return;
            const ISelectFilePtr sel = GrfActiveSelection();
            if (!sel)
                return;
            // The layer's selection holds objects of its own file only.
            const bool ours =
                SameText(sel->GetGrfTableName(), FTableName) && SameText(sel->GetDatabaseName(), FDatabaseName);
            const TGrfIdt idt = RowIdt(t, Rec);
            if (is == "Select")
                Value = ours && sel->Exists(idt);
            else if (ours)
                Value = QString(FloatToStrGrouped(1, false, sel->Clip(idt) * 100) + QStringLiteral(" %"));
        } else if (is == "Lock") {
            if (const auto text = GrfLockText(FDatabaseName, FTableName, RowIdt(t, Rec)))
                Value = *text;
        } else if (is == "Documents") {
            if (FDocFile)
                Value = GrfDocumentCount(*FDocFile, RowIdt(t, Rec));
        } else if (is == "DocumentsName") {
            if (FDocFile)
                Value = GrfDocumentNames(*FDocFile, RowIdt(t, Rec));
        }
    } catch (const std::exception& e) {
        // A cell that cannot be shown must not take the browser down.
        Value = QStringLiteral("Error!");
        WriteLogLine(mtErr, QStringLiteral("TGrfFile.StoredProcedure: Chyba při konverzi položky ") + FieldName +
                                QStringLiteral(" v souboru ") + FTableName + QStringLiteral(" - ") +
                                QString::fromUtf8(e.what()));
    }
}
