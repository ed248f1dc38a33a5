// The browser of graphic objects: the layer's database actions on the tool
// bar, the double click, the find in the map, the images and hints of the
// grid, and the registration under the class name "TGrfBrw".
#include "kernel/browsers/grf/GrfBrw.h"
#include "kernel/base/gui/HintMarkup.h"

#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/LocalizationSearchIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/objects/GrfRoutines.h"

#include <QKeySequence>
#include <QMenu>
#include <QScopeGuard>
#include <QToolBar>
#include <QToolButton>

#include <array>

namespace {

// The images of the object kinds 1 to 9.
constexpr std::array<int, 10> cKindImages = {-1, 165, 166, 167, 168, 169, 170, 171, 563, 172};
// The lock images: any holder, a temporary lock, the user's own lock.
constexpr int cLockImage = 252;
constexpr int cTemporaryLockImage = 253;
constexpr int cOwnLockImage = 254;
// The documents: none, some.
constexpr int cNoDocumentsImage = 0;
constexpr int cDocumentsImage = 137;
// The gap in front of the groups of actions that begin at these values.
constexpr std::array<TDBAction, 5> cGroupStarts = {dbaCut, dbaGroup, dbaInfo, dbaShowWCEWorking, dbaApp1};
// A group's first action gets both gaps, 8 and then 2, so its button stands 10 pixels from the one
// before it, against 2 pixels inside a group.
constexpr int cGroupGap = 8;
constexpr int cActionGap = 2;

} // namespace

// Builds the grid's image list so that an index in it equals the index in the shared list.
// IdaBrowserGetImageIndex can then return the constants above without translating them.
void TGrfBrw::InstallImages()
{
    // The size follows the largest index in use, 563 for kind 8, so there are 564 places. Places
    // not filled below stay empty icons, and without loaded resources that is the whole list.
    QList<QIcon> images(cKindImages[8] + 1);
    const TBtnImageList* list = AplikRes() ? &AplikRes()->ImagesGUI : nullptr;
    if (list && list->Loaded()) {
        // The entry for kind 0 is skipped because its -1 is no list position.
        QList<int> used(cKindImages.begin() + 1, cKindImages.end());
        used << cLockImage << cTemporaryLockImage << cOwnLockImage << cNoDocumentsImage << cDocumentsImage;
        // An index past the end of the shared list leaves its place empty, so a shorter list costs
        // an icon, not a read out of range.
        for (int image : used)
            if (image < list->ImageCount())
                images[image] = list->GetIcon(image);
    }
    IdaBrowser->SetImages(images);
}

// --- the actions ----------------------------------------------------------------------------

void TGrfBrw::AddToolbarGap(int Size)
{
    // The spacer goes in front of GrfNextSep, as the buttons do. Items therefore line up from left
    // to right in the order of the calls, and a gap has to be added before the button it precedes.
    auto* gap = new QWidget(Toolbar);
    gap->setFixedWidth(Size);
    QAction* item = Toolbar->insertWidget(GrfNextSep, gap);
    item->setObjectName(QStringLiteral("Gap%1").arg(Size));
}

void TGrfBrw::AddActionButton(QAction* Action)
{
    AddToolbarGap(cActionGap);
    Toolbar->insertAction(GrfNextSep, Action);
    if (QWidget* button = Toolbar->widgetForAction(Action))
        button->setObjectName(QStringLiteral("Btn") + Action->objectName());
}

// Gives the action a split button: a click on its face triggers the action itself, the arrow opens
// the menu. The menu starts empty and is handed to DbActionSubmenuPopup each time it is about to
// show.
void TGrfBrw::AddActionSubmenu(QAction* Action)
{
    AddToolbarGap(cActionGap);
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("Mnu") + Action->objectName());
    auto* button = new QToolButton(Toolbar);
    button->setObjectName(QStringLiteral("Btn") + Action->objectName());
    button->setDefaultAction(Action);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    connect(menu, &QMenu::aboutToShow, this, [this, Action, menu] { DbActionSubmenuPopup(Action, menu); });
    QAction* item = Toolbar->insertWidget(GrfNextSep, button);
    item->setObjectName(QStringLiteral("Btn") + Action->objectName());
}

