// The graphic-file layer's doors to pieces of other libraries: the object
// browser of the active file, the external database links of an object and
// their viewer, and the import and export dialogs of the active file. The
// pieces are run by class name with named parameters (ClassCreators.h); the
// checks before them (the application's consent, the active file, the
// server's write access) are the layer's.
#include "kernel/layers/grf/LayerGrf.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/ida/IdaIntf.h"

#include <QLabel>
#include <QMenu>
#include <QWidgetAction>

namespace {

// The parameter names the pieces read and write.
const QString pDatabase = QStringLiteral("Database");
const QString pTable = QStringLiteral("Table");
const QString pPassword = QStringLiteral("Password");
const QString pCaption = QStringLiteral("Caption");

} // namespace

// Returns true only with an object in GrfObj, and on each false path GrfObj is null. FRange is set
// before the browser runs, so it changes even when nothing is chosen, and the chosen object is not
// compared with it here.
bool TLayerGRF::Browser(uint8_t MinKind, uint8_t MaxKind, uint16_t MinLevel, uint16_t MaxLevel,
                        IGrfObjectPtr& GrfObj)
{
    // Cleared before the first check, so that an early return cannot leave the caller with the
    // object of a former call.
    GrfObj.reset();
    const IGrfFilePtr file = ActiveFile(true);
    if (!file)
        return false;
    FRange = TGrfObjRange{MinKind, MaxKind, MinLevel, MaxLevel};
    // The range is kept for the callers; the browser lists the whole file.
    QVariantMap params{{pDatabase, file->GetDatabaseName()},
                       {pTable, file->GetTableName()},
                       {pPassword, file->GetPassword()},
                       {QStringLiteral("Name"), QStringLiteral("GRF")},
                       {pCaption, QStringLiteral("Grafický soubor")}};
    if (!RunClassCreator(QStringLiteral("TGrfBrw"), params, QStringLiteral("TLayerGRF.Browser")))
        return false;
    // The browser answers through the same map it was given, so params must not be const or a
    // temporary. A key it did not write reads as 0.
    const TGrfIdt idt = TGrfIdt::Make(uint8_t(params.value(QStringLiteral("Kind")).toUInt()),
                                      uint16_t(params.value(QStringLiteral("Level")).toUInt()),
                                      params.value(QStringLiteral("Specif")).toInt(),
                                      params.value(QStringLiteral("Number")).toInt());
    // The identifier alone is no success: when the file gives no object for it, the result is
    // false.
    GrfObj = file->ObjectReadGrf(idt);
    return GrfObj != nullptr;
}

bool TLayerGRF::Browser(IGrfObjectPtr& GrfObj)
{
    // Kinds 1 to 9 are the ones PlacedKind in LayerGrfPaste.cpp accepts, and 0 to 65535 is the
    // full range of uint16_t, so no level is left out.
    return Browser(1, 9, 0, 65535, GrfObj);
}

// Remembers the answer for one object, the last one asked about. Asking for A, A, B, A looks the
// count up three times: only the second A is answered from the fields, and B pushes A out.
int TLayerGRF::ExternalDbCount(const QString& TableName, const TGrfIdt& Idt)
{
    if (TableName.compare(FExternalTableName, Qt::CaseInsensitive) == 0 && Idt == FExternalIdt)
        return FExternalCount;
    // The key and a zero are stored before the lookup, so a missing file or object is remembered
    // as 0 links and a repeated question does not search again.
    FExternalTableName = TableName;
    FExternalIdt = Idt;
    FExternalCount = 0;
    ILayerGrfFiles* files = Files();
    const int index = files ? files->GetFileIndex(TableName) : -1;
    if (index >= 0)
        if (const IGrfFilePtr file = files->GetFileReadCache(index))
            if (const IGrfObjectPtr obj = file->ObjectReadGrf(Idt))
                FExternalCount = obj->GetTableExtDbCount();
    return FExternalCount;
}

