/*
 * Keeps one accident as the active one and offers toolbar actions on its sketch. FActive, 0 when
 * none is chosen, is the shared state: sketch objects carry the accident's number in Specif, while
 * the accident's own object has it in Number on level 11. The number comes from the map selection,
 * the browser or the saved configuration, and the text field holds its label. UpdateControls
 * enables actions by that state and the selection, and some handlers rely on this. Moving needs
 * LGrf and LZakres opened before MoveSketchObject runs.
 */
#include "accidents/app/TbNehodaRzv.h"

#include "accidents/data/DaradDbFile.h"
#include "kernel/gui/MapGUI.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/LayerGRFActions.h"
#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/CfgStorage.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/grf/GrfAppInterfaceStore.h"
#include "kernel/layers/grf/LayerGrf.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjGroup.h"
#include "kernel/objects/ObjectFactory.h"

#include <QAction>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

const QString TTbNehodaRzv::NoActiveText = QStringLiteral("Aktivní nehoda nezadána");

namespace {

// Level 11 holds the accidents themselves; levels 20 to 27 hold their sketch objects.
// UpdateControls and MoveSketchObject both depend on this split.
constexpr uint16_t cNehodaLevel = 11;
constexpr uint16_t cFirstSketchLevel = 20;
constexpr uint16_t cLastSketchLevel = 27;
constexpr uint8_t cGroupKind = 8;

const QString cKeyActive = QStringLiteral("Active");
const QString cKeyActiveNehodaId = QStringLiteral("ActiveNehodaId");
const QString cKeyFilter = QStringLiteral("Filter");
const QString cUnknownSuffix = QStringLiteral(" - ???");
const QString cMoveCaption = QStringLiteral("přesunout zákres k aktivní nehodě");
const QString cShowDbCaption = QStringLiteral("Databáze aktivní nehody Rzv");
const QString cIdNehField = QStringLiteral("IDNeh");

// Both ends belong to the range: 20 and 27 pass, 19 and 28 do not.
bool IsSketchLevel(uint16_t Level)
{
    return Level >= cFirstSketchLevel && Level <= cLastSketchLevel;
}

// Builds the identifier of an accident's own object and record. Everything but the number is
// fixed, so the number alone is enough to find it.
TGrfIdt NehodaIdt(int32_t Number)
{
    return TGrfIdt::Make(1, cNehodaLevel, 0, Number);
}

// Null when there is no graphic layer, so callers test the result before they use it.
IGrfAppInterfacePtr App()
{
    const ILayerGRFPtr layer = GrfLayer();
    return layer ? layer->GetApp() : nullptr;
}

void RedrawMapWindows()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    const IMapWindowsPtr windows = gui ? gui->GetMapWindows() : nullptr;
    if (!windows)
        return;
    // Goes through every window identifier and skips those without a window at the moment.
    for (TWinID n = 0; n < WinIDCount; ++n)
        if (const IMapWindowPtr window = windows->GetWindow(n))
            window->RedrawMap();
}

QAction* BarAction(QObject* Owner, const char* Name, const QString& Hint)
{
    QAction* a = TMapToolBar::NewItem(Owner, Name, Hint, Hint, -1);
    a->setProperty("Category", QStringLiteral("Aktivní místo střetu"));
    return a;
}

// The bar has a widget for an action only after the action was added, so this must follow
// addAction; earlier it would find nothing and set no name.
void NameItem(QToolBar* Bar, QAction* Action, const char* Name)
{
    if (QWidget* w = Bar->widgetForAction(Action))
        w->setObjectName(QString::fromLatin1(Name));
}

} // namespace