void TGrfBrw::DbActionSubmenuPopup(QAction* Action, QMenu* Menu)
{
    // The number stored in the action's data tells which database action the menu belongs to. Only
    // dbaExternalDbShow has its menu filled here; for others the menu is left as it is.
    if (!Action || TDBAction(Action->data().toInt()) != dbaExternalDbShow)
        return;
    if (const std::shared_ptr<ILayerGRF> l = layer())
        l->ExternalDbPopup(Menu);
}

// Walks the database actions in the order of their enumeration, which is therefore also the order
// of the buttons. An action that is not made leaves null in FDbActions, so users of that array
// must test for it.
void TGrfBrw::CreateDbActions()
{
    // Once per form: a second showing keeps the actions made.
    if (!TBActions->children().isEmpty())
        return;
    const std::shared_ptr<ILayerGRF> l = layer();
    const IGrfAppInterfacePtr app = l ? l->GetApp() : nullptr;
    for (unsigned i = 0; i < DBActionCount; ++i) {
        const TDBAction v = TDBAction(i);
        // The group gap is added before the test below, so a group stays set apart even when its
        // first action is not offered.
        if (std::find(cGroupStarts.begin(), cGroupStarts.end(), v) != cGroupStarts.end())
            AddToolbarGap(cGroupGap);
        const TDbActionRec& r = DbActionRec(v);
        // An action is made only if all conditions hold: the form may edit or the action merely
        // reads, the action is meant for browsers, and the layer's application exists and knows
        // it.
        if (!(FCanEdit || r.FileAcces == dafReadOnly) || !r.AddTo.Contains(TDbActionAddType::atBrowser) || !app ||
            !app->ActionExists(v))
            continue;
        auto* a = new QAction(TBActions);
        a->setObjectName(r.Name);
        SetActionImage(a, r.Icon);
        a->setText(r.Caption);
        a->setToolTip(r.Caption);
        a->setShortcut(QKeySequence::fromString(r.ShortCut));
        a->setShortcutContext(Qt::WindowShortcut);
        // DbActionExecute and DbActionSubmenuPopup turn this number back into the TDBAction, so
        // every action made here must carry it.
        a->setData(int(v));
        a->setVisible(true);
        connect(a, &QAction::triggered, this, [this, a] { DbActionExecute(a); });
        FDbActions[v] = a;
        if (r.Mode == damSubMenu)
            AddActionSubmenu(a);
        else
            AddActionButton(a);
    }
}

// Runs the action through the layer's application first and brings the grid up to date afterwards.
// No object is passed on, since the application's call takes just the kind of action.
void TGrfBrw::DbActionExecute(QObject* Sender)
{
    auto* action = qobject_cast<QAction*>(Sender);
    if (!action) {
        MessageError(QStringLiteral("Chyba při volání akce"));
        return;
    }
    const TDBAction v = TDBAction(action->data().toInt());
    const std::shared_ptr<ILayerGRF> l = layer();
    if (const IGrfAppInterfacePtr app = l ? l->GetApp() : nullptr)
        app->ActionExecute(v);
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (source && (v == dbaDelete || v == dbaDbEdit || v == dbaDocumentsEdit)) {
        TidaRecordBuffer rec(source);
        if (IdaBrowser->GetSelected(rec.Data())) {
            const TGrfIdt idt = recordIdt(rec.Data());
            // ObjectExists tells whether the deletion really took place; if the object is still in
            // the file, its row stays in the copy. When the row removed was the only one counted,
            // the form goes back to all rows instead of showing an empty copy, and returns before
            // the old record is used on another source.
            if (v == dbaDelete) {
                // The object's row leaves the copy with the object.
                if (FSelect && FGrfFile && !FGrfFile->ObjectExists(idt) && deleteCopiedRow(idt) &&
                    IdaBrowser->RecordCount() == 1) {
                    ShowAll();
                    return;
                }
                IdaBrowser->RereadFromRecord(rec.Data());
                RestartRecordCounter();
                UpdateSelectionStatus();
                UpdateControls();
            } else if (v == dbaDbEdit) {
                // In the selected-only mode the grid reads the copy, not the edited table. The
                // copied row has to be renewed before the reread below, or the grid would show the
                // old values again.
                if (FSelect)
                    refreshCopiedRow(idt);
                IdaBrowser->RereadFromRecord(rec.Data());
                RestartRecordCounter();
                UpdateSelectionStatus();
                UpdateControls();
            } else {
                IdaBrowser->RereadFromRecord(rec.Data());
                UpdateControls();
            }
        }
    }
    // dbaDbShow is the one action after which the rows are not read again; after others the rows,
    // the count, the selection status and the controls are all renewed.
    if (v != dbaDbShow) {
        IdaBrowser->RereadRecords();
        RestartRecordCounter();
        UpdateSelectionStatus();
        UpdateControls();
    }
    IdaBrowser->setFocus();
}

