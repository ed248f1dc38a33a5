/*
 * Fills the identification panel for one object of a shared graphic file and starts the commands
 * on its database record and documents. Update stores the object, finds its sharing in the sharing
 * layer and keeps that sharing's name and definition, then has ShowObject fill the pages. DbShow
 * and DocumentsShow later read these stored fields, so they act on what the last Update left. The
 * Sgf routines work out which tables belong to the object, and the layer's application interface
 * does the opening.
 */
#include "kernel/layers/sharing/SgfIdentFrame.h"

#include "kernel/base/DateTime.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/GRFCache.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/layers/sharing/LayerSgfIntf.h"
#include "kernel/layers/sharing/SgfSupportTables.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/ObjLevelsIntf.h"

#include <QAction>
#include <QApplication>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The kind under which ShowObject asks the cache for a definition; the answer is used as
// IObjLevels.
constexpr uint8_t LevelsKind = 128;

// Null without a map, without a layer manager, or when the ltSgf layer does not offer ILayerSgf.
// The cast passes a null on, so callers need one test only.
ILayerSgfPtr sgfLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? std::dynamic_pointer_cast<ILayerSgf>(layers->GetLayer(ltSgf)) : nullptr;
}

// The edit belongs to Parent, which deletes it. Name becomes the Qt object name, by which
// findChild can reach the edit.
QLineEdit* shownEdit(QWidget* Parent, const char* Name, const QString& Hint)
{
    auto* e = new QLineEdit(Parent);
    e->setObjectName(QString::fromLatin1(Name));
    e->setReadOnly(true);
    e->setToolTip(Hint);
    return e;
}

// Zero stands for a time not set and gives an empty text, not the date that zero would format to.
QString dateTimeText(TDateTime Value)
{
    return Value != 0 ? DateTimeToStr(Value) : QString();
}

} // namespace

TSgfIdentFrame::TSgfIdentFrame(QWidget* Owner) : TIdentFrame(Owner)
{
    setObjectName(QStringLiteral("SgfIdentFrame"));
    Toolbar = new QToolBar(this);
    Toolbar->setObjectName(QStringLiteral("Toolbar"));
    A_DbShow = Toolbar->addAction(QStringLiteral("Prohlížení databáze"));
    A_DbShow->setObjectName(QStringLiteral("A_DbShow"));
    A_DbShow->setToolTip(QStringLiteral("Prohlížení databáze"));
    Toolbar->addSeparator();
    A_DocumentsShow = Toolbar->addAction(QStringLiteral("Prohlížení dokumentace"));
    A_DocumentsShow->setObjectName(QStringLiteral("A_DocumentsShow"));
    A_DocumentsShow->setToolTip(QStringLiteral("Prohlížení dokumentace"));
    Toolbar->addSeparator();
    // The lambdas call virtual methods, so an override in a derived frame runs from the same
    // action. With the frame as context the connections end with it.
    connect(A_DbShow, &QAction::triggered, this, [this] { DbShow(); });
    connect(A_DocumentsShow, &QAction::triggered, this, [this] { DocumentsShow(); });

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    auto* general = new QWidget(PageControl);
    auto* form = new QFormLayout(general);
    TableNameEdi = shownEdit(general, "TableNameEdi", QStringLiteral("Název souboru, ketrý obsahuje identifikovaný objekt"));
    NumberEdi = shownEdit(general, "NumberEdi", QStringLiteral("Identifikační číslo objektu"));
    SpecifEdi = shownEdit(general, "SpecifEdi", QStringLiteral("Číslo specifikace objektu"));
    KindEdi = shownEdit(general, "KindEdi", QStringLiteral("Druh objektu"));
    LevelNumberEdi = shownEdit(general, "LevelNumberEdi", QStringLiteral("Číslo vrstvy ve které se objekt nalézá"));
    LevelNameEdi =
        shownEdit(general, "LevelNameEdi", QStringLiteral("Název vtrstvy objektu ve které se objekt nalézá"));
    LabelEdi = shownEdit(general, "LabelEdi", QStringLiteral("Textová popiska objektu"));
    form->addRow(QStringLiteral("Soubor"), TableNameEdi);
    form->addRow(QStringLiteral("Číslo"), NumberEdi);
    form->addRow(QStringLiteral("Specif."), SpecifEdi);
    form->addRow(QStringLiteral("Druh"), KindEdi);
    auto* level = new QHBoxLayout();
    level->addWidget(LevelNumberEdi);
    level->addWidget(LevelNameEdi, 1);
    form->addRow(QStringLiteral("Vrstva"), level);
    form->addRow(QStringLiteral("Popiska"), LabelEdi);
    PageControl->addTab(general, QStringLiteral("Obecné"));

    auto* history = new QWidget(PageControl);
    auto* historyForm = new QFormLayout(history);
    CreationUserEdi = shownEdit(history, "CreationUserEdi", QStringLiteral("Jméno uživatele, ketrý objekt založil"));
    CreationTimeEdi = shownEdit(history, "CreationTimeEdi", QStringLiteral("Datum založení objektu"));
    UpdateUserEdi = shownEdit(history, "UpdateUserEdi", QStringLiteral("Jméno uživatele, ketrý objekt aktualizovat"));
    UpdateTimeEdi = shownEdit(history, "UpdateTimeEdi", QStringLiteral("Datum aktualizace objektu"));
    historyForm->addRow(QStringLiteral("Založil"), CreationUserEdi);
    historyForm->addRow(QStringLiteral("Datum založení"), CreationTimeEdi);
    historyForm->addRow(QStringLiteral("Aktualizoval"), UpdateUserEdi);
    historyForm->addRow(QStringLiteral("Datum aktualizace"), UpdateTimeEdi);
    PageControl->addTab(history, QStringLiteral("Historie"));

    auto* description = new QWidget(PageControl);
    InfoEdi = new QPlainTextEdit(description);
    InfoEdi->setObjectName(QStringLiteral("InfoEdi"));
    InfoEdi->setReadOnly(true);
    InfoEdi->setToolTip(QStringLiteral("Podrobný popis objektu"));
    (new QVBoxLayout(description))->addWidget(InfoEdi);
    PageControl->addTab(description, QStringLiteral("Popis"));

    // A widget holds one layout only, so a box layout the frame already has is extended and a new
    // one is made just when there is none.
    auto* box = qobject_cast<QBoxLayout*>(layout());
    if (!box) {
        box = new QVBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
    }
    box->addWidget(Toolbar);
    // The stretch of 1 gives the spare height to the pages; the toolbar keeps its own.
    box->addWidget(PageControl, 1);
}