TTbNehodaRzv::TTbNehodaRzv(QWidget* Owner) : TMapToolBar(Owner)
{
    A_ActiveSelected = BarAction(TBActions, "A_ActiveSelected", QStringLiteral("Zvolit vybranou nehodu jako aktivní"));
    A_SelelctActive = BarAction(TBActions, "A_SelelctActive", QStringLiteral("Vybrat aktivní nehodu ze seznamu"));
    A_ActiveShowDb = BarAction(TBActions, "A_ActiveShowDb", QStringLiteral("Informační záznam aktivní nehody"));
    A_FilterActive =
        BarAction(TBActions, "A_FilterActive", QStringLiteral("Kreslit pouze objekty zákresu aktivní nehody"));
    A_FilterActive->setCheckable(true);
    A_FilterActive->setChecked(true);
    A_LocateActive =
        BarAction(TBActions, "A_LocateActive", QStringLiteral("Vyhledá všechny objekty zákresu aktivní nehody"));
    A_ActiveBrwZakres =
        BarAction(TBActions, "A_ActiveBrwZakres", QStringLiteral("Seznam všech objektů zákresů aktivní nehody"));
    A_MoveToActive =
        BarAction(TBActions, "A_MoveToActive", QStringLiteral("Přesunout vybrané objekty zákresu k aktivní nehodě"));

    // The handlers hang on triggered, which setChecked does not emit. Setting the filter's check
    // from code, as LoadConfiguration does, therefore causes no redraw; a click by the user does.
    connect(A_ActiveSelected, &QAction::triggered, this, [this] { A_ActiveSelectedExecute(); });
    connect(A_SelelctActive, &QAction::triggered, this, [this] { A_SelelctActiveExecute(); });
    connect(A_ActiveShowDb, &QAction::triggered, this, [this] { A_ActiveShowDbExecute(); });
    connect(A_FilterActive, &QAction::triggered, this, [this] { A_FilterActiveExecute(); });
    connect(A_LocateActive, &QAction::triggered, this, [this] { A_LocateActiveExecute(); });
    connect(A_ActiveBrwZakres, &QAction::triggered, this, [this] { A_ActiveBrwZakresExecute(); });
    connect(A_MoveToActive, &QAction::triggered, this, [this] { A_MoveToActiveExecute(); });

    // The order of these calls is the order of the items on the bar.
    QToolBar* bar = ToolBar();
    bar->addAction(A_ActiveSelected);
    NameItem(bar, A_ActiveSelected, "TBXItem1");
    bar->addAction(A_SelelctActive);
    NameItem(bar, A_SelelctActive, "TBXItem2");
    // The field is created without a parent; addWidget hands it over to the bar, which then owns
    // it.
    ActiveNehodaIdEdi = new QLineEdit;
    ActiveNehodaIdEdi->setObjectName(QStringLiteral("ActiveNehodaIdEdi"));
    ActiveNehodaIdEdi->setReadOnly(true);
    ActiveNehodaIdEdi->setToolTip(QStringLiteral("Číslo jednací aktivní nehody"));
    // This text is more than display: ActiveText reads it back for the saved configuration and for
    // the caption of the sketch browser.
    ActiveNehodaIdEdi->setText(NoActiveText);
    bar->addWidget(ActiveNehodaIdEdi);
    bar->addAction(A_ActiveShowDb);
    NameItem(bar, A_ActiveShowDb, "TBXItem3");
    bar->addSeparator()->setObjectName(QStringLiteral("TBXSeparatorItem3"));
    bar->addAction(A_FilterActive);
    NameItem(bar, A_FilterActive, "TBXItem4");
    bar->addAction(A_LocateActive);
    NameItem(bar, A_LocateActive, "BtnGeodetic1");
    bar->addAction(A_ActiveBrwZakres);
    NameItem(bar, A_ActiveBrwZakres, "BtnGeodetic2");
    bar->addAction(A_MoveToActive);
    NameItem(bar, A_MoveToActive, "TBXItem5");
}

TTbNehodaRzv::~TTbNehodaRzv() = default;

void TTbNehodaRzv::Register()
{
    RegisterClassCreator(QStringLiteral("TTbNehodaRzv"), [](QVariantMap&) {
        TMapGUI* gui = MapGUI();
        if (!gui)
            return false;
        // A repeated call finds the existing toolbar and still returns true, so the bar is
        // registered once.
        if (!gui->FindToolBar(TTbNehodaRzv::staticMetaObject))
            gui->RegisterToolBar<TTbNehodaRzv>();
        return true;
    });
}