// When choosing, a double click confirms the row. Otherwise it triggers the first usable action
// marked as default for the double click, then dbaDbEdit, then dbaDbShow. A form where dbaDbEdit
// was not made thus falls through to dbaDbShow, and with none usable nothing happens.
void TGrfBrw::IdaBrowserDblClick()
{
    if (FSelectMode) {
        OkBtnClick();
        return;
    }
    // Gives null both for an action that was never made and for one now disabled, so the search
    // moves on to the next candidate.
    const auto runnable = [this](TDBAction v) {
        QAction* a = FDbActions[v];
        return a && a->isEnabled() ? a : nullptr;
    };
    for (unsigned i = 0; i < DBActionCount; ++i)
        if (DbActionRec(TDBAction(i)).DefaultForDblClick)
            if (QAction* a = runnable(TDBAction(i))) {
                a->trigger();
                return;
            }
    if (QAction* a = runnable(dbaDbEdit))
        a->trigger();
    else if (QAction* b = runnable(dbaDbShow))
        b->trigger();
}

// Reads the focused object from the layer's work file, hands it to the map's localization and
// closes the browser.
void TGrfBrw::ViewBtnClick()
{
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (!source)
        return;
    TidaRecordBuffer rec(source);
    if (!IdaBrowser->GetSelected(rec.Data()))
        return;
    const std::shared_ptr<ILayerGRF> l = layer();
    IGrfFilePtr file = l ? l->WorkFile(true) : nullptr;
    if (!file)
        return;
    // Closes the file on every way out from here on. The guard is declared after the file and
    // before the object, so the object pointer is released first and the file is closed last.
    const auto done = qScopeGuard([&file] { CloseAndNil(file); });
    QString logText;
    const IGrfObjectPtr obj = std::dynamic_pointer_cast<IGrfObject>(file->ObjectRead(recordIdt(rec.Data()), logText));
    // Null covers a failed read as well as an object that does not offer IGrfObject. The browser
    // then stays open.
    if (!obj) {
        MessageError(logText);
        return;
    }
    if (auto* search = dynamic_cast<ILocalizationSearch*>(Map ? Map->GetLocalization().get() : nullptr))
        search->Localize(obj);
    // The form closes as rejected, so showing an object does not count as choosing it.
    reject();
}

// --- images and hints -------------------------------------------------------------------------

int TGrfBrw::IdaBrowserGetImageIndex(TVirtualNode* Node, int Column, int Current)
{
    const TWizardFields& wizards = IdaBrowser->Wizards();
    if (!Node || Column < 0 || Column >= wizards.size())
        return Current;
    switch (wizards[Column].DataType) {
    case wtGrfKind: {
        void* rec = nullptr;
        if (!IdaBrowser->GetRecordPointer(Node, rec))
            return Current;
        const uint8_t kind = recordIdt(rec).Kind;
        // The bound check keeps an unexpected kind from reading past the table: kind 1 gives 165,
        // kind 8 gives 563, while kind 0 and kinds from 10 up give -1.
        return kind < cKindImages.size() ? cKindImages[kind] : -1;
    }
    case wtLock: {
        // An unlocked object has no lock text: its cell keeps its image.
        const QString text = IdaBrowser->Text(Node, Column);
        if (text.trimmed().isEmpty())
            return Current;
        // The lock is told apart by the text of the cell, so these literals must match the
        // column's wording exactly. Other text that is not blank gets the general lock image.
        if (text == QStringLiteral("dočasný"))
            return cTemporaryLockImage;
        if (text == QStringLiteral("vlastní"))
            return cOwnLockImage;
        return cLockImage;
    }
    case wtDocuments: {
        const QString text = IdaBrowser->Text(Node, Column).trimmed();
        // A blank cell and a count of "0" both mean no documents; "3", for example, gives the
        // documents image.
        return text.isEmpty() || text == QStringLiteral("0") ? cNoDocumentsImage : cDocumentsImage;
    }
    default:
        return Current;
    }
}

