/*
 * Builds and runs the panel that shows one identified graphic object: a toolbar above three pages
 * with its general data, its history and its description. The constructor makes the widgets,
 * Activate adds the database actions to the toolbar, and Update brings in an object. ShowObject
 * keeps that object in G, which the later handlers work on until the next Update. The description
 * is fetched only when its page is open or being opened, with FInfoLoaded telling whether it
 * belongs to the current G. The select button adds the object to the work file's selection or
 * takes it out.
 */
#include "kernel/layers/grf/GrfIdentFrame.h"

#include "kernel/base/AppServerTypes.h"
#include "kernel/base/DbActionTable.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrTimeEdit.h"
#include "kernel/controls/PageControl.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/ObjLevelsIntf.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <tuple>

namespace {

// The gaps of the action buttons: before the first action and each group,
// and between two actions.
constexpr int GroupGap = 6;
// Added before an action on top of any group gap, so the first action of a group stands 6 + 2 = 8
// pixels after the one before.
constexpr int ActionGap = 2;

// Makes a read-only field whose hint serves both as tool tip and as status bar text. Parent owns
// the field; the caller still has to place it in a layout.
QLineEdit* ShownEdit(QWidget* Parent, const char* Name, const QString& Hint)
{
    auto* edit = new QLineEdit(Parent);
    edit->setObjectName(QString::fromLatin1(Name));
    edit->setReadOnly(true);
    edit->setToolTip(Hint);
    edit->setStatusTip(Hint);
    return edit;
}

// A grid of labelled rows on the page's content.
QGridLayout* RowsOf(TcrPage* Page, const QList<std::pair<QString, QWidget*>>& Rows)
{
    // The grid becomes the layout of the page's content widget, so the fields in Rows should be
    // children of that same widget. Each field spans columns 1 and 2, which lets a caller narrow
    // it later and put a second field beside it.
    QWidget* content = Page->widget();
    auto* grid = new QGridLayout(content);
    int row = 0;
    for (const auto& [caption, edit] : Rows) {
        auto* label = new QLabel(caption, content);
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1, 1, 2);
        ++row;
    }
    // After the loop row is one past the last used row, for example 6 for six fields. That empty
    // row takes the spare height and keeps the fields together at the top.
    grid->setRowStretch(row, 1);
    return grid;
}

// The user name of the system administration; empty without one.
QString UserName(uint32_t User)
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    return admin ? admin->GetUserName(User) : QString();
}

// The work file's selection when the object is the work file's: identified
// objects of other files have no place in it.
ISelectFilePtr SelectionOf(const IGrfObject& Obj)
{
    // Null means that the object cannot be selected: there is no layer, no active work file, or
    // the object's table is another one. Table names are compared without regard to case.
    const ILayerGRFPtr grf = GrfLayer();
    if (!grf || !grf->WorkFileIsActive() ||
        Obj.GetTable().TableName.compare(grf->WorkTableName(), Qt::CaseInsensitive) != 0)
        return nullptr;
    return grf->SelectFile();
}

void RedrawSelect()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    if (const IMapWindowsPtr windows = gui ? gui->GetMapWindows() : nullptr)
        windows->RedrawSelect();
}

} // namespace