QString TTbNehodaRzv::ActiveText() const
{
    return ActiveNehodaIdEdi->text();
}

void TTbNehodaRzv::SetActiveText(const QString& Text)
{
    ActiveNehodaIdEdi->setText(Text);
}

bool TTbNehodaRzv::GetFilter() const
{
    return A_FilterActive->isChecked();
}

void TTbNehodaRzv::SetProperties()
{
    TMapToolBar::SetProperties();
    ToolBar()->setWindowTitle(QStringLiteral("Aktivní místo střetu"));
    SetDockPlaces(DockAreaBit(0) | DockAreaBit(1));
    FDockPos = 2;
    FDockRow = 1;
    DefaultVisible = true;
}

// Number and label are restored as they were saved, without a look into the database, so the label
// can be older than the accident's record. A missing number gives 0, which disables the actions
// that need an active accident.
void TTbNehodaRzv::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TMapToolBar::LoadConfiguration(Cfg, Section);
    FActive = Cfg->ReadInteger(Section, cKeyActive, 0);
    SetActiveText(Cfg->ReadString(Section, cKeyActiveNehodaId, NoActiveText));
    A_FilterActive->setChecked(Cfg->ReadBoolean(Section, cKeyFilter, true));
}

void TTbNehodaRzv::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TMapToolBar::SaveConfiguration(Cfg, Section);
    Cfg->WriteInteger(Section, cKeyActive, FActive);
    Cfg->WriteString(Section, cKeyActiveNehodaId, ActiveText());
    Cfg->WriteBoolean(Section, cKeyFilter, GetFilter());
}

// Decides from FActive and the work selection which actions can run. While a process is running or
// no file is active, the selection counts as empty, but actions that need only FActive stay
// enabled.
void TTbNehodaRzv::UpdateControls()
{
    TMapToolBar::UpdateControls();
    const ILayerGRFPtr layer = GrfLayer();
    const bool idle = !IsAppState(asProcess) && layer && layer->IsActiveFile();
    const int count = idle ? layer->WorkCount() : 0;
    bool one = false;
    bool sketch = false;
    if (count == 1) {
        const TGrfIdt idt = layer->WorkFirstIdt();
        // An accident that is already active cannot be chosen again: with FActive 42, selecting
        // accident 42 leaves the action disabled and selecting 43 enables it.
        one = idt.Level == cNehodaLevel && idt.Number != FActive;
    }
    if (count > 0)
        for (const uint16_t level : layer->WorkLevels())
            sketch = sketch || IsSketchLevel(level);
    A_ActiveSelected->setEnabled(one);
    // Choosing from the list needs neither a selection nor an active accident, so it stays
    // available as the way to set the first one.
    A_SelelctActive->setEnabled(true);
    A_LocateActive->setEnabled(FActive != 0);
    A_ActiveShowDb->setEnabled(FActive != 0);
    A_ActiveBrwZakres->setEnabled(FActive != 0);
    A_MoveToActive->setEnabled(FActive != 0 && sketch);
}

void TTbNehodaRzv::SetActive(int32_t Number)
{
    FActive = Number;
    SetActiveText(QString::number(Number) + cUnknownSuffix);
    const IGrfAppInterfacePtr app = App();
    const auto db = app ? std::dynamic_pointer_cast<IDaradDbFile>(app->PrimaryActiveDatabase(cNehodaLevel, false, true))
                        : nullptr;
    // Without the accident database the placeholder label remains and no message appears; the
    // error below is for a database that opened but gave no record.
    if (!db)
        return;
    const IidaDataSourcePtr source = db->GetDataSource();
    bool read = false;
    if (source) {
        // The buffer lives only in this block, so it is gone before the database behind its source
        // is closed.
        TidaRecordBuffer rec(source);
        read = db->Read(NehodaIdt(Number), rec.Data(), false);
        if (read)
            SetActiveText(rec.Get(cIdNehField).toString());
    }
    // The database is closed before the message, so it is not held open while the user reads it.
    db->Close();
    if (!read)
        MessageError(QStringLiteral("Chyba při čtení záznamu nehody"));
}