void TGrfBrw::IdaBrowserMouseMove(const QPoint& At)
{
    TBrowserDlg::IdaBrowserMouseMove(At);
    const QModelIndex hit = IdaBrowser->indexAt(At);
    PVirtualNode node = IdaBrowser->NodeOf(hit);
    // The column under the mouse is turned into the tree's own column number, which serves below
    // as the index of the source's field.
    const int column = IdaBrowser->TreeColumn(hit.column());
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (!node || !source || column < 0 || column >= source->GetFieldCount() ||
        source->GetFields(column).Name.compare(QStringLiteral("Kind"), Qt::CaseInsensitive) != 0)
        return;
    void* rec = nullptr;
    // The markup and the readable text are built from the same identifier. Both go to the
    // viewport, the widget the grid's cells are drawn on.
    if (IdaBrowser->GetRecordPointer(node, rec))
        SetHintMarkup(*IdaBrowser->viewport(), QStringLiteral("%GRFSAMPLE:") + GrfIdtToStr(recordIdt(rec)),
                      QStringLiteral("Ukázka: ") + GrfIdtToStr(recordIdt(rec)));
}

// --- the class name ---------------------------------------------------------------------------

void TGrfBrw::Register()
{
    RegisterClassCreator(QStringLiteral("TGrfBrw"), [](QVariantMap& Params) {
        return RunFileParams(Params, &TGrfBrw::Execute, &TGrfBrw::Select);
    });
}

// Opens the file named by the parameters and runs one of the two functions passed in, so another
// browser class can share this code. False means the file did not open or no record was chosen; a
// browsing run gives true whatever was done in it.
bool TGrfBrw::RunFileParams(QVariantMap& Params, TExecuteRun Execute, TSelectRun Select)
{
    const QString database = Params.value(QStringLiteral("Database")).toString();
    const QString table = Params.value(QStringLiteral("Table")).toString();
    TIdaError error;
    IGrfFilePtr file =
        TGrfFile::Open(database, table, Params.value(QStringLiteral("Password")).toString(), false, error);
    if (!file) {
        MessageOpenTableError(database, table, error);
        return false;
    }
    // The file must outlive the browser that reads from it. Both runs return only after the form
    // has closed, so closing at the end of this function is late enough.
    const auto done = qScopeGuard([&file] { CloseAndNil(file); });
    const IidaDataSourcePtr source = file->GetDataSource();
    const QString name = Params.value(QStringLiteral("Name"), QStringLiteral("GRF")).toString();
    const QString caption = Params.value(QStringLiteral("Caption"), QStringLiteral("Grafický soubor")).toString();
    // A missing "Execute" reads as false, so choosing a record is the default.
    if (Params.value(QStringLiteral("Execute")).toBool()) {
        Execute(source, TGrfFile::WizardFields(), name, caption, Params.value(QStringLiteral("CanEdit")).toBool(),
                Params.value(QStringLiteral("MakeSelect")).toBool());
        return true;
    }
    TidaRecordBuffer rec(source);
    if (!Select(source, TGrfFile::WizardFields(), name, caption, rec.Data()))
        return false;
    const TGrfIdt idt = TGrfFile::RowIdt(*source, rec.Data());
    // The identifier is written into Params only after a choice, so a cancelled run leaves the
    // caller's parameters as they were.
    Params.insert(QStringLiteral("Kind"), uint(idt.Kind));
    Params.insert(QStringLiteral("Level"), uint(idt.Level));
    Params.insert(QStringLiteral("Specif"), idt.Specif);
    Params.insert(QStringLiteral("Number"), idt.Number);
    return true;
}
