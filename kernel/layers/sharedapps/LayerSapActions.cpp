#include "kernel/layers/sharedapps/LayerSapActions.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/GRFCache.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/display/TwLayerDisplay.h"
#include "kernel/forms/MapGUITool.h"
#include "kernel/forms/ToolScale.h"
#include "kernel/gui/ActionModuleCreator.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/layers/LayerMenus.h"
#include "kernel/layers/sharedapps/LayerSap.h"
#include "kernel/layers/sharedapps/SapFilesDlg.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjLevelsIntf.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QWidgetAction>

const QStringList TLayerSapActions::TableRight = {QStringLiteral("Tools"), QStringLiteral("Sap"),
                                                  QStringLiteral("Table")};
const QStringList TLayerSapActions::TableRightCaption = {QStringLiteral("Nástroje"), QStringLiteral("Sdílené aplikace"),
                                                         QStringLiteral("Tabulka připojených souborů")};
const QStringList TLayerSapActions::LocalizeRight = {QStringLiteral("Localization"), QStringLiteral("Sap")};
const QStringList TLayerSapActions::LocalizeRightCaption = {QStringLiteral("Vyhledat"),
                                                            QStringLiteral("Sdílené aplikace")};
const QStringList TLayerSapActions::GrfObjectRight = {QStringLiteral("Localization"), QStringLiteral("Grf"),
                                                      QStringLiteral("Object")};

namespace {

const QString ModuleName = QStringLiteral("LayerSapActions");
constexpr int SapTableImage = 204;
constexpr uint8_t LevelsKind = 128;

ILayerSapPtr sapLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? std::dynamic_pointer_cast<ILayerSap>(layers->GetLayer(ltSap)) : nullptr;
}

IGrfFileCfgPtr fileCfgOf(int FileIndex)
{
    const ILayerSapPtr layer = sapLayer();
    const ILayerSapCfgPtr cfg = layer ? layer->GetCfg() : nullptr;
    return cfg && FileIndex >= 0 && FileIndex < cfg->GetFilesCount() ? cfg->GetFileCfg(FileIndex) : nullptr;
}

// The application entry of the file's database; a warning when the server
// knows none.
QString appEntryOf(const IGrfFileCfg& File)
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    const QString entry = asc ? asc->FindAppEntryByDatabase(File.GetDatabaseName()) : QString();
    if (entry.isEmpty())
        MessageWarning(QStringLiteral("Na serveru nenalezena aplikace pro databázi ") +
                       File.GetDatabaseName().toHtmlEscaped());
    return entry;
}

// The layer, the file of FileIndex and its application entry a command on
// the file works with; Ok false when one of them is missing (the entry's
// absence warned of).
struct TSapTarget
{
    ILayerSapPtr Layer;
    IGrfFileCfgPtr File;
    QString Entry;
    bool Ok = false;
};

TSapTarget targetOf(int FileIndex)
{
    TSapTarget t;
    t.Layer = sapLayer();
    t.File = fileCfgOf(FileIndex);
    if (!t.Layer || !t.File)
        return t;
    t.Entry = appEntryOf(*t.File);
    t.Ok = !t.Entry.isEmpty();
    return t;
}

void setFont(QAction* Action, QWidget* Menu)
{
    QFont font = Menu->font();
    font.setPointSize(ToolFontPointSize(ConfiguredControlSize()));
    Action->setFont(font);
}

QAction* addItem(QMenu* Menu, const QString& Caption, int Tag)
{
    QAction* a = Menu->addAction(Caption);
    a->setData(Tag);
    setFont(a, Menu);
    return a;
}

QMenu* addSubmenu(QMenu* Menu, const QString& Caption, int Tag)
{
    QMenu* sub = Menu->addMenu(Caption);
    sub->menuAction()->setData(Tag);
    setFont(sub->menuAction(), Menu);
    return sub;
}