TGrfIdentFrame::TGrfIdentFrame(QWidget* Owner) : TIdentFrame(Owner)
{
    // The cast relies on the base frame having a QVBoxLayout, and the next statement on the
    // stretch being its last item, so nothing may be added to the layout before that.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    // The base leaves a stretch under its head: the pages take that room.
    delete layout->takeAt(layout->count() - 1);

    PageControl = new TcrPageControl(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // The last parameter, by which a handler could answer, is left alone: a page change is only
    // used to load the description.
    PageControl->OnChanging = [this](QObject*, int NewIndex, bool&) { PageControlChanging(NewIndex); };

    MainSht = AddScrollingPage(PageControl, "MainSht", QStringLiteral("Obecné"));
    QWidget* main = MainSht->widget();
    TableNameEdi = ShownEdit(main, "TableNameEdi", QStringLiteral("Název souboru, ketrý obsahuje identifikovaný objekt"));
    LabelEdi = ShownEdit(main, "LabelEdi", QStringLiteral("Textová popiska objektu"));
    SpecifEdi = ShownEdit(main, "SpecifEdi", QStringLiteral("Číslo specifikace objektu"));
    NumberEdi = ShownEdit(main, "NumberEdi", QStringLiteral("Identifikační číslo objektu"));
    KindEdi = ShownEdit(main, "KindEdi", QStringLiteral("Druh objektu"));
    LevelNameEdi =
        ShownEdit(main, "LevelNameEdi", QStringLiteral("Název vtrstvy objektu ve které se objekt nalézá"));
    LevelNumberEdi = ShownEdit(main, "LevelNumberEdi", QStringLiteral("Číslo vrstvy ve které se objekt nalézá"));
    // The place in this list is the grid row, counted from 0. The level's name is fifth and so
    // lands in row 4, the row used again below; a field inserted before it moves that number.
    QGridLayout* grid = RowsOf(MainSht, {{QStringLiteral("Soubor"), TableNameEdi},
                                         {QStringLiteral("Číslo"), NumberEdi},
                                         {QStringLiteral("Specif."), SpecifEdi},
                                         {QStringLiteral("Druh"), KindEdi},
                                         {QStringLiteral("Vrstva"), LevelNameEdi},
                                         {QStringLiteral("Popiska"), LabelEdi}});
    // The level's number stands beside its name.
    grid->removeWidget(LevelNameEdi);
    // The name now takes column 1 alone, which leaves column 2 for the number. Taking a widget out
    // of a layout does not change its parent, so it can simply be added again.
    grid->addWidget(LevelNameEdi, 4, 1);
    grid->addWidget(LevelNumberEdi, 4, 2);

    HistorySht = AddScrollingPage(PageControl, "HistorySht", QStringLiteral("Historie"));
    QWidget* history = HistorySht->widget();
    CreationUserEdi =
        ShownEdit(history, "CreationUserEdi", QStringLiteral("Jméno uživatele, ketrý objekt založil"));
    UpdateUserEdi =
        ShownEdit(history, "UpdateUserEdi", QStringLiteral("Jméno uživatele, ketrý objekt aktualizovat"));
    const auto date = [history](const char* Name, const QString& Hint) {
        auto* edit = new TcrDateEdit(history);
        edit->setObjectName(QString::fromLatin1(Name));
        edit->SetReadOnly(true);
        edit->setToolTip(Hint);
        return edit;
    };
    const auto time = [history](const char* Name) {
        auto* edit = new TcrTimeEdit(history);
        edit->setObjectName(QString::fromLatin1(Name));
        edit->SetReadOnly(true);
        edit->setText(QStringLiteral("00:00:00"));
        return edit;
    };
    dedCreationTime = date("dedCreationTime", QStringLiteral("Datum založení objektu"));
    dedUpdateTime = date("dedUpdateTime", QStringLiteral("Datum aktualizace objektu"));
    tedCreationTime = time("tedCreationTime");
    tedUpdateTime = time("tedUpdateTime");
    // The two dates are second and fourth in this list, hence the rows 1 and 3 in the loop below,
    // which narrows each date to one column and sets its time beside it.
    QGridLayout* times = RowsOf(HistorySht, {{QStringLiteral("Založil"), CreationUserEdi},
                                             {QStringLiteral("Datum založení"), dedCreationTime},
                                             {QStringLiteral("Aktualizoval"), UpdateUserEdi},
                                             {QStringLiteral("Datum aktualizace"), dedUpdateTime}});
    for (const auto& [dateEdit, timeEdit, row] :
         {std::tuple{dedCreationTime, tedCreationTime, 1}, std::tuple{dedUpdateTime, tedUpdateTime, 3}}) {
        times->removeWidget(dateEdit);
        times->addWidget(dateEdit, row, 1);
        times->addWidget(timeEdit, row, 2);
    }

    DescriptionSht = AddScrollingPage(PageControl, "DescriptionSht", QStringLiteral("Popis"));
    InfoEdi = new QPlainTextEdit(DescriptionSht->widget());
    InfoEdi->setObjectName(QStringLiteral("InfoEdi"));
    InfoEdi->setReadOnly(true);
    InfoEdi->setToolTip(QStringLiteral("Podrobný popis objektu"));
    auto* info = new QVBoxLayout(DescriptionSht->widget());
    info->setContentsMargins(0, 0, 0, 0);
    info->addWidget(InfoEdi);
    PageControl->SetActivePage(MainSht);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* panel = new QHBoxLayout(Panel1);
    panel->setContentsMargins(0, 0, 0, 0);
    Toolbar = new QToolBar(Panel1);
    Toolbar->setObjectName(QStringLiteral("Toolbar"));
    Toolbar->setIconSize(QSize(16, 16));
    panel->addWidget(Toolbar);
    mniSelect = new QAction(Actions);
    mniSelect->setObjectName(QStringLiteral("mniSelect"));
    mniSelect->setToolTip(QStringLiteral("Přidat/vyjmout identifikovaný objekt z/do výběru"));
    mniSelect->setStatusTip(mniSelect->toolTip());
    mniSelect->setCheckable(true);
    // Disabled until Update finds a selection that the shown object can belong to.
    mniSelect->setEnabled(false);
    SetActionImage(mniSelect, UnselectedImage);
    // Bound to triggered and not to toggled: setChecked in ShowSelected emits toggled but not
    // triggered, so showing a state never counts as a click and cannot change the selection.
    connect(mniSelect, &QAction::triggered, this, [this] { mniSelectClick(); });
    Toolbar->addAction(mniSelect);

    layout->addWidget(Panel1);
    // The stretch factor gives the spare height to the pages, while the toolbar keeps its own.
    layout->addWidget(PageControl, 1);
}

// Spaces the toolbar with an empty widget of fixed width, which the toolbar owns once it is added.
void TGrfIdentFrame::AddGap(int Width)
{
    auto* gap = new QWidget(Toolbar);
    gap->setObjectName(QStringLiteral("Gap"));
    gap->setFixedWidth(Width);
    Toolbar->addWidget(gap);
}

// Fills the toolbar from the table of database actions, in the table's order, and opens the
// general page. It only appends and removes nothing, so a second call on the same frame would add
// the gaps again.
void TGrfIdentFrame::Activate()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    IMapActions* actions = gui ? gui->GetActions() : nullptr;
    AddGap(GroupGap);
    for (unsigned i = 0; i < DBActionCount; ++i) {
        const auto v = TDBAction(i);
        if (DbActionStartsGroup(v))
            AddGap(GroupGap);
        const TDbActionRec& rec = DbActionRec(v);
        // Passes over entries without a name and those not meant for identification. A group gap
        // due at such an entry has been added by then, so the group stays set apart even when its
        // first action is not shown here.
        if (rec.Name.isEmpty() || !rec.AddTo.Contains(TDbActionAddType::atIdent))
            continue;
        AddGap(ActionGap);
        QAction* action = actions ? actions->Find(rec.Name) : nullptr;
        if (!action)
            continue;
        Toolbar->addAction(action);
        if (rec.Mode != damSubMenu)
            continue;
        // The toolbar creates the button when the action is added, so the button can be asked for
        // only after addAction.
        if (auto* button = qobject_cast<QToolButton*>(Toolbar->widgetForAction(action))) {
            auto* menu = new QMenu(button);
            // The menu is filled each time it is about to open, with the layer looked up at that
            // moment. The menu is also the context of the connection, which therefore ends with
            // it.
            connect(menu, &QMenu::aboutToShow, menu, [menu] {
                if (const ILayerGRFPtr grf = GrfLayer())
                    grf->ExternalDbPopup(menu);
            });
            button->setMenu(menu);
            // A press opens the menu at once instead of triggering the action.
            button->setPopupMode(QToolButton::InstantPopup);
        }
    }
    PageControl->SetActivePage(MainSht);
}