// Level and count are not checked here: UpdateControls enables the action only for a single
// selected object on level 11.
void TTbNehodaRzv::A_ActiveSelectedExecute()
{
    if (const ILayerGRFPtr layer = GrfLayer())
        SetActive(layer->WorkFirstIdt().Number);
}

// Lets the user pick the active accident in a browser over the work database. The record buffer
// carries the choice both ways: it goes in with the present accident and comes back with the
// selected one.
void TTbNehodaRzv::A_SelelctActiveExecute()
{
    const IGrfAppInterfacePtr app = App();
    const IDbFilePtr db = app ? app->PrimaryWorkDatabase(cNehodaLevel, false, true) : nullptr;
    if (!db)
        return;
    const IidaDataSourcePtr source = db->GetDataSource();
    const int index = app->GetPrimaryDatabaseIndex(cNehodaLevel);
    // The database is open by now, so this early exit has to close it as well.
    if (!source || index < 0) {
        db->Close();
        return;
    }
    const TGrfAppDatabaseRec reg = app->GetDatabaseRec(index);
    TidaRecordBuffer rec(source);
    // The browser starts on the active accident.
    db->Read(NehodaIdt(FActive), rec.Data(), false);
    // The browser receives the buffer's address, not a copy, so rec must stay alive until
    // RunClassCreator returns.
    void* data = rec.Data();
    QVariantMap params{{QStringLiteral("Select"), true},
                       {QStringLiteral("DataSource"), QVariant::fromValue(source)},
                       {QStringLiteral("Wizards"), QVariant::fromValue(reg.WizardDef)},
                       {QStringLiteral("Name"), QString(QStringLiteral("Db") + reg.SuffixName)},
                       {QStringLiteral("Caption"), app->GetLevelShortName(cNehodaLevel)},
                       {QStringLiteral("Rec"), QVariant::fromValue(data)}};
    // Number and label are taken from the same record, so they stay in step. If the call returns
    // false, the previous accident remains active.
    if (RunClassCreator(QStringLiteral("TGrfBrw"), params, QStringLiteral("TTbNehodaRzv.A_SelelctActive"))) {
        FActive = rec.Get(QStringLiteral("Number")).toInt();
        SetActiveText(rec.Get(cIdNehField).toString());
    }
    db->Close();
}

void TTbNehodaRzv::A_ActiveShowDbExecute()
{
    const ILayerGRFPtr layer = GrfLayer();
    if (!layer)
        return;
    // DbShow takes no arguments, so the accident is passed to it through the layer's work state.
    // The matching WorkDeactivate uses the same caption and runs even if the layer offers no
    // ILayerGRFActions.
    layer->WorkActivate(cShowDbCaption, layer->ActiveTableName(), layer->ActivePassword(), NehodaIdt(FActive));
    if (auto* actions = dynamic_cast<ILayerGRFActions*>(layer.get()))
        actions->DbShow();
    layer->WorkDeactivate(cShowDbCaption);
}

void TTbNehodaRzv::A_FilterActiveExecute()
{
    // The action checks itself; the kernel asks the filter as it redraws.
    RedrawMapWindows();
}