// Shows an object the other application chose, read from the attached file.
void showChosen(const IGrfFileCfg& File, const TGrfIdt& Idt)
{
    TIdaError error;
    const IGrfFilePtr file =
        TGrfFile::PublicOpen(ltSap, File.GetDatabaseName(), File.GetTableName(), File.GetPassword(), error);
    if (!file) {
        MessageOpenTableError(File.GetDatabaseName(), File.GetTableName(), error);
        return;
    }
    const IGrfObjectPtr obj = file->ObjectReadGrf(Idt);
    file->Close();
    if (!obj) {
        MessageError(QStringLiteral("Objekt ") + GrfIdtToStr(Idt).toHtmlEscaped() + QStringLiteral(" nenalezen"));
        return;
    }
    obj->SetLayerType(ltSap);
    obj->SetTable(File.GetTable());
    if (const ILocalizationMgrPtr location = Map ? Map->GetLocalization() : nullptr)
        location->Localize(obj);
}

} // namespace

TLayerSapActions::TLayerSapActions(QObject* Owner) : TMapActionModule(Owner)
{
    setObjectName(ModuleName);
    A_SapTable = AddAction(QStringLiteral("A_SapTable"), QStringLiteral("Nástroje"),
                           QStringLiteral("Sdílené aplikace ..."),
                           QStringLiteral("Tabulka sdílených aplikačních souborů"), SapTableImage, 0);
    connect(A_SapTable, &QAction::triggered, this, [] {
        TSapFilesDlg::Execute();
        TTwLayerDisplay::Redefine();
    });
    A_SapLocalize = AddAction(QStringLiteral("A_SapLocalize"), QStringLiteral("Vyhledat"),
                              QStringLiteral("Sdílené aplikace"), QString(), -1, 0);
}

void TLayerSapActions::Activate()
{
    IMapMainMenu* menu = MapMainMenu();
    if (!menu)
        return;
    layermenus::PlaceInToolsMenu(*menu, A_SapTable);
    if (const IMapMenuItemPtr item = layermenus::FindMenuEntry(*menu, ltSap)) {
        item->SetCaption(LayerTypeCaptions[ltSap]);
        item->SetAction(A_SapLocalize);
        item->SetOnPopup([](QMenu* Items) { BuildLocalizeMenu(Items); });
    }
}

void TLayerSapActions::UpdateActions()
{
    A_SapTable->setEnabled(A_SapTable->isVisible() && !IsAppState(asProcess));
    A_SapLocalize->setEnabled(A_SapLocalize->isVisible());
}

void TLayerSapActions::RegisterRights(const IRightsRegPtr& Rights)
{
    TMapActionModule::RegisterRights(Rights);
    if (!Rights)
        return;
    Rights->RegisterRight(TableRight, sgAdministrators, TableRightCaption);
    Rights->RegisterRight(LocalizeRight, sgUsers, LocalizeRightCaption);
}

void TLayerSapActions::RefreshRights(const IRightsMgrPtr& Rights)
{
    A_SapTable->setVisible(Rights && Rights->HasRight(TableRight));
    A_SapLocalize->setVisible(Rights && Rights->HasRight(GrfObjectRight));
}

void TLayerSapActions::BuildLocalizeMenu(QMenu* Menu)
{
    Menu->clear();
    const ILayerSapPtr layer = sapLayer();
    const ILayerSapCfgPtr cfg = layer ? layer->GetCfg() : nullptr;
    if (!cfg || cfg->GetUsedFilesCount() == 0) {
        QAction* none = addItem(Menu, NoFilesCaption, 0);
        none->setEnabled(false);
        const QString hint = QStringLiteral("Vrstva sdílených aplikací nemá zatím připojený žádný soubor");
        none->setToolTip(hint);
        none->setStatusTip(hint);
        return;
    }
    for (int i = 0; i < cfg->GetFilesCount(); ++i) {
        if (!cfg->GetFileUse(i))
            continue;
        QMenu* sub = addSubmenu(Menu, cfg->GetFileCfg(i)->GetTableName(), i);
        QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, i] { BuildFileMenu(sub, i); });
    }
}