// Takes an object of any type, or null: one that is not a graphic object fails the cast and clears
// the fields. The level's name comes from the work file's levels, and the label from the active
// label theme, or theme 0 without a configuration.
void TGrfIdentFrame::Update(const std::shared_ptr<IMapObject>& MapObject)
{
    HeadPnl->setText(LayerTypeCaptions[ltGrf]);
    const auto obj = std::dynamic_pointer_cast<IGrfObject>(MapObject);
    const ILayerGRFPtr grf = GrfLayer();
    QString levelName, label;
    if (obj) {
        const IObjLevelsPtr levels = grf ? grf->WorkLevelObj() : nullptr;
        levelName = levels ? levels->GetLevelName(obj->GetIdt().Level) : QString();
        const ILayerGRFCfgPtr cfg = grf ? grf->GetCfg() : nullptr;
        label = obj->GetLabelText(cfg ? cfg->GetActiveLabelTheme() : 0);
    }
    ShowObject(obj, levelName, label);
    // Has to follow ShowObject, which sets G. A selection is found only when G is set, so the test
    // of select before Exists also covers the use of G there.
    const ISelectFilePtr select = G ? SelectionOf(*G) : nullptr;
    mniSelect->setEnabled(select != nullptr);
    ShowSelected(select && select->Exists(G->GetIdt()));
}