// Goes back to the first page, whichever was left open.
void TSgfIdentFrame::Activate()
{
    PageControl->setCurrentIndex(0);
}

void TSgfIdentFrame::Update(const std::shared_ptr<IMapObject>& MapObject)
{
    // A null object, or one that is no graphic object, gives null here, and the panel is then
    // emptied.
    FObject = std::dynamic_pointer_cast<IGrfObject>(MapObject);
    // Cleared before the search, so that an object whose sharing is not found does not keep the
    // definition of the one shown before.
    FDefinition.reset();
    FSharingName.clear();
    const ILayerSgfPtr layer = sgfLayer();
    if (FObject && layer) {
        const int index = layer->GetInfoIndex(FObject->GetSharingName());
        // A negative index means that the layer knows no sharing of that name; name and definition
        // then stay empty.
        if (index >= 0) {
            FSharingName = layer->GetInfoName(index);
            FDefinition = layer->GetInfoCfg(index);
        }
    }
    if (HeadPnl)
        HeadPnl->setText(QStringLiteral("Objekt sdílení ") + FSharingName);
    // Both commands start switched off, and the early returns below leave them so.
    A_DbShow->setEnabled(false);
    A_DocumentsShow->setVisible(false);
    // Runs before the test for an object, because it also clears the pages when there is none.
    ShowObject(ltSgf);
    if (!FObject)
        return;
    const TIdaFullName table = FObject->GetTable();
    const TGrfIdt idt = FObject->GetIdt();

    // Without a definition the object's own data stay shown, but there is nothing to tell which
    // tables its commands would open.
    if (!FDefinition)
        return;
    const Sgf::TSgfBinding binding = ObjectBinding();
    const ISgfAppInterfacePtr app = layer ? layer->GetApp() : nullptr;
    // The question is asked with the completed binding, the same one DbShow passes on, so the
    // state of the action matches what it would open.
    A_DbShow->setEnabled(app && app->CanDbShow(FSharingName, binding.MaskName, binding.DatabaseName,
                                              binding.TableName, table.Password, idt));
    const QString docs = FDefinition->ReadString(Sgf::SupportSections[Sgf::skDocuments], Sgf::TableKey, QString());
    A_DocumentsShow->setVisible(!docs.isEmpty());
    A_DocumentsShow->setEnabled(FDefinition->KeyExists(Sgf::SupportSections[Sgf::skDocuments], Sgf::TableKey));
}