// LinkIndex counts from 0 and is the position that ExternalDbPopup gives its menu items. The
// application is asked twice: for the action before anything is read, then for the object once it
// is known.
void TLayerGRF::ExternalDbShow(int LinkIndex)
{
    QString logText;
    if (!FAppInterface->PrepareAction(dbaExternalDbShow, logText)) {
        MessageWarning(logText);
        return;
    }
    const TGrfIdt idt = WorkFirstIdt();
    const QString table = WorkTableName();
    const QString password = WorkPassword();
    const IGrfFilePtr file = WorkFile(true);
    if (!file)
        return;
    const IGrfObjectPtr obj = file->ObjectReadGrf(idt, logText);
    if (!obj) {
        MessageError(logText);
        return;
    }
    if (!FAppInterface->AcceptObject(dbaExternalDbShow, *obj, logText)) {
        MessageWarning(logText);
        return;
    }
    // The object is read anew here, so an index from a menu filled earlier may no longer fit. With
    // 2 links, 0 and 1 pass while 2 and -1 are written to the log and nothing opens.
    if (LinkIndex < 0 || LinkIndex >= obj->GetTableExtDbCount()) {
        WriteLogLineFmt(mtErr, QStringLiteral("TLayerGRF.ExternalDbShow: %s has no link %d"),
                        {ObjectName(table, idt), LinkIndex});
        return;
    }
    const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr;
    const IObjLinkTablePtr links = cache ? std::dynamic_pointer_cast<IObjLinkTable>(cache->CreateDefinition(
                                               ltGrf, WorkDatabaseName(), table, password, 137, 0, 0, false))
                                         : nullptr;
    // The object holds just the name of a link; the link table of the work table turns it into a
    // database, table and password.
    TIdaFullName target = links ? links->LinkTable(obj->GetTableExtDbLink(LinkIndex)) : TIdaFullName();
    // A link that names no database is looked for in the database of the work file.
    if (target.DatabaseName.isEmpty())
        target.DatabaseName = WorkDatabaseName();
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    QVariantMap params{{QStringLiteral("Mode"), QStringLiteral("vmView")},
                       {QStringLiteral("MaskName"), QString()},
                       {QStringLiteral("Session"), ida ? ida->GetDefaultSession() : QString()},
                       {pDatabase, target.DatabaseName},
                       {pTable, target.TableName},
                       {pPassword, target.Password},
                       {QStringLiteral("Idt"), QVariantList{int(idt.Kind), int(idt.Level), idt.Specif, idt.Number}},
                       {pCaption, QString(QStringLiteral("Prohlížení databáze objektu ") + ObjectName(table, idt))}};
    RunClassCreator(QStringLiteral("TfrmMaskViewer"), params, QStringLiteral("TLayerGRF.ExternalDbShow"));
}

// Fills the menu from the first object in hand, with one item for each link or a single reason. An
// object without links leaves the menu empty.
void TLayerGRF::ExternalDbPopup(QMenu* Menu)
{
    if (!Menu)
        return;
    // Actions left from the previous filling that belong to the menu are deleted here, so repeated
    // openings do not pile them up.
    Menu->clear();
    // A reason stands in the menu, in red, where the links would be: a menu
    // that opens never answers with a dialog.
    const auto reason = [Menu](const QString& Text) {
        // A plain action has no text colour of its own, hence a label inside a widget action. The
        // action belongs to the menu and takes over the label.
        auto* item = new QWidgetAction(Menu);
        item->setObjectName(QStringLiteral("ExternalDbError"));
        item->setText(Text);
        auto* label = new QLabel(Text, Menu);
        label->setStyleSheet(QStringLiteral("QLabel { color: red; padding: 2px 8px; }"));
        item->setDefaultWidget(label);
        Menu->addAction(item);
    };
    const IGrfFilePtr file = WorkFile(false);
    if (!file) {
        reason(QStringLiteral("Není vybrán žádný soubor pro práci"));
        return;
    }
    QString logText;
    const IGrfObjectPtr obj = file->ObjectReadGrf(WorkFirstIdt(), logText);
    if (!obj) {
        reason(logText);
        return;
    }
    for (int i = 0; i < obj->GetTableExtDbCount(); ++i) {
        QAction* item = Menu->addAction(obj->GetTableExtDbLink(i));
        item->setData(i);
        // The index is captured by value because i changes with the loop. Menu as the context ends
        // the connection with the menu, but the layer itself must outlive the items.
        QObject::connect(item, &QAction::triggered, Menu, [this, i] { ExternalDbShow(i); });
    }
}