void TLayerSapActions::BuildFileMenu(QMenu* Menu, int FileIndex)
{
    const TSapTarget t = targetOf(FileIndex);
    if (!t.Ok)
        return;
    Menu->clear();
    const QString table = t.File->GetTableName();
    const QString password = t.File->GetPassword();
    bool allow = false;
    QString error;
    if (!t.Layer->AllowLevel(t.Entry, table, password, 0, allow, error)) {
        // One disabled item in red with the library's error.
        auto* item = new QWidgetAction(Menu);
        auto* label = new QLabel(error, Menu);
        label->setStyleSheet(QStringLiteral("color: red; padding: 2px 8px;"));
        label->setEnabled(false);
        item->setDefaultWidget(label);
        item->setText(error);
        item->setEnabled(false);
        item->setData(FileIndex);
        setFont(item, Menu);
        Menu->addAction(item);
        return;
    }
    QAction* objects = addItem(Menu, GrfObjectsCaption, FileIndex);
    objects->setEnabled(allow);
    QObject::connect(objects, &QAction::triggered, [FileIndex] { ChooseGraphicObject(FileIndex); });
    Menu->addSeparator();

    const QStringList searches = t.Layer->AllowLocalize(t.Entry, table, password).split(QLatin1Char(';'));
    int added = 0;
    // A search is the library's by its place in the answer: an empty part
    // offers nothing but keeps the numbers of those after it.
    for (int i = 0; i < searches.size(); ++i) {
        const QString caption = searches.at(i).trimmed();
        if (caption.isEmpty())
            continue;
        ++added;
        const int tag = FileIndex * TagFactor + i;
        QObject::connect(addItem(Menu, caption, tag), &QAction::triggered, [tag] { RunSearch(tag); });
    }
    if (added > 0)
        Menu->addSeparator();

    const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr;
    const auto levels = cache ? std::dynamic_pointer_cast<IObjLevels>(
                                    cache->CreateDefinition(ltSap, t.File->GetTable(), LevelsKind, 0, 0, false))
                              : nullptr;
    for (int i = 0; levels && i < levels->LevelCount(); ++i) {
        const tGrfLevelRec level = levels->GetLevelRec(i);
        bool levelAllowed = false;
        QString levelError;
        if (!t.Layer->AllowLevel(t.Entry, table, password, level.Number, levelAllowed, levelError) || !levelAllowed)
            continue;
        // Parts before a "\" are nested submenus, reused by caption.
        const QStringList parts = level.Name.split(QLatin1Char('\\'));
        QMenu* parent = Menu;
        for (int p = 0; p + 1 < parts.size(); ++p) {
            QMenu* found = nullptr;
            for (QAction* a : parent->actions())
                if (a->menu() && AnsiSameText(a->text(), parts[p]))
                    found = a->menu();
            parent = found ? found : addSubmenu(parent, parts[p], FileIndex);
        }
        const int tag = FileIndex * TagFactor + level.Number;
        QObject::connect(addItem(parent, parts.last() + QStringLiteral("..."), tag), &QAction::triggered,
                         [tag] { ChooseLevelObject(tag); });
    }
}

void TLayerSapActions::ChooseGraphicObject(int FileIndex)
{
    const TSapTarget t = targetOf(FileIndex);
    if (!t.Ok)
        return;
    TGrfIdt idt = TGrfIdt::Make(0, 0, 0, 0);
    if (t.Layer->GrfSelect(t.Entry, t.File->GetTableName(), t.File->GetPassword(), idt))
        showChosen(*t.File, idt);
}

void TLayerSapActions::ChooseLevelObject(int Tag)
{
    const TSapTarget t = targetOf(Tag / TagFactor);
    if (!t.Ok)
        return;
    TGrfIdt idt = TGrfIdt::Make(0, 0, 0, 0);
    if (t.Layer->DbSelect(t.Entry, t.File->GetTableName(), t.File->GetPassword(), uint16_t(Tag % TagFactor), idt))
        showChosen(*t.File, idt);
}

void TLayerSapActions::RunSearch(int Tag)
{
    const TSapTarget t = targetOf(Tag / TagFactor);
    if (!t.Ok)
        return;
    const IGrfObjectPtr obj =
        t.Layer->Localize(t.Entry, t.File->GetTableName(), t.File->GetPassword(), Tag % TagFactor);
    if (!obj)
        return;
    obj->SetLayerType(ltSap);
    obj->SetTable(t.File->GetTable());
    if (const ILocalizationMgrPtr location = Map ? Map->GetLocalization() : nullptr)
        location->Localize(obj);
}

void RegisterLayerSapActions()
{
    RegisterActionModuleCreator<TLayerSapActions>(TLayerSapActions::ClassName, ModuleName);
}