void TSgfIdentFrame::ShowObject(TLayerType Layer)
{
    // Cleared first, so that nothing of the previous object remains when the method returns early.
    for (QLineEdit* e : {TableNameEdi, NumberEdi, SpecifEdi, KindEdi, LevelNumberEdi, LevelNameEdi, LabelEdi,
                         CreationUserEdi, CreationTimeEdi, UpdateUserEdi, UpdateTimeEdi})
        e->clear();
    InfoEdi->clear();
    if (!FObject)
        return;
    const TGrfIdt idt = FObject->GetIdt();
    const TIdaFullName table = FObject->GetTable();
    TableNameEdi->setText(table.TableName);
    KindEdi->setText(GrfKindNames[idt.Kind]);
    LevelNumberEdi->setText(QString::number(idt.Level));
    const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr;
    const auto levels = cache ? std::dynamic_pointer_cast<IObjLevels>(cache->CreateDefinition(
                                    Layer, table, LevelsKind, 0, 0, false))
                              : nullptr;
    // Without a cache or a level table the name is empty, just as for a level without a name, and
    // the next line shows UnknownLevelName for each of these cases.
    const QString levelName = levels ? levels->GetLevelShortName(idt.Level, QString(), false) : QString();
    LevelNameEdi->setText(levelName.isEmpty() ? UnknownLevelName : levelName);
    SpecifEdi->setText(QString::number(idt.Specif));
    NumberEdi->setText(QString::number(idt.Number));
    LabelEdi->setText(FObject->GetLabelText(0));
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    if (admin) {
        CreationUserEdi->setText(admin->GetUserName(FObject->GetCreationUser()));
        UpdateUserEdi->setText(admin->GetUserName(FObject->GetUpdateUser()));
    }
    CreationTimeEdi->setText(dateTimeText(FObject->GetCreationTime()));
    UpdateTimeEdi->setText(dateTimeText(FObject->GetUpdateTime()));
    QStringList info;
    FObject->Info(info, false);
    InfoEdi->setPlainText(info.join(QLatin1Char('\n')));

    // The program's copy command, once, when it has one.
    if (!FCopy)
        if (const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr)
            if (IMapActions* actions = gui->GetActions())
                if ((FCopy = actions->Find(QStringLiteral("A_Copy"))))
                    Toolbar->addAction(FCopy);
}

// The first fitting binding wins, so the order in the definition matters: with bindings for levels
// 3, 0 and 5, an object of level 5 gets the second, as 0 fits every level. If that one names the
// table "DB_*" and the object lies in "ROADS", the result is "DB_ROADS". All fields are empty
// without an object or a definition.
Sgf::TSgfBinding TSgfIdentFrame::ObjectBinding() const
{
    if (!FDefinition || !FObject)
        return Sgf::TSgfBinding();
    const TIdaFullName table = FObject->GetTable();
    return Sgf::CompleteBinding(Sgf::FindBinding(*FDefinition, FObject->GetIdt().Level), table.DatabaseName,
                                table.TableName, true);
}

void TSgfIdentFrame::DbShow()
{
    // Layer and application are asked for again, since the action may be triggered long after
    // Update.
    const ILayerSgfPtr layer = sgfLayer();
    const ISgfAppInterfacePtr app = layer ? layer->GetApp() : nullptr;
    if (!FObject || !FDefinition || !app)
        return;
    const Sgf::TSgfBinding binding = ObjectBinding();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors stack, so each one set needs one restore; the guard does it on every way
    // out, an exception included.
    const auto cursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    // A named local, so that it lasts until DoDbShow has returned; a temporary would end with its
    // own statement.
    const Sgf::TSupportTablesScope support(FDefinition.get());
    // The table comes before the database here, while CanDbShow takes the database first. Both are
    // strings, so the compiler would not notice a swap.
    app->DoDbShow(FSharingName, binding.MaskName, FObject, FObject->GetTable().Password, binding.TableName,
                  binding.DatabaseName);
}

void TSgfIdentFrame::DocumentsShow()
{
    const ILayerSgfPtr layer = sgfLayer();
    const ISgfAppInterfacePtr app = layer ? layer->GetApp() : nullptr;
    if (!FObject || !FDefinition || !app)
        return;
    // The asterisks of the documents table stand for the object's table: "DOC_*" with "ROADS"
    // gives "DOC_ROADS". The password passed on is that of the documents table, not the object's.
    const Sgf::TSgfTableRef docs = Sgf::DocumentsTable(*FDefinition, FObject->GetTable().TableName);
    app->DocumentsShow(docs.DatabaseName, docs.TableName, 4095, FObject->GetIdt(), docs.Password);
}

void RegisterSgfIdentFrameClass()
{
    RegisterClassCreator(QStringLiteral("TSgfIdentFrame"), [](QVariantMap& Params) {
        TTWIdent* window = TTWIdent::Find();
        // A call without "LayerType" counts as one for ltSgf; another layer, or a missing tool
        // window, makes the creator return false and change nothing.
        const auto layer = TLayerType(Params.value(QStringLiteral("LayerType"), int(ltSgf)).toInt());
        if (!window || layer != ltSgf)
            return false;
        window->SetLayerFrame(ltSgf, IdentFrameClassOf<TSgfIdentFrame>());
        return true;
    });
}
