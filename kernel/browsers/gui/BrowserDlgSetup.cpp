// The browser form's column setup: templates of the setup mode laid out on
// the grid, the setup menu and the header's menu, and the grid's changes
// written back into the setup.
#include "kernel/browsers/gui/BrowserDlg.h"

#include "kernel/base/Rounding.h"
#include "kernel/base/Xml.h"
#include "kernel/browsers/gui/BrowserSetup.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/TemplateDlg.h"
#include "kernel/ida/gui/IdaBrowser.h"

#include <QActionGroup>
#include <QFont>
#include <QHeaderView>
#include <QMenu>
#include <QScopeGuard>
#include <QScrollBar>

#include <algorithm>

namespace {

// The shared images of the template items, the default setup and the wizard.
constexpr int cCommonTemplateImage = 127;
constexpr int cPrivateTemplateImage = 126;
constexpr int cDefaultSetupImage = 39;
constexpr int cSetupEditImage = 133;
// "Rozšířit" and "Zúžit" change a width by this factor.
constexpr double cWidthStep = 1.2;
// The width of the rename dialog's text box.
constexpr int cRenameWidth = 200;

// The stored alignment (0 left, 1 right, 2 centre) and the grid's.
TAlignment gridAlignment(int Stored)
{
    // A stored number other than 1 or 2 falls to left, so the grid gets one of its three
    // alignments whatever the setup holds.
    return Stored == 1 ? taRightJustify : Stored == 2 ? taCenter : taLeftJustify;
}

// The inverse of gridAlignment; the two must change together, or a column stored as centred would
// come back aligned differently.
int storedAlignment(TAlignment Value) { return Value == taRightJustify ? 1 : Value == taCenter ? 2 : 0; }

// A menu text that shows an ampersand of a name as it is.
QString menuText(const QString& Text) { return QString(Text).replace(u'&', QStringLiteral("&&")); }

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. With the width step, 64 widens to
// 76.8, stored as 77, and narrows back to 64.17, stored as 64. A width of 1 or 2 does not grow,
// since 1.2 and 2.4 round back to where they began.
int rounded(double Value) { return int(RoundDecimalsHalfEven(Value, 0)); }

// Empties a menu that is built anew each time, its submenus included (they
// are its children, which clearing the items leaves behind).
void clearMenu(QMenu* Menu)
{
    Menu->clear();
    // Direct children only: deleting a submenu takes its own submenus with it, so a recursive list
    // would hold pointers to objects already deleted. The list is a copy, which lets the loop
    // delete while it walks.
    for (QMenu* sub : Menu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        delete sub;
}

} // namespace

// --- templates ------------------------------------------------------------------------

void TBrowserDlg::addTemplateItems(QMenu* Menu, TTemplateMode Mode,
                                   const std::function<void(const TTemplateCfg&)>& Apply)
{
    // Without a template manager the menu gets nothing, not even the separators.
    const ITemplateMgrPtr templates = TemplateManager();
    if (!templates)
        return;
    // Common templates come first, then private ones. The access is part of a template's identity,
    // so one name may appear in both groups and still lead to two different templates.
    for (const TTemplateAccess access : {tacCommon, tacPrivate}) {
        QStringList names;
        templates->ListNames(Mode, FBrowserName, access, names);
        for (const QString& name : std::as_const(names)) {
            QAction* item = Menu->addAction(menuText(name));
            // The tag of the item: its access.
            item->setData(int(access));
            SetActionImage(item, access == tacCommon ? cCommonTemplateImage : cPrivateTemplateImage);
            // The template's data is read only when the item is chosen, so the menu costs just the
            // name lists and a template rewritten in the meantime applies as it now is. If the
            // read fails, Apply is not called and the grid keeps its layout. All values, Apply
            // included, are captured by copy because the item outlives this call.
            connect(item, &QAction::triggered, this, [this, Apply, Mode, access, name] {
                const ITemplateMgrPtr manager = TemplateManager();
                TTemplateCfg chosen;
                chosen.Make(access, name, QString());
                if (manager && manager->Read(Mode, FBrowserName, access, name, chosen.Data))
                    Apply(chosen);
            });
        }
        Menu->addSeparator();
    }
}

// True only for a named template that the manager no longer finds. An unnamed setup was never
// stored under a name, and without a manager nothing can be said, so both give false.
bool TBrowserDlg::templateDropped(TTemplateMode Mode, const TTemplateCfg& Template) const
{
    const ITemplateMgrPtr templates = TemplateManager();
    return templates && !Template.Name.isEmpty() &&
           !templates->Exists(Mode, FBrowserName, Template.Access, Template.Name);
}

// --- laying the grid out ----------------------------------------------------------------

void TBrowserDlg::ApplySetupTemplate(const TTemplateCfg& Template)
{
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (!source)
        return;
    // Empty data leaves the root null, and each column is then read with no node of its own, just
    // from its field and wizard. SetupDefaultClick relies on this when it passes an empty
    // template.
    const IXmlDocumentPtr doc = Template.Data.isEmpty() ? nullptr : TXmlDocument::CreateFromXml(Template.Data);
    const IXmlNodePtr root = doc ? doc->DocumentElement() : nullptr;
    // SetupEditClick passes FSetup itself, so Template may be this very object. The assignment
    // then changes nothing, but code added here must not alter FSetup while it still needs
    // Template.
    FSetup = Template;
    // Set before the first column is touched: otherwise IdaBrowserColumnResize would take the
    // widths and moves made below for the user's, store a half laid-out grid and clear the name of
    // the template being applied.
    FSetupUpdate = true;
    IdaBrowser->BeginUpdate();
    // Runs on each way out, exceptions included, so the grid is never left in its update state.
    // The flag falls last, so a column change reported while EndUpdate runs is still not taken for
    // the user's.
    const auto done = qScopeGuard([this] {
        IdaBrowser->EndUpdate();
        UpdateSetupStatus();
        FSetupUpdate = false;
    });
    const TWizardFields& wizards = IdaBrowser->Wizards();
    const QString active = source->GetActiveIndex();
    // The field count and the column count may differ; only indexes valid in both are laid out.
    const int count = std::min(source->GetFieldCount(), IdaBrowser->Header().Columns().Count());
    // (field, position) in field order.
    QList<QPair<int, int>> positions;
    for (int i = 0; i < count; ++i) {
        const TidaField field = source->GetFields(i);
        const TWizardField wizard = i < wizards.size() ? wizards[i] : TWizardField();
        const TBrowserSetupColumn setup =
            ReadSetupColumn(root ? root->Find(field.Name) : nullptr, field, wizard);
        auto* c = static_cast<TcrTreeViewColumn*>(IdaBrowser->Header().Columns().Items(i));
        c->SetName(field.Name);
        c->SetText(setup.Caption);
        c->SetHint(setup.Caption);
        // A header can sort only where the wizard links the field to an index, since sorting here
        // means switching the source's index.
        c->SetSortable(!wizard.LinkIndex.isEmpty());
        c->SetHumble(field.Mode == fmCalculated);
        TVTColumnOptions options{coDraggable,  coEnabled,      coParentBidiMode, coParentColor,
                                 coResizable,  coShowDropMark, coVisible};
        // The wizard's wvNever outranks the setup: a template that marks such a field visible
        // still cannot show it.
        if (wizard.Visible == wvNever || !setup.Visible)
            options.Exclude(coVisible);
        c->SetOptions(options);
        // The stored flag counts only for a coded field. For other kinds it is dropped, so the
        // flag kept here does not depend on what an old setup says.
        if (i < FUncoded.size())
            FUncoded[i] = WizardKindCoded(wizard.DataType) && setup.TrueValue;
        if (i < FClip.size())
            FClip[i] = wizard.Clip && setup.Clip;
        c->SetIncSearchMode(TidaBrowser::SearchModeOf(field.DataType));
        c->SetWidth(setup.Width);
        c->SetAlignment(gridAlignment(setup.Alignment));
        // Only noted here: moving a column shifts others, so the places can be given out only once
        // the wishes of all columns are known.
        positions << qMakePair(i, setup.Position);
        // The sort mark shows what the source already does and changes no order itself. The
        // direction comes from the index definition; an index that the source does not find counts
        // as ascending.
        if (!wizard.LinkIndex.isEmpty() && wizard.LinkIndex.compare(active, Qt::CaseInsensitive) == 0) {
            const int index = source->IndexIndex(active);
            const bool descending = index >= 0 && source->GetIndices(index).Descending;
            IdaBrowser->Header().SetSortColumn(i);
            IdaBrowser->Header().SetSortDirection(descending ? sdDescending : sdAscending);
            IdaBrowser->SetFocusedColumn(i);
        }
    }
    // Lowest position first, fields of one position in field order; each
    // column then goes to its position, the ones between shifting (a
    // position past the last puts the column last). Positions counted from
    // 1 (the wizard's) and from 0 (the grid's) give the same order.
    std::stable_sort(positions.begin(), positions.end(),
                     [](const QPair<int, int>& A, const QPair<int, int>& B) { return A.second < B.second; });
    // Going upwards, a placed column is not disturbed by those placed after it on its right.
    // Example: columns A, B, C want 2, 0, 1. B goes to 0, giving B A C; C goes to 1, giving B C A;
    // A is then already at 2.
    for (const auto& [field, position] : std::as_const(positions))
        IdaBrowser->Header().Columns().Items(field)->SetPosition(position);
}

void TBrowserDlg::StoreSetupTemplate()
{
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (!source)
        return;
    // The present setup is the starting point, so what it holds for fields skipped below survives
    // the rewrite. Data that gives no document or no root is replaced by a new, empty setup.
    IXmlDocumentPtr doc = FSetup.Data.isEmpty() ? nullptr : TXmlDocument::CreateFromXml(FSetup.Data);
    if (!doc || !doc->DocumentElement())
        doc = TXmlDocument::Create(BrowserSetupRoot);
    const IXmlNodePtr root = doc->DocumentElement();
    const int count = std::min(source->GetFieldCount(), IdaBrowser->Header().Columns().Count());
    for (int i = 0; i < count; ++i) {
        // Fields the user may never see are not written; their hidden state comes from the wizard
        // and not from a choice.
        if (!setupField(i))
            continue;
        const TVirtualTreeColumn* c = IdaBrowser->Header().Columns().Items(i);
        TBrowserSetupColumn setup;
        setup.Visible = c->Visible();
        setup.Width = c->Width();
        setup.Position = c->Position();
        setup.Caption = c->Text();
        setup.Alignment = storedAlignment(c->Alignment());
        setup.TrueValue = Uncoded(i);
        setup.Clip = Clip(i);
        WriteSetupColumn(root->GetNode(source->GetFields(i).Name), setup);
    }
    // A layout changed by hand no longer matches the named template, so the name goes and only the
    // data stays. The setup menu then offers to edit the setup rather than to make a new one after
    // the template, and templateDropped gives false.
    FSetup.Name.clear();
    FSetup.Data = doc->Text();
    UpdateSetupStatus();
}

void TBrowserDlg::IdaBrowserColumnResize()
{
    // Only what the user does on the shown grid: laying it out moves and
    // sizes columns too.
    if (!FSetupUpdate && FShown && IdaBrowser->DataSource())
        StoreSetupTemplate();
}

// --- columns -----------------------------------------------------------------------------

bool TBrowserDlg::setupField(int Field) const
{
    // Tells whether the user may arrange this column. A column past the end of the wizard list has
    // no restriction and passes; an index outside the grid does not.
    const TWizardFields& wizards = IdaBrowser->Wizards();
    return Field >= 0 && Field < IdaBrowser->Header().Columns().Count() &&
           (Field >= wizards.size() || wizards[Field].Visible != wvNever);
}

void TBrowserDlg::setColumnVisible(int Field, bool Visible)
{
    TVirtualTreeColumn* c = IdaBrowser->Header().Columns().Items(Field);
    if (!c)
        return;
    // The options are changed in a copy and set back whole, so the others stay as they were.
    // Nothing is stored here: the caller does that through columnChanged when its last change is
    // made.
    TVTColumnOptions options = c->Options();
    if (Visible)
        options.Include(coVisible);
    else
        options.Exclude(coVisible);
    c->SetOptions(options);
}

void TBrowserDlg::moveColumn(int Field, int Position)
{
    if (TVirtualTreeColumn* c = IdaBrowser->Header().Columns().Items(Field))
        c->SetPosition(Position);
}

// Called once after all changes of a menu action, so that the setup is written from the finished
// grid. Unlike IdaBrowserColumnResize it does not test FSetupUpdate or FShown, so it must not be
// called while a template is being laid out.
void TBrowserDlg::columnChanged() { StoreSetupTemplate(); }

void TBrowserDlg::addFieldItems(QMenu* Menu, const std::function<void(int Field)>& Chosen)
{
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    const TWizardFields& wizards = IdaBrowser->Wizards();
    for (int i = 0; i < IdaBrowser->Header().Columns().Count(); ++i) {
        const TVirtualTreeColumn* c = IdaBrowser->Header().Columns().Items(i);
        // Offers just the hidden columns that the user may show; with all of them visible the menu
        // stays empty, which the callers use to disable it.
        if (!setupField(i) || c->Visible())
            continue;
        QAction* item = Menu->addAction(menuText(c->Text()));
        QFont font = item->font();
        // Bold marks a field linked to an index, italic a calculated one. Both tests check the
        // index first, as there may be more columns than wizards or fields.
        font.setBold(i < wizards.size() && !wizards[i].LinkIndex.isEmpty());
        font.setItalic(source && i < source->GetFieldCount() && source->GetFields(i).Mode == fmCalculated);
        item->setFont(font);
        item->setData(i);
        connect(item, &QAction::triggered, this, [Chosen, i] { Chosen(i); });
    }
}

// --- the setup menu ----------------------------------------------------------------------------

void TBrowserDlg::SetupMnuPopup()
{
    // Cleared before the source is tested, so a grid without a source shows an empty menu and not
    // the items of an earlier one.
    clearMenu(SetupMnu);
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (!source)
        return;
    QMenu* shown = SetupMnu->addMenu(QStringLiteral("Zobrazovat"));
    shown->setObjectName(QStringLiteral("SetupVisibilityMnu"));
    shown->setToolTipsVisible(true);
    for (int i = 0; i < IdaBrowser->Header().Columns().Count(); ++i) {
        if (!setupField(i))
            continue;
        const TVirtualTreeColumn* c = IdaBrowser->Header().Columns().Items(i);
        QAction* item = shown->addAction(menuText(c->Text()));
        item->setCheckable(true);
        item->setChecked(c->Visible());
        item->setToolTip((c->Visible() ? QStringLiteral("Skrýt položku ") : QStringLiteral("Zobrazit položku ")) +
                         c->Text());
        item->setData(i);
        // SetupVisibilityClick
        connect(item, &QAction::triggered, this, [this, i] {
            // The state is read at the click and then turned round, so the result does not depend
            // on the check mark, which Qt has already toggled by now.
            const TVirtualTreeColumn* column = IdaBrowser->Header().Columns().Items(i);
            setColumnVisible(i, !column->Visible());
            columnChanged();
        });
    }
    QMenu* sort = SetupMnu->addMenu(QStringLiteral("Třídění"));
    sort->setObjectName(QStringLiteral("SetupSortMnu"));
    sort->setToolTipsVisible(true);
    sort->menuAction()->setEnabled(source->GetIndexCount() > 0);
    // The submenu owns the group, so clearMenu removes both together. The group is exclusive by
    // default, which leaves one index checked at a time.
    auto* group = new QActionGroup(sort);
    const TWizardFields& wizards = IdaBrowser->Wizards();
    for (int i = 0; i < wizards.size(); ++i) {
        // An index named by a wizard but absent from the source gives -1 and gets no item, so the
        // submenu can be enabled and still hold fewer items than the source has indexes.
        const int index = wizards[i].LinkIndex.isEmpty() ? -1 : source->IndexIndex(wizards[i].LinkIndex);
        if (index < 0)
            continue;
        const TidaIndex definition = source->GetIndices(index);
        QStringList captions;
        for (int k = 0; k < source->GetIndexFieldCount(index); ++k) {
            const QString name = source->GetIndexFields(index, k);
            const int field = source->FieldIndex(name);
            const QString caption = field >= 0 ? source->GetFields(field).Caption : QString();
            captions << (caption.isEmpty() ? name : caption);
        }
        QAction* item = sort->addAction(menuText(definition.Caption.isEmpty() ? definition.Name : definition.Caption));
        QFont font = item->font();
        font.setItalic(!definition.Unique);
        item->setFont(font);
        item->setToolTip(captions.join(QStringLiteral(", ")));
        item->setCheckable(true);
        item->setChecked(definition.Name.compare(source->GetActiveIndex(), Qt::CaseInsensitive) == 0);
        group->addAction(item);
        // SetupSetIndexClick
        const QString name = definition.Name;
        // Changes the source's index only. The sort order is not among the values
        // StoreSetupTemplate writes, so no columnChanged follows.
        connect(item, &QAction::triggered, this, [this, name] { IdaBrowser->ChangeIndex(name); });
    }
    SetupMnu->addSeparator();
    // SetupApplyClick
    addTemplateItems(SetupMnu, tmBrowserSetup, [this](const TTemplateCfg& Chosen) { ApplySetupTemplate(Chosen); });
    // Empty data already means the default layout, so there is nothing to return to. The item
    // comes back once a column is changed or a template applied.
    if (!FSetup.Data.isEmpty()) {
        QAction* defaults = SetupMnu->addAction(QStringLiteral("Výchozí nastavení"));
        defaults->setObjectName(QStringLiteral("SetupDefaultMnu"));
        SetActionImage(defaults, cDefaultSetupImage);
        connect(defaults, &QAction::triggered, this, [this] { SetupDefaultClick(); });
    }
    QAction* edit = SetupMnu->addAction(FSetup.Name.isEmpty()
                                            ? QStringLiteral("Upravit nastavení ...")
                                            : QStringLiteral("Nové nastavení podle ") + menuText(FSetup.Name) +
                                                  QStringLiteral(" ..."));
    edit->setObjectName(QStringLiteral("SetupEditMnu"));
    SetActionImage(edit, cSetupEditImage);
    connect(edit, &QAction::triggered, this, [this] { SetupEditClick(); });
}

void TBrowserDlg::SetupDefaultClick()
{
    ApplySetupTemplate(TTemplateCfg());
    IdaBrowser->horizontalScrollBar()->setValue(0);
}

void TBrowserDlg::SetupEditClick()
{
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (!source)
        return;
    if (RunBrowserSetupWizard(FBrowserName, source->GetFieldList(), IdaBrowser->Wizards(), FSetup))
        ApplySetupTemplate(FSetup);
    // Tested whether or not the wizard was confirmed, since the template in use may be gone by
    // then. Its data is applied again without the name: the layout stays, but no longer refers to
    // a template that does not exist.
    if (templateDropped(tmBrowserSetup, FSetup)) {
        TTemplateCfg unnamed;
        unnamed.Make(tacPrivate, QString(), FSetup.Data);
        ApplySetupTemplate(unnamed);
    }
}

// --- the header's menu ------------------------------------------------------------------------

void TBrowserDlg::HeaderMnuPopup()
{
    clearMenu(HeaderMnu);
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (!source)
        return;
    TVTHeader& header = IdaBrowser->Header();
    const int last = header.Columns().Count() - 1;
    if (FHeaderSelectColumn == -2) {
        QMenu* add = HeaderMnu->addMenu(QStringLiteral("Přidat položku"));
        add->setObjectName(QStringLiteral("SetupAddMnu"));
        // SetupAddField
        addFieldItems(add, [this, last](int Field) {
            // Shown first, then moved to the end, and stored last, so that the setup gets both the
            // visibility and the new position.
            setColumnVisible(Field, true);
            moveColumn(Field, last);
            columnChanged();
        });
        add->menuAction()->setEnabled(!add->isEmpty());
        return;
    }
    const int column = FHeaderSelectColumn;
    TVirtualTreeColumn* c = header.Columns().Items(column);
    if (!c)
        return;
    QMenu* insert = HeaderMnu->addMenu(QStringLiteral("Vložit položku"));
    insert->setObjectName(QStringLiteral("SetupInsertMnu"));
    // SetupInsertField: the column comes in at the place of the one under
    // the mouse, which moves one place on together with those after it.
    addFieldItems(insert, [this, column](int Field) {
        setColumnVisible(Field, true);
        QHeaderView* h = IdaBrowser->header();
        const int at = h->visualIndex(column);
        const int from = h->visualIndex(Field);
        // The target is a place counted after the moved section has been taken out. With the
        // clicked column at 4, a field from 1 goes to 3, as the clicked one slips to 3 and is
        // pushed back to 4; a field from 6 goes to 4 and pushes the clicked one to 5.
        h->moveSection(from, from < at ? at - 1 : at);
        columnChanged();
    });
    insert->menuAction()->setEnabled(!insert->isEmpty());
    if (!insert->isEmpty()) {
        insert->addSeparator();
        // SetupShowAllField
        QAction* all = insert->addAction(QStringLiteral("Zobrazit všechny položky"));
        // Columns barred by the wizard are passed over, and the setup is stored once after the
        // loop rather than for each column.
        connect(all, &QAction::triggered, this, [this] {
            for (int i = 0; i < IdaBrowser->Header().Columns().Count(); ++i)
                if (setupField(i))
                    setColumnVisible(i, true);
            columnChanged();
        });
    }
    const auto item = [this, column](const QString& Text, const std::function<void(TVirtualTreeColumn&)>& Change,
                                        QMenu* Menu = nullptr) {
        QAction* a = (Menu ? Menu : HeaderMnu)->addAction(Text);
        connect(a, &QAction::triggered, this, [this, Change, column] {
            // The column is looked up anew by its index at the click, so no pointer taken when the
            // menu was built is used. If it is not found, nothing changes and nothing is stored.
            if (TVirtualTreeColumn* target = IdaBrowser->Header().Columns().Items(column)) {
                Change(*target);
                columnChanged();
            }
        });
        return a;
    };
    // SetupHideField
    item(QStringLiteral("Skrýt položku - ") + menuText(c->Text()),
         [this, column](TVirtualTreeColumn&) { setColumnVisible(column, false); });
    HeaderMnu->addSeparator();
    // SetupRenameField
    QAction* rename = HeaderMnu->addAction(QStringLiteral("Přejmenovat"));
    connect(rename, &QAction::triggered, this, [this, column] {
        TVirtualTreeColumn* target = IdaBrowser->Header().Columns().Items(column);
        QString caption = target ? target->Text() : QString();
        // The caption goes in as the present text and comes back as the entered one. When the
        // dialog is not confirmed, neither the column nor the setup is touched.
        if (!target || !TInputEditDlg::Execute(QStringLiteral("Přejmenovat položku"), QStringLiteral("Název"),
                                               cRenameWidth, caption, 0, ipRequired))
            return;
        target->SetText(caption);
        target->SetHint(caption);
        columnChanged();
    });
    QMenu* move = HeaderMnu->addMenu(QStringLiteral("Přesunout"));
    move->setObjectName(QStringLiteral("SetupMoveMnu"));
    // SetupBringFront, SetupBringBack
    item(QStringLiteral("Na začátek"), [](TVirtualTreeColumn& C) { C.SetPosition(0); }, move);
    item(QStringLiteral("Na konec"), [last](TVirtualTreeColumn& C) { C.SetPosition(last); }, move);
    HeaderMnu->addSeparator();
    // SetupWideField, SetupThinField
    item(QStringLiteral("Rozšířit"), [](TVirtualTreeColumn& C) { C.SetWidth(rounded(C.Width() * cWidthStep)); });
    item(QStringLiteral("Zúžit"), [](TVirtualTreeColumn& C) { C.SetWidth(rounded(C.Width() / cWidthStep)); });
    HeaderMnu->addSeparator();
    // SetupAlignLeft, SetupAlignCenter, SetupAlignRight
    const std::pair<const char*, TAlignment> alignments[] = {
        {"Zarovnat doleva", taLeftJustify}, {"Zarovnat doprostřed", taCenter}, {"Zarovnat doprava", taRightJustify}};
    for (const auto& [text, alignment] : alignments) {
        QAction* a = item(QString::fromUtf8(text), [alignment](TVirtualTreeColumn& C) { C.SetAlignment(alignment); });
        a->setCheckable(true);
        // These items belong to no exclusive group; the mark is right because the menu is built
        // anew from the column at each opening.
        a->setChecked(c->Alignment() == alignment);
    }
    const TWizardFields& wizards = IdaBrowser->Wizards();
    // Only a coded field has two forms to show, the stored value and the text from the code list,
    // so other columns do not get the choice.
    if (column < wizards.size() && WizardKindCoded(wizards[column].DataType)) {
        HeaderMnu->addSeparator();
        // SetupCodedField, SetupUncodedField
        for (const bool stored : {false, true}) {
            QAction* a = item(stored ? QStringLiteral("Nekódovat") : QStringLiteral("Kódovat"),
                              [this, column, stored](TVirtualTreeColumn&) {
                                  FUncoded[column] = stored;
                                  // The cells show different text now, so the records are
                                  // refreshed. The helper then calls columnChanged, which stores
                                  // the flag as the column's TrueValue.
                                  IdaBrowser->RefreshRecords();
                              });
            a->setToolTip(stored ? QStringLiteral("Zobrazit hodnotu uloženou v databázi")
                                 : QStringLiteral("Zobrazit hodnotu z číselníku"));
            a->setCheckable(true);
            a->setChecked(Uncoded(column) == stored);
        }
    }
}