// Gathers the active accident's sketch and its own point into one group and has the map localize
// them together. For accident 42 these are the objects with Specif 42 and the level 11 object with
// Number 42.
void TTbNehodaRzv::A_LocateActiveExecute()
{
    const ILayerGRFPtr layer = GrfLayer();
    const IGrfFilePtr file = layer ? layer->ActiveFile(true) : nullptr;
    if (!file)
        return;
    const auto group = std::dynamic_pointer_cast<IObjGroup>(CreateMapObjectByKind(cGroupKind));
    if (!group)
        return;
    group->SetLayerType(ltGrf);
    group->SetTable(layer->ActiveTable());
    const TReadResult read = file->ReadObjectsSpecif(pmProgress, QStringLiteral("Zákres"), FActive, 0, QString(),
                                                     [&group](const IGrfObjectPtr& Obj) { group->ObjectAdd(Obj); });
    // Any result but lrOK ends the action without a message, and a partly filled group is dropped.
    if (read != lrOK)
        return;
    // The accident's own object has its number in Number, not in Specif, so the read by Specif
    // above does not look for it. When it is missing, the sketch alone is shown.
    if (const IGrfObjectPtr point = file->ObjectReadGrf(NehodaIdt(FActive)))
        group->ObjectAdd(point);
    if (group->GetObjectCount() == 0) {
        MessageWarning(QStringLiteral("Pro aktivní nehodu není nalezen žádný zákres!"));
        return;
    }
    if (const ILocalizationMgrPtr localization = Map ? Map->GetLocalization() : nullptr)
        localization->Localize(QStringLiteral("Zákres"), group);
}

// Opens the sketch table of the active file and runs the browser on the active accident's rows.
// The table stays open until the browser returns, since the browser works on its data source.
void TTbNehodaRzv::A_ActiveBrwZakresExecute()
{
    const ILayerGRFPtr layer = GrfLayer();
    if (!layer)
        return;
    IZakresFilePtr zakres;
    if (!TZakresFile::Open(QString(), layer->ActiveDatabaseName(), layer->ActiveTableName() + cZakresSuffix,
                           layer->ActivePassword(), true, true, zakres))
        return;
    const IidaDataSourcePtr source = zakres->GetDataSource();
    // The search values of this accident go to a copy: the shared sketch
    // columns stay as every other sketch browser expects them.
    TWizardFields wizards = tZakresDef::Wizards();
    // With FActive 42 the "Specif" column searches for 42 and "Zobrazit" for True; the other
    // columns keep their settings. The loop needs a reference to change the list itself.
    for (TWizardField& w : wizards) {
        if (w.Name == QStringLiteral("Specif"))
            w.SearchConst = QString::number(FActive);
        else if (w.Name == QStringLiteral("Zobrazit"))
            w.SearchConst = QStringLiteral("True");
    }
    if (source) {
        // The filter limits the rows to this accident, for example "Specif=42". It is set before
        // the browser starts, so the browser gets the narrowed source.
        source->FilterApply(QStringLiteral("Nehoda"), QStringLiteral("Specif=") + QString::number(FActive));
        QVariantMap params{{QStringLiteral("Execute"), true},
                           {QStringLiteral("DataSource"), QVariant::fromValue(source)},
                           {QStringLiteral("Wizards"), QVariant::fromValue(wizards)},
                           {QStringLiteral("Name"), QStringLiteral("Zakres")},
                           {QStringLiteral("Caption"), QString(QStringLiteral("Zákres k ") + ActiveText())}};
        RunClassCreator(QStringLiteral("TGrfBrw"), params, QStringLiteral("TTbNehodaRzv.A_ActiveBrwZakres"));
    }
    zakres->Close();
    // The maps are redrawn after the browser in any case, even when there was no data source to
    // show.
    RedrawMapWindows();
}