// Makes Obj the current object and fills the fields from it. The description of the previous
// object is dropped first and marked as not loaded, so that it cannot stay under the new one. With
// null the text fields are emptied and nothing is loaded.
void TGrfIdentFrame::ShowObject(const std::shared_ptr<IGrfObject>& Obj, const QString& LevelName,
                                const QString& Label)
{
    G = Obj;
    InfoEdi->clear();
    FInfoLoaded = false;
    if (!G) {
        for (QLineEdit* e : {TableNameEdi, KindEdi, LevelNumberEdi, LevelNameEdi, SpecifEdi, NumberEdi, LabelEdi,
                             CreationUserEdi, UpdateUserEdi})
            e->clear();
        return;
    }
    const TGrfIdt idt = G->GetIdt();
    TableNameEdi->setText(G->GetTable().TableName);
    KindEdi->setText(GrfKindNames[idt.Kind]);
    LevelNumberEdi->setText(QString::number(idt.Level));
    LevelNameEdi->setText(LevelName.isEmpty() ? UnknownLevelName : LevelName);
    SpecifEdi->setText(QString::number(idt.Specif));
    NumberEdi->setText(QString::number(idt.Number));
    LabelEdi->setText(Label);

    CreationUserEdi->setText(UserName(G->GetCreationUser()));
    UpdateUserEdi->setText(UserName(G->GetUpdateUser()));
    // Splits a time value into whole days for the date field and the rest of the day for the time
    // field: 45000.75 gives day 45000 and 0.75, which is 18:00.
    const auto showTime = [](TDateTime Value, TcrDateEdit* DateEdit, TcrTimeEdit* TimeEdit) {
        const double day = std::floor(Value);
        DateEdit->SetDate(day);
        TimeEdit->SetTime(Value - day);
    };
    showTime(G->GetCreationTime(), dedCreationTime, tedCreationTime);
    showTime(G->GetUpdateTime(), dedUpdateTime, tedUpdateTime);

    // With the description page already open no page change will come to load the text, so it is
    // loaded here.
    if (PageControl->ActivePage() == DescriptionSht)
        LoadInfo();
}

// Fetches the description of G under a wait cursor and marks it as loaded. Without an object it
// returns before the mark is set, so a later call tries again.
void TGrfIdentFrame::LoadInfo()
{
    if (!G)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QStringList lines;
    G->Info(lines, true);
    InfoEdi->setPlainText(lines.join(QLatin1Char('\n')));
    QApplication::restoreOverrideCursor();
    FInfoLoaded = true;
}

// Runs while the page is changing, so it goes by the tab about to open and not by the active page.
// FInfoLoaded limits the loading to once per object, however often the user switches pages.
void TGrfIdentFrame::PageControlChanging(int NewIndex)
{
    if (PageControl->PageOfTab(NewIndex) == DescriptionSht && !FInfoLoaded)
        LoadInfo();
}

// Sets the check mark and the image together, so that both tell the same state.
void TGrfIdentFrame::ShowSelected(bool Selected)
{
    mniSelect->setChecked(Selected);
    SetActionImage(mniSelect, Selected ? SelectedImage : UnselectedImage);
}

// Turns the object's place in the selection over and shows the result. By the time this runs the
// click has already flipped the check mark, so without a selection the mark is put back to
// unselected.
void TGrfIdentFrame::mniSelectClick()
{
    const ISelectFilePtr select = G ? SelectionOf(*G) : nullptr;
    if (!select) {
        ShowSelected(false);
        return;
    }
    const TGrfIdt idt = G->GetIdt();
    select->Invert(idt);
    // The state is read back from the selection and not assumed from the click, so the button
    // shows what the selection really holds.
    ShowSelected(select->Exists(idt));
    RedrawSelect();
}

// Registers the creator that gives the identification window this frame for graphic objects. A
// request without a LayerType counts as one for ltGrf; the creator answers false for another layer
// or when there is no window.
void RegisterGrfIdentFrameClass()
{
    RegisterClassCreator(QStringLiteral("TGrfIdentFrame"), [](QVariantMap& Params) {
        TTWIdent* window = TTWIdent::Find();
        const auto layer = TLayerType(Params.value(QStringLiteral("LayerType"), int(ltGrf)).toInt());
        if (!window || layer != ltGrf)
            return false;
        window->SetLayerFrame(ltGrf, IdentFrameClassOf<TGrfIdentFrame>());
        return true;
    });
}