// Common path of the exports and imports below. Both need an active file and the application's
// consent; after that Import decides between an action bracket around the dialog and a write
// access check before it.
void TLayerGRF::ExchangeDialog(TDBAction Action, const char* ClassName, const QString& Caption, bool Import)
{
    if (!ActiveFile(true))
        return;
    QString logText;
    if (!FAppInterface->PrepareAction(Action, logText)) {
        MessageWarning(logText);
        return;
    }
    const TIdaFullName active = ActiveTable();
    QVariantMap params{{pDatabase, active.DatabaseName},
                       {pTable, active.TableName},
                       {pPassword, active.Password},
                       {pCaption, Caption}};
    const QString caller = QStringLiteral("TLayerGRF.") + QString::fromLatin1(ClassName);
    if (!Import) {
        // EndAction follows whatever the dialog returned, so a cancelled export closes its bracket
        // too.
        FAppInterface->BeginAction(Action);
        RunClassCreator(QString::fromLatin1(ClassName), params, caller);
        FAppInterface->EndAction(Action);
        return;
    }
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    // Asked before the dialog opens, so the user does not fill in an import the server would
    // refuse. Without an access object the import goes on unchecked.
    if (asc && !asc->SyncTableAccess(active.DatabaseName, active.TableName, false, logText)) {
        MessageWarning(logText);
        return;
    }
    // The result is not looked at: the cache is emptied after a cancelled import as well, which
    // costs only a new reading.
    RunClassCreator(QString::fromLatin1(ClassName), params, caller);
    // The import wrote definitions and objects behind the cache's back.
    if (const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr)
        cache->Clear();
}

void TLayerGRF::ExportToDGN()
{
    // The final false selects the export path, which neither asks for write access nor empties the
    // cache.
    ExchangeDialog(dbaDgnExport, "TfrmExportToDGN", QStringLiteral("Export do souboru formátu DGN"), false);
}

void TLayerGRF::ExportToGrf()
{
    ExchangeDialog(dbaGrfExport, "TfrmExportToGrf", QStringLiteral("Export do souboru interního formátu"), false);
}

void TLayerGRF::ExportToShp()
{
    ExchangeDialog(dbaShpExport, "TfrmExportToShp", QStringLiteral("Export do souboru formátu shapefile"), false);
}

void TLayerGRF::ImportFromDGN()
{
    // The final true selects the import path, with the access check before the dialog and the
    // emptied cache after it.
    ExchangeDialog(dbaDgnImport, "TfrmImportDgnToGrf", QStringLiteral("Import z DGN do aktivního souboru"), true);
}

void TLayerGRF::ImportFromGrf()
{
    ExchangeDialog(dbaGrfImport, "TfrmImportGrfToGrf",
                   QStringLiteral("Import z interního formátu do aktivního souboru"), true);
}

void TLayerGRF::ImportFromApp()
{
    ExchangeDialog(dbaAppImport, "TfrmImportApp",
                   QStringLiteral("Import (kompletní) z aplikačního do aktivního souboru"), true);
}

void TLayerGRF::ImportFromShp()
{
    ExchangeDialog(dbaShpImport, "TfrmImportShpToGrf", QStringLiteral("Import ze Shapefile do aktivního souboru"),
                   true);
}