// Moves the selected sketch objects to the active accident, one at a time. LGrf and LZakres are
// set here as members because MoveSketchObject uses them for each object; if either cannot be
// opened, nothing is moved.
void TTbNehodaRzv::A_MoveToActiveExecute()
{
    const ILayerGRFPtr layer = GrfLayer();
    if (!layer)
        return;
    // The archive step ends on every path out.
    const TGrfAppArchiveChange step(cMoveCaption, layer->WorkDatabaseName());
    LGrf = layer->WorkFile(true);
    if (!LGrf)
        return;
    if (!TZakresFile::Open(QString(), LGrf->GetDatabaseName(), LGrf->GetTableName() + cZakresSuffix,
                           LGrf->GetPassword(), true, true, LZakres))
        return;
    // The objects are collected first: the work selection is what they are
    // moved out of.
    QList<IGrfObjectPtr> objects;
    layer->WorkObjects(pmNone, QString(), [&objects](const IGrfObjectPtr& Obj) { objects << Obj; }, false);
    ProgressInit(pmProgress, int(objects.size()), cMoveCaption);
    for (const IGrfObjectPtr& obj : objects) {
        MoveSketchObject(obj);
        ProgressIncrement();
        // An interruption takes effect between two objects, so none is left half moved by it.
        // Objects moved so far stay moved, and the steps after the loop still run for them.
        if (ProgressInterrupted())
            break;
    }
    ProgressDone();
    layer->WorkUpdate();
    RedrawMapWindows();
}

// Gives one object a new identifier under the active accident, then carries the stored object, the
// selection and the database record over to it. The first steps stop on failure; once the object
// is stored under its new identifier and the old one is deleted, record problems only raise a
// warning.
void TTbNehodaRzv::MoveSketchObject(const IGrfObjectPtr& Obj)
{
    if (!Obj || !LGrf || !LZakres)
        return;
    // The old identifier is kept because Obj is changed below, while the file, the selection and
    // the record are still found under it.
    const TGrfIdt old = Obj->GetIdt();
    // Skips objects that are not part of a sketch and those that already belong to the active
    // accident.
    if (!IsSketchLevel(old.Level) || old.Specif == FActive)
        return;
    const IGrfAppInterfacePtr app = App();
    TGrfIdt idt = old;
    idt.Specif = FActive;
    // The number is cleared so that MakeNewIdt can assign one under the new accident. With FActive
    // 42, an object with Specif 17 and Number 3 goes in with Specif 42 and Number 0.
    idt.Number = 0;
    Obj->SetIdt(idt);
    QString log;
    if (!app || !app->MakeNewIdt(dbaNone, *Obj, log)) {
        ProgressError(log);
        // Nothing has been stored yet, so putting the old identifier back into the object undoes
        // the attempt completely.
        Obj->SetIdt(old);
        return;
    }
    const TGrfIdt moved = Obj->GetIdt();
    // The insert comes before the delete, so when it fails the stored original is still there
    // under its old identifier.
    if (!LGrf->ObjectInsert(Obj, true)) {
        ProgressError(GrfIdtToStr(moved) + QStringLiteral(" - chyba při zápisu grafického objektu"));
        return;
    }
    if (!LGrf->ObjectDelete(old)) {
        ProgressError(GrfIdtToStr(old) + QStringLiteral(" - chyba při mazání grafického objektu"));
        return;
    }
    ProgressInfo(GrfIdtToStr(old) + QStringLiteral(" - přesunut k aktivní nehodě"));
    const ILayerGRFPtr layer = GrfLayer();
    if (auto* grf = dynamic_cast<TLayerGRF*>(layer.get()))
        grf->DrawObject(Obj, dmNormal, true);
    if (layer)
        if (const ISelectFilePtr select = layer->SelectFile())
            if (select->Exists(old)) {
                // The clip value has to be read before the old entry is deleted; it is then passed
                // on to the entry of the new identifier.
                const double clip = select->Clip(old);
                select->Delete(old);
                select->Insert(moved, clip);
            }
    TZakresRec rec;
    if (LZakres->Read(old, rec)) {
        // The record goes with its object: the old identifier's row is
        // replaced by the new one's.
        rec.Idt = moved;
        // The old row is deleted only after the new one was written; if the write fails, the
        // delete is not tried and the old row stays.
        if (!LZakres->Write(rec) || !LZakres->Delete(old))
            ProgressWarning(GrfIdtToStr(moved) + QStringLiteral(" - chyba při zápisu databáze objektu"));
    } else {
        ProgressWarning(GrfIdtToStr(moved) + QStringLiteral(" - chyba při čtení databáze objektu"));
    }
}
