/*
 * Lets the user design a database mask and keep it as a named template. runWizard builds the
 * dialog, passes the template through Setup and takes access and name back only when DoExecute
 * succeeds; the first show restores the layout and opens the template. Changes made in the mask
 * control arrive through its events and end in Refresh, which rebuilds the property list from the
 * selection. In the other direction an edited or toggled row goes through ApplyNodeValue into the
 * selected components. The lists of fields and codes are shared members read by cell texts and
 * editors, so they must be recomputed when what they depend on changes. Closing goes through done,
 * which may save, ask or keep the dialog open.
 */
#include "kernel/tools/masks/MaskWizardDlg.h"
#include "kernel/base/OutputFiles.h"

#include "kernel/base/Exceptions.h"
#include "kernel/base/IniFile.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Variants.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/browsers/CodeBookTypes.h"
#include "kernel/browsers/CompanyFile.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/PropertyTree.h"
#include "kernel/controls/VTEditors.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/base/UserSettings.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "platform/engine/SqlLiterals.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/gui/OpenTableDlg.h"
#include "kernel/tools/masks/MaskDesignTypes.h"
#include "kernel/tools/masks/MaskDocument.h"
#include "kernel/tools/masks/MaskViewerDlg.h"
#include "kernel/tools/masks/TabOrderDlg.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QSettings>
#include <QScopeGuard>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolBar>
#include <QVBoxLayout>

// Empty unless set from outside. FormShown calls it with the dialog, so code that sets it gets
// hold of a dialog created on the stack inside runWizard.
std::function<void(TfrmMaskWizard&)> TfrmMaskWizard::OnShownForTest;

namespace {

constexpr int colCaption = cPropertyCaptionColumn;
constexpr int colValue = cPropertyValueColumn;
// The template store keeps names of this many characters.
constexpr int cTemplateNameSize = 64;

const QString cImportFilter = QStringLiteral("Databázové masky (*.mask)|*.mask|Všechny soubory (*.*)|*.*");
const QString cExportFilter = QStringLiteral("Databázová maska (*.mask)|*.mask|Všechny soubory (*.*)|*.*");
// Takes two arguments in this order: the phrase for the access, then the template's name. AskSave
// and done both fill it that way.
const QString cSaveQuestion = QStringLiteral("Chcete uložit změny provedené %s šabloně %s?");

// What a node of the property list holds.
struct TMaskPropertyNode
{
    // mwpgNone puts a property at the top level of the tree; any other group puts it under that
    // group's node.
    int Group = mwpgNone;
    TmwPropertyKind Kind = mwpkNone; // mwpkNone: a group node
    QString Caption;
    // For a property, what the active component returned for it. For a child it is a bool for a
    // font-style bit, or the name of the field bound to a code book, empty when none is bound.
    QVariant Value;
    // A child: the font-style bit number, or the code book's name.
    QVariant Extra;
    // Children carry the same Kind as their parent, so this flag is the only thing that tells a
    // font-style bit from the font-style row itself. FindPropertyNode and EditorKind depend on it.
    bool Child = false;
};

int groupOf(TmwPropertyKind Kind)
{
    // Kinds not named here stay outside the groups. A new group also needs room in the groups
    // array of RebuildPropertyList, which is indexed by this result.
    switch (Kind) {
    case mwpkLeft:
    case mwpkTop: return mwpgPosition;
    case mwpkWidth:
    case mwpkHeight: return mwpgSize;
    case mwpkFontColor:
    case mwpkFontName:
    case mwpkFontStyle:
    case mwpkFontSize: return mwpgFont;
    default: return mwpgNone;
    }
}

bool isNameList(TmwPropertyKind Kind)
{
    // The value of these kinds is a name chosen from a list. EditorKind gives them a combo box, so
    // each kind added here also needs its choices in CreateEditor, or the box opens empty.
    switch (Kind) {
    case mwpkFieldName:
    case mwpkFontName:
    case mwpkCodeBookName:
    case mwpkCCFLinkCodeName:
    case mwpkCCFLinkFieldCode:
    case mwpkCCFLinkFieldName:
    case mwpkDocKindFielName:
    case mwpkDocLevelFieldName:
    case mwpkDocSpecifFieldName:
    case mwpkDocNumberFieldName:
    case mwpkCompanyCodeBookName:
    case mwpkCompanyLinkFieldName: return true;
    default: return false;
    }
}

bool isDocField(TmwPropertyKind Kind)
{
    // A range test: it works only while the documentation's field kinds stand next to each other
    // in the enumeration, with these two at the ends.
    return Kind >= mwpkDocKindFielName && Kind <= mwpkDocNumberFieldName;
}

// The name part of a name=caption line, and the caption listed for a name
// (the name itself when it is not listed).
QString lineName(const QString& Line) { return Line.section(QLatin1Char('='), 0, 0); }

QString listedCaption(const QStringList& Lines, const QString& Name)
{
    // The caption is cut off by the length of the name and the one equals sign, so a caption may
    // contain "=" itself: for the name "X", the line "X=A=B" gives "A=B".
    for (const QString& line : Lines)
        if (lineName(line) == Name)
            return line.mid(Name.size() + 1);
    return Name;
}

bool listed(const QStringList& Lines, const QString& Name)
{
    // The name must match in full and in case, unlike the code set entries below, which are
    // compared without regard to case.
    return std::any_of(Lines.cbegin(), Lines.cend(), [&](const QString& l) { return lineName(l) == Name; });
}

QString nameLine(const QString& Name, const QString& Caption)
{
    // An empty caption is replaced by the name, so the part after "=" has something to show and to
    // sort by: name "ID" without a caption gives "ID=ID".
    return Name + QLatin1Char('=') + (Caption.isEmpty() ? Name : Caption);
}

// The code book's entry in a code set's "book=field;book=field" list.
QString codeSetField(const QString& List, const QString& Book)
{
    // The first entry whose book matches wins, whatever its case: in "A=X;B=Y" the book "b" gives
    // "Y". A book that is not in the list gives an empty string, which means that no field is
    // bound to it.
    for (const QString& entry : List.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (lineName(entry).compare(Book, Qt::CaseInsensitive) == 0)
            return entry.section(QLatin1Char('='), 1);
    return QString();
}

QString withCodeSetField(const QString& List, const QString& Book, const QString& Field)
{
    // Rebuilds the list entry by entry, so the other books keep their places. From "A=X;B=Y", book
    // B with field Z gives "A=X;B=Z", book B with an empty field gives "A=X", and book C with
    // field W gives "A=X;B=Y;C=W".
    QStringList entries;
    bool placed = false;
    for (const QString& entry : List.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (lineName(entry).compare(Book, Qt::CaseInsensitive) != 0) {
            entries << entry;
            continue;
        }
        // Noted so that a book replaced in its place is not appended a second time after the loop.
        placed = true;
        if (!Field.isEmpty())
            entries << Book + QLatin1Char('=') + Field;
    }
    if (!placed && !Field.isEmpty())
        entries << Book + QLatin1Char('=') + Field;
    return entries.join(QLatin1Char(';'));
}


// Reads through 64 bits and cuts to 32. A colour with its top bit set turns negative here and gets
// its bits back through the cast to uint32_t where it is shown or painted.
int intOf(const QVariant& V) { return int(VarToInt64(V)); }

// The type of the value, not the kind of the property, makes a row a check box: such a row has no
// text and no editor, and is changed by a click through ToggleNodeValue.
bool isBoolValue(const TMaskPropertyNode& D) { return D.Value.typeId() == QMetaType::Bool; }

// Null when the map, its database tools or the template manager is missing, so callers have to
// test the result. It is fetched anew for each operation and not kept.
std::shared_ptr<ITemplateMgr> templateManager()
{
    const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
    return tools ? tools->GetTemplate() : nullptr;
}

// Null when there is no map; ComputeLinkLists then leaves its lists empty.
std::shared_ptr<IidaManager> idaManager() { return Map ? Map->GetIda() : nullptr; }

// The texts are UTF-8 bytes and must be read with QString::fromUtf8. Type travels as an int in the
// data of the palette action, where ChoosePaletteItem looks for it.
struct TPaletteItem
{
    TmwComponentType Type;
    const char* Hint;
    const char* Letter;
};
// In palette order.
const TPaletteItem cPalette[] = {
    {mwctLabel, "Popiska", "A"},
    {mwctEdit, "Text", "ab"},
    {mwctSpinEdit, "Číslo", "12"},
    {mwctCheckBox, "Logická hodnota", "x"},
    {mwctDate, "Datum", "D"},
    {mwctTime, "Čas", "T"},
    {mwctMemo, "Víceřádkový text", "M"},
    {mwctPicture, "Obrázek", "P"},
    {mwctCodeFile, "Interní číselník", "IČ"},
    {mwctCodeBook, "Databázový číselník", "DČ"},
    {mwctCodeSet, "Množinový databázový číselník", "MČ"},
    {mwctCompanyFile, "Číselník firem", "F"},
    {mwctCommonCodeFile, "Obecný číselník", "OČ"},
    {mwctDocumentation, "Dokumentace", "?"},
};

// Indexed by the alignment code, from 0 up to caAlignToGrid. The order must follow the
// enumeration, and a code added below that bound needs its text here, or CreatePalettes reads past
// the end.
const char* const cAlignmentHints[] = {
    "Zarovnat k levému okraji",      "Zarovnat k pravému okraji", "Zarovnat vertikálně na střed",
    "Zarovnat k hornímu okraji",     "Zarovnat k dolnímu okraji", "Zarovnat horizontálně na střed",
    "Zarovnat na mřížku",
};

} // namespace

bool MaskCodeFieldAccepts(TidaFieldType CodeField, TidaFieldType MaskField)
{
    // Tells whether a code table's field of type CodeField can stand for a mask field of type
    // MaskField. The relation is one-sided: an idaDouble code field accepts an idaSingle mask
    // field, but an idaSingle code field falls to the default and accepts only its own type.
    switch (CodeField) {
    case idaWord16: return MaskField == idaByte || MaskField == idaWord16;
    case idaWord32:
    case idaInt8:
    case idaInt16:
    case idaInt32:
    // Compares positions in the enumeration, so the order of TidaFieldType matters here. Types
    // listed before idaByte are shut out, and so are those listed after the code field's own type.
    case idaInt64: return MaskField >= idaByte && MaskField <= CodeField;
    case idaDouble: return MaskField == idaSingle || MaskField == idaDouble;
    case idaExtended: return MaskField == idaSingle || MaskField == idaDouble || MaskField == idaExtended;
    default: return MaskField == CodeField;
    }
}

// ---- construction ----------------------------------------------------------------------------

TfrmMaskWizard::TfrmMaskWizard(QWidget* AOwner, const QString& aSessionName, const QString& aDatabaseName,
                               const QString& aTableNameOrSqlQuery, const QString& aPassword)
    : TxForm(AOwner), FSessionName(aSessionName), FDatabaseName(aDatabaseName), FPassword(aPassword)
{
    setObjectName(QStringLiteral("TfrmMaskWizard"));
    setWindowTitle(QStringLiteral("Editace databázové masky "));
    resize(800, 413);
    // An identifier of zeros fills the placeholders of a query source.
    FDataSource = OpenMaskDataSource(aSessionName, aDatabaseName, aTableNameOrSqlQuery, aPassword, TGrfIdt(), true,
                                     FTableName);
    // The data source must be open by now, because CreateControls hands FDataSource to the mask
    // control.
    CreateControls();
    FillLists();
    // Filtering the application lets eventFilter see keys before the focused widget gets them,
    // wherever the focus is in the dialog. The destructor takes the filter off again.
    qApp->installEventFilter(this);
}

TfrmMaskWizard::~TfrmMaskWizard()
{
    // Taken off first, since eventFilter reads the tree and the mask control, which must not
    // happen while the dialog is being taken apart.
    qApp->removeEventFilter(this);
    // The child widgets, an open cell editor among them, are destroyed later by the base class.
    // The connection handed to HoldDeleteWhileEditing must not call into this dialog at that
    // point.
    disconnect(FEditorGone);
    if (FDataSource)
        FDataSource->Close();
}

void TfrmMaskWizard::Setup(const QString& aGroupName, TTemplateAccess aAccess, const QString& aTemplateName,
                           bool aFixedAccess)
{
    // Only stores the choice; the template is opened by the first showEvent, so this must be
    // called before the dialog is shown.
    FGroupName = aGroupName;
    // A fixed access means the common templates, whatever aAccess says. FPastedAccess then keeps
    // later steps from falling back to private templates and hides the command that saves a
    // private one.
    FTemplateAccess = aFixedAccess ? tacCommon : aAccess;
    FTemplateName = aTemplateName;
    FPastedAccess = aFixedAccess;
}

namespace {

// Shared by both forms of Execute. The caller's access and name are written only after the dialog
// was accepted; on a cancel or an exception they keep their values and the result is false.
bool runWizard(const QString& aGroupName, TTemplateAccess& aAccess, QString& aName, bool aFixed,
               const QString& aSessionName, const QString& aDatabaseName, const QString& aTable,
               const QString& aPassword)
{
    try {
        // Inside the try because the constructor already opens the data source, so a failure there
        // is shown to the user in the same way as one from the running dialog.
        TfrmMaskWizard w(DialogOwner(), aSessionName, aDatabaseName, aTable, aPassword);
        w.Setup(aGroupName, aAccess, aName, aFixed);
        if (!w.DoExecute())
            return false;
        aAccess = w.TemplateAccess();
        aName = w.TemplateName();
        return true;
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TfrmMaskWizard"));
        return false;
    }
}

} // namespace

bool TfrmMaskWizard::Execute(const QString& aGroupName, QString& aTemplateName, const QString& aSessionName,
                             const QString& aDatabaseName, const QString& aTableNameOrSqlQuery,
                             const QString& aPassword)
{
    // The access is fixed to the common templates in this form, so the value that runWizard writes
    // back is simply dropped.
    TTemplateAccess access = tacCommon;
    return runWizard(aGroupName, access, aTemplateName, true, aSessionName, aDatabaseName, aTableNameOrSqlQuery,
                     aPassword);
}

bool TfrmMaskWizard::Execute(const QString& aGroupName, TTemplateAccess& aTemplateAccess, QString& aTemplateName,
                             const QString& aSessionName, const QString& aDatabaseName,
                             const QString& aTableNameOrSqlQuery, const QString& aPassword)
{
    return runWizard(aGroupName, aTemplateAccess, aTemplateName, false, aSessionName, aDatabaseName,
                     aTableNameOrSqlQuery, aPassword);
}

void TfrmMaskWizard::Register()
{
    // Opens the dialog from a map of named parameters. A missing key reads as an empty string, and
    // the form of Execute with the fixed common access is used.
    RegisterClassCreator(QStringLiteral("TfrmMaskWizard"), [](QVariantMap& Params) {
        QString name = Params.value(QStringLiteral("TemplateName")).toString();
        const bool ok = Execute(Params.value(QStringLiteral("Group")).toString(), name,
                                Params.value(QStringLiteral("Session")).toString(),
                                Params.value(QStringLiteral("Database")).toString(),
                                Params.value(QStringLiteral("Table")).toString(),
                                Params.value(QStringLiteral("Password")).toString());
        // The map serves for input and output: the name of the template is put back only on
        // success, so a cancel leaves the caller's entry as it was.
        if (ok)
            Params.insert(QStringLiteral("TemplateName"), name);
        return ok;
    });
}

void TfrmMaskWizard::CreateControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    pnlDesigner = new QMainWindow(this);
    pnlDesigner->setObjectName(QStringLiteral("pnlDesigner"));
    // A QMainWindow makes itself a window of its own by default. Qt::Widget turns it into an
    // ordinary child, so that tool bars and docks can be arranged inside the dialog.
    pnlDesigner->setWindowFlags(Qt::Widget);
    layout->addWidget(pnlDesigner, 1);

    FMaskWizard = new TcrMaskWizard(pnlDesigner);
    FMaskWizard->setObjectName(QStringLiteral("MaskWizard"));
    FMaskWizard->SetMode(mmWizard);
    FMaskWizard->SetDataSource(FDataSource);
    pnlDesigner->setCentralWidget(FMaskWizard);
    FMaskWizard->installEventFilter(this);
    // These events do not say what has changed in detail, so each leads to a full Refresh of the
    // property list, palettes and menus.
    FMaskWizard->OnPagesChange = [this](QObject*) { Refresh(); };
    FMaskWizard->OnComponentChange = [this](QObject*, QWidget*) { Refresh(); };
    FMaskWizard->OnComponentMove = [this](QObject*, QWidget*) { Refresh(); };
    FMaskWizard->OnComponentResize = [this](QObject*, QWidget*) { Refresh(); };
    // Answers the control's question about what a mouse gesture should create. With mwctNone, the
    // state of the selection arrow, the gesture draws a rubber band instead.
    FMaskWizard->OnBeforeComponentCreate = [this](QObject*, TmwComponentType& Type) { Type = FComponentType; };
    // After one component the palette returns to the selection arrow, unless Shift was held when
    // the type was chosen; then the same type can be placed again and again.
    FMaskWizard->OnAfterComponentCreate = [this](QObject*, QWidget*) {
        if (!FPermanentInsert)
            ChoosePaletteItem(mwctNone, false);
        Refresh();
    };

    // The order counts: the menus take over the page actions of FMaskWizard, and
    // CreatePropertyList adds the toggles of the tool bars to mniVisibility, so it needs both the
    // menu and the palettes.
    CreateMenus();
    CreatePalettes();
    CreatePropertyList();

    auto* status = new QStatusBar(this);
    stbHint = new QLabel(status);
    stbSize = new QLabel(status);
    stbSize->setFixedWidth(175);
    status->addWidget(stbHint, 1);
    status->addPermanentWidget(stbSize);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(4, 4, 4, 4);
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("Návrat"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    layout->addWidget(status);
    // Both buttons end in done, not directly in a close, so the questions about saving can still
    // keep the dialog open.
    connect(btnOK, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

void TfrmMaskWizard::CreateMenus()
{
    mnuMain = new QMenuBar(this);
    mnuMain->setObjectName(QStringLiteral("mnuMain"));
    mnuMain->setToolTip(QStringLiteral("Hlavní nabídka"));
    // Relies on CreateControls having set the vertical layout before it calls this method.
    static_cast<QVBoxLayout*>(layout())->setMenuBar(mnuMain);

    mniTemplate = mnuMain->addMenu(QStringLiteral("Šablona"));
    mniNewTemplate = mniTemplate->addAction(QStringLiteral("Nová"));
    mniNewTemplate->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    mniLoadDefaultTemplate = mniTemplate->addAction(QStringLiteral("Standardní"));
    mniOpenTemplate = mniTemplate->addMenu(QStringLiteral("Otevřít"));
    mniLoadFromTemplate = mniTemplate->addMenu(QStringLiteral("Načíst z"));
    mniSaveTemplate = mniTemplate->addAction(QStringLiteral("Uložit"));
    mniSaveTemplate->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    mniSaveTemplateAs = mniTemplate->addMenu(QStringLiteral("Uložit jako"));
    mniSaveAsCommon = mniSaveTemplateAs->addAction(QStringLiteral("Společnou šablonu"));
    mniSaveAsPrivate = mniSaveTemplateAs->addAction(QStringLiteral("Soukromou šablonu"));
    mniDeleteTemplate = mniTemplate->addMenu(QStringLiteral("Smazat"));
    mniTemplate->addSeparator();
    mniImportTemplate = mniTemplate->addAction(QStringLiteral("Importovat ..."));
    mniExportTemplate = mniTemplate->addAction(QStringLiteral("Exportovat ..."));
    mniTemplate->addSeparator();
    mniExit = mniTemplate->addAction(QStringLiteral("Návrat"));
    mniExit->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(mniNewTemplate, &QAction::triggered, this, [this] { NewTemplate(); });
    connect(mniLoadDefaultTemplate, &QAction::triggered, this, [this] { LoadDefaultTemplate(); });
    // The three template menus are filled each time they open, so they show the names in the store
    // at that moment. The method pointer says what happens to the name chosen.
    connect(mniOpenTemplate, &QMenu::aboutToShow, this,
            [this] { FillTemplateMenu(mniOpenTemplate, &TfrmMaskWizard::OpenMenuChosen); });
    connect(mniLoadFromTemplate, &QMenu::aboutToShow, this,
            [this] { FillTemplateMenu(mniLoadFromTemplate, &TfrmMaskWizard::LoadMenuChosen); });
    connect(mniDeleteTemplate, &QMenu::aboutToShow, this,
            [this] { FillTemplateMenu(mniDeleteTemplate, &TfrmMaskWizard::DeleteMenuChosen); });
    // With the name of the open template this saves without asking. For a mask that has no name
    // yet, SaveTemplate gets an empty string and asks for one.
    connect(mniSaveTemplate, &QAction::triggered, this, [this] { SaveTemplate(FTemplateAccess, FTemplateName); });
    // The empty name makes SaveTemplate ask for one, and the access given here decides where the
    // template goes.
    connect(mniSaveAsCommon, &QAction::triggered, this, [this] { SaveTemplate(tacCommon, QString()); });
    connect(mniSaveAsPrivate, &QAction::triggered, this, [this] { SaveTemplate(tacPrivate, QString()); });
    connect(mniImportTemplate, &QAction::triggered, this, [this] { ImportTemplate(); });
    connect(mniExportTemplate, &QAction::triggered, this, [this] { ExportTemplate(); });
    connect(mniExit, &QAction::triggered, this, [this] { done(QDialog::Rejected); });

    mniEdit = mnuMain->addMenu(QStringLiteral("Úpravy"));
    mniCut = mniEdit->addAction(QStringLiteral("Vyjmout"));
    mniCut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    mniCopy = mniEdit->addAction(QStringLiteral("Kopírovat"));
    mniCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    mniPaste = mniEdit->addAction(QStringLiteral("Vložit"));
    mniPaste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    mniDelete = mniEdit->addAction(QStringLiteral("Vymazat"));
    mniDelete->setShortcut(QKeySequence(Qt::Key_Delete));
    mniEdit->addSeparator();
    mniPages = mniEdit->addMenu(QStringLiteral("Stránky"));
    // The same action objects serve the pages' popup menu and this submenu, so enabling or
    // disabling one of them shows in both places.
    for (QAction* a : FMaskWizard->PagesMenu()->actions())
        mniPages->addAction(a);
    // Removal is offered only while more than one page exists, so this menu cannot take away the
    // last one. The state is worked out as the menu opens.
    connect(mniPages, &QMenu::aboutToShow, this,
            [this] { FMaskWizard->RemovePageAction()->setEnabled(FMaskWizard->PageCount() > 1); });
    mniSelectAll = mniEdit->addAction(QStringLiteral("Vybrat vše"));
    mniSelectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    // The actions are also added to the dialog itself, so their shortcuts work while the menus are
    // closed. A disabled action does not answer its shortcut, which is how UpdateEditMenu also
    // controls the keys.
    for (QAction* a : {mniNewTemplate, mniSaveTemplate, mniExit, mniCut, mniCopy, mniPaste, mniDelete, mniSelectAll}) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }
    connect(mniEdit, &QMenu::aboutToShow, this, [this] {
        // The menu gives Delete back to its command.
        mniDelete->setShortcut(QKeySequence(Qt::Key_Delete));
        UpdateEditMenu();
    });
    connect(mniCut, &QAction::triggered, this, [this] { CutClick(); });
    connect(mniCopy, &QAction::triggered, this, [this] { CopyClick(); });
    connect(mniPaste, &QAction::triggered, this, [this] { PasteClick(); });
    connect(mniDelete, &QAction::triggered, this, [this] { DeleteClick(); });
    connect(mniSelectAll, &QAction::triggered, this, [this] { SelectAllClick(); });

    mniSettings = mnuMain->addMenu(QStringLiteral("Nastavení"));
    mniVisibility = mniSettings->addMenu(QStringLiteral("Zobrazit"));
    QMenu* grid = mniSettings->addMenu(QStringLiteral("Mřížka"));
    mniGridUse = grid->addAction(QStringLiteral("Použít"));
    mniGridUse->setCheckable(true);
    // Set before the signal is connected below, so building the menu does not already run
    // GridUseClick.
    mniGridUse->setChecked(true);
    mniGridSize = grid->addAction(QStringLiteral("Velikost"));
    mniTabOrder = mniSettings->addAction(QStringLiteral("Pořadí komponent"));
    connect(mniGridUse, &QAction::toggled, this, [this](bool on) { GridUseClick(on); });
    connect(mniGridSize, &QAction::triggered, this, [this] {
        // The input dialog edits a signed 32-bit number. Its limits 1 and 65535 are the ones
        // SetGridSize clamps to, so what the user enters is taken over unchanged.
        int32_t size = FMaskWizard->GridSize();
        if (TInputEditDlg::Execute(QStringLiteral("Mřížka"), QStringLiteral("Velikost"), 80, size, 1, 65535, 1,
                                   QStringLiteral("px"), 0))
            SetGridSize(size);
    });
    connect(mniTabOrder, &QAction::triggered, this, [this] { TabOrderClick(); });
}

void TfrmMaskWizard::CreatePalettes()
{
    tlbComponentPalette = new QToolBar(QStringLiteral("Paleta komponent"), pnlDesigner);
    // The object names of the bars and of the dock are the keys under which QMainWindow saves and
    // restores their places. Renaming one makes a stored layout lose its entry.
    tlbComponentPalette->setObjectName(QStringLiteral("tlbComponentPalette"));
    pnlDesigner->addToolBar(Qt::TopToolBarArea, tlbComponentPalette);
    grpComponentPalette = new QActionGroup(this);
    // The optional form of exclusion lets a click on the checked button uncheck it. The handler
    // below then gets false and goes back to the selection arrow.
    grpComponentPalette->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    actSelectComponents = tlbComponentPalette->addAction(LetterIcon(QStringLiteral("↖")), QString());
    actSelectComponents->setToolTip(QStringLiteral("Výběr komponent(y)"));
    actSelectComponents->setCheckable(true);
    actSelectComponents->setChecked(true);
    grpComponentPalette->addAction(actSelectComponents);
    connect(actSelectComponents, &QAction::triggered, this, [this] { ChoosePaletteItem(mwctNone, false); });
    for (const TPaletteItem& item : cPalette) {
        QAction* a = tlbComponentPalette->addAction(LetterIcon(QString::fromUtf8(item.Letter)), QString());
        a->setToolTip(QString::fromUtf8(item.Hint));
        a->setStatusTip(a->toolTip());
        a->setCheckable(true);
        // ChoosePaletteItem finds the button of a type by this number.
        a->setData(int(item.Type));
        grpComponentPalette->addAction(a);
        ComponentActions << a;
        connect(a, &QAction::triggered, this, [this, a](bool checked) {
            // Shift is read at the moment of the click and decides whether the type stays chosen
            // after a component has been created.
            const bool shift = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
            if (checked)
                ChoosePaletteItem(TmwComponentType(a->data().toInt()), shift);
            else
                ChoosePaletteItem(mwctNone, false);
        });
    }

    tlbAlignmentPalette = new QToolBar(QStringLiteral("Paleta zarovnání"), pnlDesigner);
    tlbAlignmentPalette->setObjectName(QStringLiteral("tlbAlignmentPalette"));
    pnlDesigner->addToolBar(Qt::BottomToolBarArea, tlbAlignmentPalette);
    // The button shows the code plus one, so code 0 appears as "1". The position in
    // AlignmentActions equals the code, which UpdateAlignmentPalette relies on.
    for (int code = 0; code <= caAlignToGrid; ++code) {
        QAction* a = tlbAlignmentPalette->addAction(LetterIcon(QString::number(code + 1)), QString());
        a->setToolTip(QString::fromUtf8(cAlignmentHints[code]));
        a->setStatusTip(a->toolTip());
        AlignmentActions << a;
        connect(a, &QAction::triggered, this, [this, code] { AlignmentClick(code); });
    }
    // Hidden at first; its entry in the visibility menu or a restored layout can bring it up.
    tlbAlignmentPalette->hide();
}

void TfrmMaskWizard::CreatePropertyList()
{
    tlwPropertyManager = new QDockWidget(QStringLiteral("Vlastnosti"), pnlDesigner);
    tlwPropertyManager->setObjectName(QStringLiteral("tlwPropertyManager"));
    auto* body = new QWidget(tlwPropertyManager);
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(0, 0, 0, 0);
    cbiComponentsList = new QComboBox(body);
    cbiComponentsList->setObjectName(QStringLiteral("cbiComponentsList"));
    cbiComponentsList->setToolTip(QStringLiteral("Seznam komponent"));
    // Editable so that the box can show a text that is not among its items, such as the number of
    // selected components from ComponentListText.
    cbiComponentsList->setEditable(true);
    v->addWidget(cbiComponentsList);
    trvPropertyManager = new TcrTreeView(body);
    trvPropertyManager->SetName(QStringLiteral("trvPropertyManager"));
    v->addWidget(trvPropertyManager, 1);
    tlwPropertyManager->setWidget(body);
    pnlDesigner->addDockWidget(Qt::RightDockWidgetArea, tlwPropertyManager);
    // The activated signal comes only from the user's choice, so refilling the box in
    // RebuildPropertyList does not select anything.
    connect(cbiComponentsList, &QComboBox::activated, this, [this](int i) { ComponentListChosen(i); });

    for (QWidget* bar : std::initializer_list<QWidget*>{tlbComponentPalette, tlwPropertyManager, tlbAlignmentPalette}) {
        // QToolBar and QDockWidget both offer toggleViewAction but share no base class that has
        // it, hence the cast by the actual type.
        QAction* toggle = qobject_cast<QToolBar*>(bar) ? static_cast<QToolBar*>(bar)->toggleViewAction()
                                                        : static_cast<QDockWidget*>(bar)->toggleViewAction();
        mniVisibility->addAction(toggle);
        bar->setContextMenuPolicy(Qt::CustomContextMenu);
        // A right click on any of the three bars opens the same visibility menu at the mouse.
        connect(bar, &QWidget::customContextMenuRequested, this,
                [this, bar](const QPoint& P) { mniVisibility->popup(bar->mapToGlobal(P)); });
    }

    TcrTreeView& tree = *trvPropertyManager;
    SetUpPropertyTree(tree);
    // Each cell may have a normal and a static text. The value column uses the static one for the
    // unit, so that "px" or "pt" stands beside the number without being part of the value.
    tree.OnGetText = [this](TCustomVirtualStringTree* Sender, PVirtualNode Node, int Column, TVSTTextType TextType,
                            QString& Text) {
        const auto* d = Sender->GetNodeData<TMaskPropertyNode>(Node);
        if (!d)
            return;
        if (Column == colCaption)
            Text = TextType == ttNormal ? d->Caption : QString();
        else if (Column == colValue)
            Text = TextType == ttNormal ? ValueText(Node) : (d->Child ? QString() : UnitText(d->Kind));
    };
    // Orders rows by caption without regard to case. Result is left untouched when a node carries
    // no data.
    tree.OnCompareNodes = [](TCustomVirtualStringTree* Sender, PVirtualNode A, PVirtualNode B, int, int& Result) {
        const auto* a = Sender->GetNodeData<TMaskPropertyNode>(A);
        const auto* b = Sender->GetNodeData<TMaskPropertyNode>(B);
        if (a && b)
            Result = QString::compare(a->Caption, b->Caption, Qt::CaseInsensitive);
    };
    tree.OnCreateEditor = [this](TCustomVirtualStringTree*, PVirtualNode Node, int Column, IVTEditLinkPtr& Link) {
        Link = CreateEditor(Node, Column);
    };
    // The flag keeps the handler from running inside itself, should painting a value cell lead
    // back to this event.
    tree.OnAfterCellPaint = [this](TCustomVirtualStringTree*, QPainter& Canvas, PVirtualNode Node, int Column,
                                   const QRect& Rect) {
        if (Column == colValue && !FCellPainting) {
            FCellPainting = true;
            PaintValueCell(Canvas, Node, Rect);
            FCellPainting = false;
        }
    };
    tree.OnFreeNode = [](TCustomVirtualStringTree*, PVirtualNode Node) { Node->Data.reset(); };
    // The check boxes in the value column are only painted, so presses on them have to be caught
    // at the viewport and passed to TreeMousePress.
    tree.viewport()->installEventFilter(this);
    // An editor is opened only on rows for which EditorKind finds one, and not while
    // RebuildPropertyList is clearing and refilling the tree.
    OpenEditorsOnFocus(
        tree, this, [this](PVirtualNode Node) { return EditorKind(Node) >= 0; }, [this] { return FRebuilding; });
}

void TfrmMaskWizard::FillLists()
{
    FCodeBookNames.clear();
    // Each step of the way to the application's code books may be missing; the list then simply
    // stays empty.
    const std::shared_ptr<ILayerMgr> layers = Map ? Map->GetLayers() : nullptr;
    const std::shared_ptr<ILayerGRF> grf = layers ? layers->GetGrf() : nullptr;
    if (const IGrfAppInterfacePtr app = grf ? grf->GetApp() : nullptr) {
        for (int i = 0; i < app->GetCodeBookCount(); ++i) {
            TGrfAppCodeBookRec rec;
            if (app->GetCodeBook(i, rec))
                FCodeBookNames << nameLine(rec.Name, rec.Caption);
        }
    }
    // Sorted by the part after "=", the caption, because that is what the combo boxes show; the
    // name in front is only the stored value.
    std::sort(FCodeBookNames.begin(), FCodeBookNames.end(), [](const QString& a, const QString& b) {
        return QString::compare(a.section(QLatin1Char('='), 1), b.section(QLatin1Char('='), 1), Qt::CaseInsensitive) < 0;
    });
    FCompanyCodeBookNames.clear();
    const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
    // Without database tools or a company register the list stays empty and its combo box has no
    // choices.
    if (const std::shared_ptr<ICompanyFile> company = tools ? tools->GetCompanyFile() : nullptr)
        company->GetCodeBookList(&FCompanyCodeBookNames);
    FCompanyFieldNames.clear();
    for (const TidaField& f : CompanyFields())
        FCompanyFieldNames << nameLine(f.Name, f.Caption);
}

// ---- showing and closing -----------------------------------------------------------------------

void TfrmMaskWizard::showEvent(QShowEvent* Event)
{
    TxForm::showEvent(Event);
    // The layout and the template are loaded on the first show only. A later show must not replace
    // the mask that is being edited.
    if (FShown)
        return;
    FShown = true;
    RestoreLayout();
    // The name is taken out of the member before opening. Should reading raise an exception, the
    // dialog is left without a template name, not with the name of a mask that was not loaded;
    // OpenTemplate sets it again on success.
    const QString name = FTemplateName;
    FTemplateName.clear();
    OpenTemplate(FTemplateAccess, name, false);
    Refresh();
}

void TfrmMaskWizard::FormShown()
{
    if (OnShownForTest)
        OnShownForTest(*this);
}

void TfrmMaskWizard::done(int r)
{
    // Stops a second call that arrives while the dialog is already closing, so the layout is saved
    // and the base class called only once.
    if (FClosing)
        return;
    // Accepting saves the mask even when nothing was changed. If saving fails or the user cancels
    // the question for a name, the dialog stays open.
    if (r == QDialog::Accepted) {
        if (!SaveTemplate(FTemplateAccess, FTemplateName))
            return;
    } else if (FMaskWizard->Changed()) {
        // Leaving with changes asks first. "No" closes and drops them; "Yes" closes only if the
        // template was really saved.
        const QString text = cSaveQuestion;
        if (MessageQuestionFmt(text, {FTemplateAccess == tacCommon ? QStringLiteral(" ve společné")
                                                                   : QStringLiteral("v soukromé"),
                                      FTemplateName}) &&
            !SaveTemplate(FTemplateAccess, FTemplateName))
            return;
    }
    // Set only after the questions, because a return from one of them must leave the dialog able
    // to close later.
    FClosing = true;
    SaveLayout();
    TxForm::done(r);
    // Cleared again so that the same dialog object could be shown and closed once more.
    FClosing = false;
}

// ---- templates ---------------------------------------------------------------------------------

QString TfrmMaskWizard::AccessName(TTemplateAccess aAccess, bool Capital) const
{
    // The capitalized caption begins a sentence in the messages; the other form is the one that
    // fits inside a sentence as the object of saving or deleting.
    if (Capital)
        return TemplateAccessCaptions[aAccess];
    return TemplateAccessAccusatives[aAccess];
}

void TfrmMaskWizard::UpdateCaption()
{
    const QString source = QStringLiteral(" (%1->%2)").arg(FDatabaseName, FTableName);
    // An empty name stands for a mask that is not yet stored as a template. SaveTemplate reads the
    // same sign and asks for a name.
    if (FTemplateName.isEmpty()) {
        setWindowTitle(QStringLiteral("Vytváření nové šablony%1").arg(source));
        return;
    }
    const QString access = FTemplateAccess == tacCommon ? QStringLiteral("společné") : QStringLiteral("soukromé");
    setWindowTitle(QStringLiteral("Editace %1 šablony %2%3").arg(access, FTemplateName, source));
}

bool TfrmMaskWizard::AskSave()
{
    // Gives false only when the user wanted to save and the save did not happen. Nothing to save
    // and the answer "No" both count as success.
    if (!FMaskWizard->Changed())
        return true;
    if (!MessageQuestionFmt(cSaveQuestion, {FTemplateAccess == tacCommon ? QStringLiteral(" ve společné")
                                                                         : QStringLiteral("v soukromé"),
                                            FTemplateName}))
        return true;
    return SaveTemplate(FTemplateAccess, FTemplateName);
}

void TfrmMaskWizard::OpenTemplate(TTemplateAccess aAccess, const QString& aName, bool aLoadOnly)
{
    const std::shared_ptr<ITemplateMgr> mgr = templateManager();
    // With aLoadOnly the other template only lends its content to the one being edited, so there
    // is no switch of template to ask about here.
    if (!aLoadOnly && (aName != FTemplateName || aAccess != FTemplateAccess))
        AskSave();
    QString data;
    // A missing manager, an empty name and a template that cannot be read are treated alike; the
    // branch below tells them apart by the name.
    const bool found = mgr && !aName.isEmpty() && mgr->Read(tmDbMask, FGroupName, aAccess, aName, data);
    if (found) {
        IXmlDocumentPtr doc = TXmlDocument::Create(QString());
        QByteArray bytes = data.toUtf8();
        // The document is read from a device, so the stored text goes through a buffer over its
        // UTF-8 bytes. The bytes must live as long as the buffer that points to them.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        // The text is parsed before the pages are touched, so broken XML raises here while the
        // previous mask is still in the designer.
        if (!doc->LoadFromStream(buffer))
            RaiseMsg(QStringLiteral("Invalid XML structure."));
        FMaskWizard->LoadFromXML(doc);
        if (aLoadOnly) {
            // The content now belongs to the open template but came from another one, so it counts
            // as unsaved. Loading the open template into itself brings back its stored state and
            // therefore clears the flag.
            FMaskWizard->SetChanged(aName != FTemplateName || aAccess != FTemplateAccess);
        } else {
            // A fixed access stays common even if another one was passed in.
            FTemplateAccess = FPastedAccess ? tacCommon : aAccess;
            FTemplateName = aName;
        }
    } else {
        // A named template that is missing gives a warning and the default mask built from the
        // data source. No name at all is a request for a new template and gives a blank mask
        // without a message.
        if (!aName.isEmpty()) {
            MessageWarningFmt(QStringLiteral("%s šablona s názvem %s neexistuje! Načítám standardní šablonu."),
                              {AccessName(aAccess, true), aName});
            FMaskWizard->LoadDefaultMask();
        } else {
            FMaskWizard->LoadBlankMask();
        }
        // Neither the default nor the blank mask is a stored template, so the name is dropped and
        // saving will ask for one.
        FTemplateName.clear();
        if (!FPastedAccess)
            FTemplateAccess = tacPrivate;
    }
    UpdateCaption();
    RebuildPropertyList();
    UpdateTemplateMenu();
}

bool TfrmMaskWizard::SaveTemplate(TTemplateAccess aAccess, const QString& aName)
{
    const std::shared_ptr<ITemplateMgr> mgr = templateManager();
    // Without a template manager nothing can be saved. The false result makes done keep the dialog
    // open after OK.
    if (!mgr)
        return false;
    IXmlDocumentPtr doc;
    // SaveToXML clears the changed flag before anything has reached the store. The old value is
    // kept so that the paths that end without writing can put it back.
    const bool wasChanged = FMaskWizard->Changed();
    FMaskWizard->SaveToXML(doc);
    const QString data = QString::fromUtf8(MaskDocumentBytes(doc));
    QString name = aName;
    // A name given by the caller is written straight away, over the stored template. Only an empty
    // one leads to the questions below.
    if (name.isEmpty()) {
        // Saving the open template under the other access offers its present name: private "A"
        // saved as common starts the question with "A".
        if (aAccess != FTemplateAccess && !FTemplateName.isEmpty())
            name = FTemplateName;
        // Repeats until there is a usable name. Cancelling ends without saving, an empty name asks
        // again, and refusing to overwrite an existing template asks again with the entered name
        // still in the box.
        while (true) {
            if (!TInputEditDlg::Execute(QStringLiteral("Uložit ") + AccessName(aAccess, false) +
                                            QStringLiteral(" šablonu jako..."),
                                        QStringLiteral("Název šablony"), 200, name, cTemplateNameSize, 0)) {
                FMaskWizard->SetChanged(wasChanged);
                return false;
            }
            if (name.isEmpty())
                continue;
            // Looks for the name only within the chosen access, so a private and a common template
            // may share one name without a question.
            if (!mgr->Exists(tmDbMask, FGroupName, aAccess, name) ||
                MessageQuestionFmt(QStringLiteral("%s šablona s názvem %s již existuje. Přepsat?"),
                                   {AccessName(aAccess, true), name}))
                break;
        }
    }
    if (!mgr->Write(tmDbMask, FGroupName, aAccess, name, data, false)) {
        // The store's own reason is added in brackets when it gives one; otherwise the message
        // stands without it.
        const QString why = mgr->WriteFailure();
        MessageErrorFmt(QStringLiteral("Záznam šablony %s nelze zapsat!%s<br>Maska zůstává v návrháři neuložena, "
                                       "uložená šablona beze změny."),
                        {name, why.isEmpty() ? QString() : QStringLiteral(" (") + why + u')'});
        FMaskWizard->SetChanged(wasChanged);
        return false;
    }
    // Access and name change only after the store has taken the text, so a failed "save as" leaves
    // the dialog tied to the template it had.
    FTemplateAccess = aAccess;
    FTemplateName = name;
    UpdateCaption();
    UpdateTemplateMenu();
    return true;
}

void TfrmMaskWizard::DeleteTemplate(TTemplateAccess aAccess, const QString& aName)
{
    const std::shared_ptr<ITemplateMgr> mgr = templateManager();
    if (!mgr || !MessageQuestionFmt(QStringLiteral("Chcete smazat %s šablonu %s?"), {AccessName(aAccess, false), aName}))
        return;
    if (!mgr->Delete(tmDbMask, FGroupName, aAccess, aName)) {
        MessageErrorFmt(QStringLiteral("Šablonu %s nelze smazat!"), {aName});
        return;
    }
    // Deleting the open template leaves its mask in the designer. There is no stored copy any
    // more, so the mask is marked as changed and loses its name, and the next save asks for one.
    if (aAccess == FTemplateAccess && aName == FTemplateName) {
        FMaskWizard->SetChanged(true);
        FTemplateName.clear();
        if (!FPastedAccess)
            FTemplateAccess = tacPrivate;
        UpdateCaption();
    }
    UpdateTemplateMenu();
}

void TfrmMaskWizard::NewTemplate()
{
    // The question must come before the blank mask replaces the pages, while there is still
    // something to save.
    AskSave();
    FMaskWizard->LoadBlankMask();
    FTemplateName.clear();
    if (!FPastedAccess)
        FTemplateAccess = tacPrivate;
    UpdateCaption();
    Refresh();
}

void TfrmMaskWizard::LoadDefaultTemplate()
{
    // Replaces only the content. Name and access stay, so a later save writes the default mask
    // into the open template.
    FMaskWizard->LoadDefaultMask();
    Refresh();
}

bool TfrmMaskWizard::ImportTemplate()
{
    TFileDialog dialog(QFileDialog::AcceptOpen, {ofPathMustExist, ofFileMustExist});
    dialog.SetFilter(cImportFilter);
    dialog.SetDefaultExt(QStringLiteral("mask"));
    if (!dialog.Execute())
        return false;
    // Reading a mask clears the pages before it knows the file is sound: a
    // file that is no mask must leave the designer with the mask it had.
    const bool changed = FMaskWizard->Changed();
    // The flag above is read first, because writing out the mask may clear it.
    QByteArray kept = FMaskWizard->SaveToBytes();
    // Gathers both ways to fail, an exception and a document without known pages, so that one
    // branch below restores the old mask.
    QString problem;
    try {
        FMaskWizard->LoadFromFile(dialog.FileName());
        // A version the designer does not know reads as nothing at all.
        if (FMaskWizard->PageCount() == 0)
            problem = QStringLiteral("neobsahuje žádnou stránku masky, kterou návrhář zná");
    } catch (const Exception& e) {
        problem = e.Message();
    }
    if (!problem.isEmpty()) {
        // The previous mask is read back and its flag restored before the message appears, so what
        // the message says about the designer is already true on the screen.
        QBuffer buffer(&kept);
        buffer.open(QIODevice::ReadOnly);
        FMaskWizard->LoadFromStream(buffer);
        FMaskWizard->SetChanged(changed);
        Refresh();
        MessageErrorFmt(QStringLiteral("Soubor %s nelze importovat jako databázovou masku: %s<br>"
                                       "Maska v návrháři zůstala beze změny."),
                        {dialog.FileName(), problem});
        return false;
    }
    Refresh();
    return true;
}

bool TfrmMaskWizard::ExportTemplate()
{
    TFileDialog dialog(QFileDialog::AcceptSave, {ofOverwritePrompt, ofPathMustExist, ofNoReadOnlyReturn});
    dialog.SetFilter(cExportFilter);
    dialog.SetDefaultExt(QStringLiteral("mask"));
    if (!dialog.Execute())
        return false;
    // The changed flag belongs to the template, not to a copy on disk.
    const bool changed = FMaskWizard->Changed();
    const QByteArray bytes = FMaskWizard->SaveToBytes();
    FMaskWizard->SetChanged(changed);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // export keeps an older file of that name. A write shorter than the data also counts as a
    // failure.
    QSaveFile file(dialog.FileName());
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !CommitWritten(file)) {
        MessageErrorFmt(QStringLiteral("Soubor %s nelze zapsat!<br>%s"), {dialog.FileName(), file.errorString()});
        return false;
    }
    return true;
}

void TfrmMaskWizard::FillTemplateMenu(QMenu* Menu, void (TfrmMaskWizard::*Chosen)(TTemplateAccess, const QString&))
{
    // Cleared before the manager is looked up, so that without one the menu does not offer names
    // from an earlier opening.
    Menu->clear();
    const std::shared_ptr<ITemplateMgr> mgr = templateManager();
    if (!mgr)
        return;
    bool any = false;
    for (TTemplateAccess access : {tacCommon, tacPrivate}) {
        // Only the templates the user has a right to are listed, the common ones first and told
        // apart by their icon.
        if (!mgr->HasRight(tmDbMask, access))
            continue;
        QStringList names;
        mgr->ListNames(tmDbMask, FGroupName, access, names);
        // The separator appears only between two groups that both have names. A single group gets
        // no line above or below it.
        if (access == tacPrivate && any && !names.isEmpty())
            Menu->addSeparator();
        for (const QString& name : names) {
            QAction* a = Menu->addAction(style()->standardIcon(access == tacCommon ? QStyle::SP_DirHomeIcon
                                                                                   : QStyle::SP_FileIcon),
                                         name);
            a->setData(int(access));
            // Access and name are captured by value, since the loop's variables are gone by the
            // time the entry is chosen.
            connect(a, &QAction::triggered, this, [this, Chosen, access, name] { (this->*Chosen)(access, name); });
            any = true;
        }
    }
}

void TfrmMaskWizard::UpdateTemplateMenu()
{
    const std::shared_ptr<ITemplateMgr> mgr = templateManager();
    const bool common = mgr && mgr->HasRight(tmDbMask, tacCommon);
    const bool own = mgr && mgr->HasRight(tmDbMask, tacPrivate);
    const int count = mgr ? mgr->Count(tmDbMask, FGroupName, tacCommon) + mgr->Count(tmDbMask, FGroupName, tacPrivate)
                          : 0;
    // Opening, loading and deleting need at least one stored template in the group, common or
    // private; with a count of 0 the menus stay grey.
    for (QMenu* m : {mniOpenTemplate, mniLoadFromTemplate, mniDeleteTemplate})
        m->setEnabled(count > 0);
    mniSaveAsCommon->setEnabled(common);
    mniSaveAsPrivate->setEnabled(own);
    // With a fixed access only the command for that access is shown. Setup fixes it to common, so
    // the private command disappears.
    mniSaveAsCommon->setVisible(!FPastedAccess || FTemplateAccess == tacCommon);
    mniSaveAsPrivate->setVisible(!FPastedAccess || FTemplateAccess == tacPrivate);
}

// ---- editing -------------------------------------------------------------------------------------

void TfrmMaskWizard::ChoosePaletteItem(TmwComponentType Type, bool Permanent)
{
    FComponentType = Type;
    // Permanent means nothing for the selection arrow, so returning to it ends repeated insertion
    // as well.
    FPermanentInsert = Type != mwctNone && Permanent;
    if (Type == mwctNone) {
        actSelectComponents->setChecked(true);
        return;
    }
    // Checking a button emits toggled but not triggered, and the palette listens to triggered, so
    // this does not call the method again. The group takes the check mark from the other buttons.
    for (QAction* a : ComponentActions)
        if (a->data().toInt() == int(Type))
            a->setChecked(true);
}

void TfrmMaskWizard::CutClick()
{
    // Copied first, as the removal takes the same selected components off the page. DeleteClick
    // refreshes the dialog.
    FMaskWizard->ComponentsCopyToClipboard();
    DeleteClick();
}

void TfrmMaskWizard::CopyClick() { FMaskWizard->ComponentsCopyToClipboard(); }

void TfrmMaskWizard::PasteClick()
{
    try {
        FMaskWizard->ComponentsPasteFromClipboard();
    } catch (const Exception& e) {
        // The message goes in as an argument and not as the format, so a percent sign in it is
        // printed as it is.
        MessageErrorFmt(QStringLiteral("%s"), {e.Message()});
    }
    // Done after a failure too, so that the property list and the menus match whatever is on the
    // page.
    Refresh();
}

void TfrmMaskWizard::DeleteClick()
{
    FMaskWizard->ComponentsRemove(cfSelect);
    Refresh();
}

void TfrmMaskWizard::SelectAllClick()
{
    FMaskWizard->ComponentsSelectAll();
    Refresh();
}

void TfrmMaskWizard::AlignmentClick(int Code)
{
    // The cast expects a code from the alignment palette, where codes run from 0 to caAlignToGrid.
    // The list is rebuilt below because positions and sizes may have changed.
    FMaskWizard->ComponentsAlignment(TComponentAlignment(Code));
    UpdateTemplateMenu();
    RebuildPropertyList();
}

void TfrmMaskWizard::GridUseClick(bool Checked)
{
    // Called by the menu entry's toggled signal and directly by RestoreLayout. The comparison ends
    // the circle: when the check mark has to change, the signal comes back here with a matching
    // state.
    if (mniGridUse->isChecked() != Checked)
        mniGridUse->setChecked(Checked);
    FMaskWizard->SetGridUse(Checked);
    // Aligning to the grid is only offered while the grid is in use.
    UpdateAlignmentPalette();
}

void TfrmMaskWizard::SetGridSize(int Size)
{
    // The control keeps 16 bits. Clamping comes before the cast because a plain cast would wrap:
    // 70000 becomes 65535 here but would turn into 4464, and 0 becomes 1.
    FMaskWizard->SetGridSize(uint16_t(std::clamp(Size, 1, 65535)));
}

void TfrmMaskWizard::TabOrderClick()
{
    // Without an active page nothing happens, and the mask counts as changed only if the order
    // dialog reports true.
    if (TmwPage* page = FMaskWizard->ActiveMaskPage())
        if (TfrmTabOrder::Execute(page))
            FMaskWizard->SetChanged(true);
}

void TfrmMaskWizard::UpdateEditMenu()
{
    // Called by Refresh as well as before the menu opens, because the state also decides whether
    // the shortcuts of these commands work while the menu is closed.
    const int selected = FMaskWizard->SelectComponentCount();
    TmwPage* page = FMaskWizard->ActiveMaskPage();
    const int all = page ? int(page->DesignComponents().size()) : 0;
    mniCut->setEnabled(selected > 0);
    mniCopy->setEnabled(selected > 0);
    mniDelete->setEnabled(selected > 0);
    mniPaste->setEnabled(ClipboardHasMaskComponents());
    // Offered only while something is left to select: with 3 of 5 selected it is on, with 5 of 5
    // or on an empty page it is off.
    mniSelectAll->setEnabled(all > 0 && selected < all);
}

void TfrmMaskWizard::UpdateAlignmentPalette()
{
    const int selected = FMaskWizard->SelectComponentCount();
    // Aligning to the grid needs one selected component and the grid in use. The others line
    // components up with the active one, so they need at least two.
    for (int code = 0; code < AlignmentActions.size(); ++code)
        AlignmentActions.at(code)->setEnabled(code == caAlignToGrid ? FMaskWizard->GridUse() && selected >= 1
                                                                    : selected >= 2);
}

void TfrmMaskWizard::UpdateStatusBar()
{
    QString hint;
    // The hint is taken from the widget under the mouse, not from the event that led here. Without
    // a widget there the hint is empty.
    if (QWidget* w = QApplication::widgetAt(QCursor::pos()))
        hint = w->statusTip();
    stbHint->setText(QLatin1Char(' ') + hint);
    // This is the present size of the mask control inside the designer; eventFilter calls here
    // when the control is resized.
    stbSize->setText(QLatin1Char(' ') + QStringLiteral("Rozměry formuláře: %1x%2 [px]")
                                            .arg(FMaskWizard->width())
                                            .arg(FMaskWizard->height()));
}

void TfrmMaskWizard::Refresh()
{
    // The one place to call after a change of page, selection or components. RebuildPropertyList
    // also cancels an open cell editor, so a Refresh during editing drops the text typed there.
    RebuildPropertyList();
    UpdateAlignmentPalette();
    UpdateEditMenu();
    UpdateTemplateMenu();
}

bool TfrmMaskWizard::KeyboardMove(QKeyEvent* Key)
{
    // True means that the key was used and eventFilter must swallow it. Any key but the four
    // arrows is left alone.
    int dx = 0, dy = 0;
    switch (Key->key()) {
    case Qt::Key_Left: dx = -1; break;
    case Qt::Key_Right: dx = 1; break;
    case Qt::Key_Up: dy = -1; break;
    case Qt::Key_Down: dy = 1; break;
    default: return false;
    }
    // Other modifiers are masked off. Some platforms report arrows with the keypad modifier, and
    // the comparison with Shift alone would then fail.
    const Qt::KeyboardModifiers m = Key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    if (m & Qt::ControlModifier) {
        // Ctrl moves by one pixel, Ctrl with Shift by one step of the grid: with a grid of 10,
        // Ctrl+Shift+Left moves the selection by -10 horizontally.
        const int step = (m & Qt::ShiftModifier) ? FMaskWizard->GridSize() : 1;
        FMaskWizard->ComponentsMoveBy(dx * step, dy * step, 0, 0);
    } else if (m == Qt::ShiftModifier) {
        // Shift alone changes the size by one pixel: right and down enlarge, left and up shrink.
        FMaskWizard->ComponentsMoveBy(0, 0, dx, dy);
    } else {
        // Plain arrows keep their usual meaning for the widget that has the focus.
        return false;
    }
    Refresh();
    return true;
}

QString TfrmMaskWizard::ComponentListText() const
{
    // Zero, one and several selected components give three kinds of text. Only a single one is
    // shown by name.
    const int n = FMaskWizard->SelectComponentCount();
    if (n == 0)
        return QStringLiteral("Nevybráno");
    if (n == 1) {
        TmwCustomComponent* active = FMaskWizard->ActiveComponent();
        return active ? active->Name() : QString();
    }
    // Czech needs one plural for 2 to 4 and another from 5 up: "3 komponenty", but "5 komponent".
    return QString::number(n) + (n <= 4 ? QStringLiteral(" komponenty") : QStringLiteral(" komponent"));
}

void TfrmMaskWizard::ComponentListChosen(int Index)
{
    TmwPage* page = FMaskWizard->ActiveMaskPage();
    if (!page)
        return;
    // An item's index in the box is the index in this list, because RebuildPropertyList fills the
    // box in the same order.
    const QList<TmwCustomComponent*> all = page->DesignComponents();
    if (Index < 0 || Index >= all.size())
        return;
    // The whole selection is dropped first, the active component included, so that the chosen one
    // ends up selected alone.
    FMaskWizard->ComponentsDeselect(false);
    // The scope must still be alive when SetSelected runs on the next line, so it has to be a
    // named local and not a temporary.
    TSelectModeScope mode(all.at(Index), smSelect);
    all.at(Index)->SetSelected(true);
    Refresh();
}

bool TfrmMaskWizard::eventFilter(QObject* Watched, QEvent* Event)
{
    // A press on a painted check box is used up here, so the tree does not handle it as well.
    // Other presses go on to the tree.
    if (Watched == trvPropertyManager->viewport() && Event->type() == QEvent::MouseButtonPress &&
        TreeMousePress(static_cast<QMouseEvent*>(Event)))
        return true;
    if (Watched == FMaskWizard && Event->type() == QEvent::Resize)
        UpdateStatusBar();
    if (Event->type() == QEvent::StatusTip)
        UpdateStatusBar();
    // This filter sits on the whole application, so keys meant for other windows pass through too.
    // They are sorted out by visibility and by the window they belong to.
    if (Event->type() == QEvent::KeyPress && isVisible()) {
        auto* key = static_cast<QKeyEvent*>(Event);
        auto* widget = qobject_cast<QWidget*>(Watched);
        // Keys of a dialog opened from here belong to that dialog.
        const bool ours = widget && widget->window() == this;
        // While a cell is being edited, Escape is left to the editor, so it does not close the
        // dialog.
        if (ours && key->key() == Qt::Key_Escape && !trvPropertyManager->IsEditing()) {
            done(QDialog::Rejected);
            return true;
        }
        // Arrows move or size components wherever the focus is in this window, except during cell
        // editing, where Ctrl and Shift with arrows belong to the text.
        if (ours && !trvPropertyManager->IsEditing() && KeyboardMove(key))
            return true;
    }
    return TxForm::eventFilter(Watched, Event);
}

// ---- layout in the configuration -----------------------------------------------------------------

QString TfrmMaskWizard::LayoutSection() const
{
    // The storage section of the form comes first; without one the object name is used.
    // RestoreLayout and SaveLayout both go through here, so they read and write the same place.
    return FormStorage.Section.isEmpty() ? objectName() : FormStorage.Section;
}

void TfrmMaskWizard::RestoreLayout()
{
    const std::unique_ptr<QSettings> cfg = OpenUserSettings();
    const QString s = LayoutSection() + QLatin1Char('/');
    // Through the grid commands, so that the page control and the palettes follow.
    const bool use = cfg->value(s + QStringLiteral("DbMaskWizard/GridUse"), mniGridUse->isChecked()).toBool();
    // Changing the check mark runs GridUseClick through the signal, but only if the state differs.
    // The direct call on the next line covers the case in which it was already right.
    mniGridUse->setChecked(use);
    GridUseClick(use);
    bool ok = false;
    // A stored text that is no number, a 0 or a value above 65535 is ignored, and the grid keeps
    // its present size.
    const uint size = cfg->value(s + QStringLiteral("DbMaskWizard/GridSize"), FMaskWizard->GridSize()).toUInt(&ok);
    if (ok && size >= 1 && size <= 65535)
        SetGridSize(int(size));
    // Absent before the first save; the arrangement made in CreatePalettes and CreatePropertyList
    // then stays.
    const QByteArray bars = cfg->value(s + QStringLiteral("Bars")).toByteArray();
    if (!bars.isEmpty())
        pnlDesigner->restoreState(bars);
    // A height of 0 means that nothing was stored.
    const int height = cfg->value(s + QStringLiteral("PropertyManager/Height"), 0).toInt();
    if (height > 0)
        tlwPropertyManager->resize(tlwPropertyManager->width(), height);
}

void TfrmMaskWizard::SaveLayout()
{
    const std::unique_ptr<QSettings> cfg = OpenUserSettings();
    // The key names below must match those read by RestoreLayout. A renamed key makes it fall back
    // to its default.
    const QString s = LayoutSection() + QLatin1Char('/');
    cfg->setValue(s + QStringLiteral("DbMaskWizard/GridUse"), mniGridUse->isChecked());
    cfg->setValue(s + QStringLiteral("DbMaskWizard/GridSize"), uint(FMaskWizard->GridSize()));
    const QPair<QString, QWidget*> bars[] = {{QStringLiteral("ComponentPalette"), tlbComponentPalette},
                                             {QStringLiteral("AlignmentPalette"), tlbAlignmentPalette},
                                             {QStringLiteral("PropertyManager"), tlwPropertyManager}};
    for (const auto& [name, bar] : bars) {
        const bool floating = qobject_cast<QToolBar*>(bar) ? static_cast<QToolBar*>(bar)->isFloating()
                                                            : static_cast<QDockWidget*>(bar)->isFloating();
        cfg->setValue(s + name + QStringLiteral("/Floating"), floating);
        cfg->setValue(s + name + QStringLiteral("/FloatingPosition"), bar->pos());
        if (bar != tlwPropertyManager)
            cfg->setValue(s + name + QStringLiteral("/FloatingWidth"), bar->width());
    }
    cfg->setValue(s + QStringLiteral("PropertyManager/Height"), tlwPropertyManager->height());
    // Docks, rows, places and visibility as the designer's main window keeps them.
    cfg->setValue(s + QStringLiteral("Bars"), pnlDesigner->saveState());
}

// ---- property list ---------------------------------------------------------------------------------

void TfrmMaskWizard::ComputeFieldNames()
{
    // Emptied before the checks, so each early return leaves an empty list and not the fields of
    // the component that was active before.
    FFieldNames.clear();
    auto* active = dynamic_cast<TmwInteractiveComponent*>(FMaskWizard->ActiveComponent());
    TmwPage* page = FMaskWizard->ActiveMaskPage();
    if (!active || !page || !FDataSource)
        return;
    // A field chosen in the list goes to all selected components, so one that is not an
    // interactive component is enough to offer no fields at all.
    for (TmwCustomComponent* c : page->DesignComponents())
        if (c->Selected() && !dynamic_cast<TmwInteractiveComponent*>(c))
            return;
    // Only the active component decides which field types are offered, even when several are
    // selected.
    const TidaFieldTypes types = active->UsedFieldTypes();
    for (int i = 0; i < FDataSource->GetFieldCount(); ++i) {
        const TidaField f = FDataSource->GetFields(i);
        if (types.Contains(f.DataType))
            FFieldNames << nameLine(f.Name, FDataSource->GetFieldCaption(i));
    }
}

void TfrmMaskWizard::ComputeDocFieldNames()
{
    // The documentation's fields are listed for the kind being edited.
    const QStringList saved = FFieldNames;
    // ComputeFieldNames writes to FFieldNames, so its result is moved over and the earlier list
    // put back. The caller must first tell the documentation component which field is being
    // edited, as CreateEditor does.
    ComputeFieldNames();
    FDocFieldNames = FFieldNames;
    FFieldNames = saved;
}

void TfrmMaskWizard::ComputeLinkLists(const QString& aDatabaseName, const QString& aTableName)
{
    // Cleared first, so that an empty link, a missing session or database, or a table that does
    // not open leaves nothing from the previous link.
    FLinkCodeNames.clear();
    FLinkFieldCodes.clear();
    FLinkFieldNames.clear();
    const std::shared_ptr<IidaManager> mgr = idaManager();
    // Session and database are tested for existence before they are fetched, since the link comes
    // from the mask and may name something that is not here.
    if (aDatabaseName.isEmpty() || aTableName.isEmpty() || !mgr || !mgr->SessionExists(FSessionName))
        return;
    const IidaSessionPtr session = mgr->GetSession(FSessionName);
    if (!session->DatabaseExists(aDatabaseName))
        return;
    const IidaDatabasePtr database = session->GetDatabase(aDatabaseName);
    const IidaTablePtr table = database->TableOpen(aTableName, QString(), {}, {}, {}, {}, nullptr, nullptr);
    if (!table) {
        MessageErrorFmt(QStringLiteral("<B>Nepodařilo se otevřít %s ...</B><BR>Databáze: <I>%s</I><BR>Soubor: "
                                       "<I>%s</I><BR>Popis chyby: <I>%s</I>"),
                        {QStringLiteral("databázový soubor"), aDatabaseName, aTableName, database->GetLastErrorText()});
        return;
    }
    // Closes the table on each way out from here on, including an exception from the query or the
    // field lists.
    const auto close = qScopeGuard([&table] { table->Close(); });
    // The table's name comes from a mask that may have been imported from a
    // file: it goes in as a quoted identifier, never as text of the statement.
    const QString sql = QStringLiteral("SELECT CodeName, CodeCaption FROM %1 GROUP BY CodeName, CodeCaption")
                            .arg(SqlQuotedIdent(aTableName));
    // If the query gives nothing, only the list of codes stays empty; the two field lists below
    // are still filled from the open table.
    if (const IidaQueryPtr query = database->ExecQuery(QString(), sql, 60000)) {
        // The map holds the last caption of each code, the list the order in which the codes first
        // came. Rows (A, x), (B, y), (A, z) give "A=z" and then "B=y".
        QMap<QString, QString> codes;
        QStringList order;
        if (query->GetFieldCount() >= 2 && query->First()) {
            TidaRecordBuffer rec(query);
            do {
                // A record that cannot be read ends the loop, and the codes read before it are
                // kept.
                if (!query->RecordRead(rec.Data(), true))
                    break;
                const QString name = query->GetTrueValue(rec.Data(), 0).toString();
                const QString caption = query->GetTrueValue(rec.Data(), 1).toString();
                // A later row replaces the caption; an empty one removes the code.
                if (caption.isEmpty()) {
                    // Removed from both, or the list would still name a code without a caption. If
                    // the code comes again later with a caption, it is added at the end.
                    codes.remove(name);
                    order.removeAll(name);
                    continue;
                }
                if (!codes.contains(name))
                    order << name;
                codes.insert(name, caption);
            } while (query->Next());
        }
        query->Close();
        for (const QString& name : order)
            FLinkCodeNames << name + QLatin1Char('=') + codes.value(name);
    }
    auto* ccf = dynamic_cast<TmwCommonCodeFile*>(FMaskWizard->ActiveComponent());
    // The fields that may hold the code depend on the mask field this component is bound to;
    // without a bound field that list stays empty.
    const QString maskField = ccf ? ccf->GetProperties(mwpkFieldName).toString() : QString();
    // -1 covers both a missing data source and a field that the source does not have.
    const int maskIndex = FDataSource && !maskField.isEmpty() ? FDataSource->FieldIndex(maskField) : -1;
    for (int i = 0; i < table->GetFieldCount(); ++i) {
        const TidaField f = table->GetFields(i);
        const QString line = nameLine(f.Name, table->GetFieldCaption(i));
        // A mask field the source no longer has leaves nothing to compare
        // with: every field of the code table is offered.
        if (!maskField.isEmpty() &&
            (maskIndex < 0 || MaskCodeFieldAccepts(f.DataType, FDataSource->GetFields(maskIndex).DataType)))
            FLinkFieldCodes << line;
        // Any field of the table may supply the displayed name, so no type is checked here.
        FLinkFieldNames << line;
    }
}

void TfrmMaskWizard::RebuildPropertyList()
{
    // Does nothing until CreatePropertyList has made the tree.
    if (!trvPropertyManager)
        return;
    TcrTreeView& tree = *trvPropertyManager;
    // An open editor belongs to a node that is about to be deleted, so it is cancelled first and
    // its text is not applied.
    if (tree.IsEditing())
        tree.CancelEditNode();
    // Tells the focus handler set up in CreatePropertyList not to open editors on nodes while they
    // come and go. The guard clears the flag on the early return as well.
    FRebuilding = true;
    const auto done = qScopeGuard([this] { FRebuilding = false; });
    // The component list.
    {
        const QSignalBlocker block(cbiComponentsList);
        cbiComponentsList->clear();
        if (TmwPage* page = FMaskWizard->ActiveMaskPage())
            for (TmwCustomComponent* c : page->DesignComponents())
                cbiComponentsList->addItem(c->Description());
        cbiComponentsList->setEditText(ComponentListText());
    }
    TmwCustomComponent* active = FMaskWizard->ActiveComponent();
    // Drops the documentation field chosen by an earlier editor, because ComputeFieldNames asks
    // the component for its field types and should not get those of a single field.
    if (auto* doc = dynamic_cast<TmwDocumentation*>(active))
        doc->SetActiveKindField(mwpkNone);
    ComputeFieldNames();
    tree.BeginUpdate();
    // Declared after the guard of FRebuilding and therefore run before it: the tree finishes its
    // update while editors are still held back.
    const auto end = qScopeGuard([&tree] { tree.EndUpdate(); });
    tree.Clear();
    TmwPage* page = FMaskWizard->ActiveMaskPage();
    // Without a page, an active component or a selection the tree stays empty.
    if (!page || !active || FMaskWizard->SelectComponentCount() == 0)
        return;
    // Only properties that all selected components have are listed: kinds {a, b} and {b, c} leave
    // {b}. The values shown are those of the active component.
    TmwPropertyKinds kinds = active->PropertyKinds();
    for (TmwCustomComponent* c : page->DesignComponents())
        if (c->Selected())
            kinds = kinds * c->PropertyKinds();
    if (dynamic_cast<TmwCommonCodeFile*>(active)) {
        // Holds the database and the table in this order; value() gives an empty string for a part
        // that is missing. The lists must be ready before the loop, which leaves out the code name
        // when no codes were found.
        const QStringList link = active->GetProperties(mwpkCCFDbLink).toStringList();
        ComputeLinkLists(link.value(0), link.value(1));
    }
    // Group nodes are created when their first property appears, so a group without properties
    // does not show. The size makes mwpgFont the highest group that can be used as an index.
    PVirtualNode groups[mwpgFont + 1] = {};
    // Runs through the enumeration, so only kinds from mwpkLeft to mwpkCodeBookNames can appear.
    for (int k = mwpkLeft; k <= mwpkCodeBookNames; ++k) {
        const auto kind = TmwPropertyKind(k);
        if (!kinds.Contains(kind) || (kind == mwpkCCFLinkCodeName && FLinkCodeNames.isEmpty()))
            continue;
        const int group = groupOf(kind);
        PVirtualNode parent = nullptr;
        if (group != mwpgNone) {
            if (!groups[group]) {
                TMaskPropertyNode g;
                g.Group = group;
                g.Caption = cMaskPropertyGroupCaptions[group];
                groups[group] = tree.AddChildren(nullptr, {std::any(g)}).front();
            }
            parent = groups[group];
        }
        TMaskPropertyNode d;
        d.Group = group;
        d.Kind = kind;
        d.Caption = cMaskPropertyKindCaptions[kind];
        d.Value = active->GetProperties(kind);
        PVirtualNode node = tree.AddChildren(parent, {std::any(d)}).front();
        // One child for each of the four style bits: a value of 5 has bits 0 and 2 set, so the
        // first and the third child are true. Extra keeps the bit number for ApplyNodeValue.
        if (kind == mwpkFontStyle) {
            std::vector<std::any> bits;
            for (int bit = 0; bit < 4; ++bit) {
                TMaskPropertyNode b;
                b.Group = group;
                b.Kind = kind;
                b.Caption = cMaskFontStyleNames[bit];
                b.Value = bool(intOf(d.Value) & (1 << bit));
                b.Extra = bit;
                b.Child = true;
                bits.push_back(b);
            }
            tree.AddChildren(node, std::move(bits));
        } else if (kind == mwpkCodeBookNames) {
            // One child for each known code book. The caption is for the user; the name in Extra
            // is what the stored list uses, and the value is the field bound to the book or empty.
            std::vector<std::any> books;
            for (const QString& line : FCodeBookNames) {
                TMaskPropertyNode b;
                b.Kind = kind;
                b.Caption = line.section(QLatin1Char('='), 1);
                b.Extra = lineName(line);
                b.Value = codeSetField(d.Value.toString(), lineName(line));
                b.Child = true;
                books.push_back(b);
            }
            tree.AddChildren(node, std::move(books));
        }
    }
}

PVirtualNode TfrmMaskWizard::FindPropertyNode(TmwPropertyKind Kind, const QString& Child) const
{
    TcrTreeView& tree = *trvPropertyManager;
    // Visits nodes at all levels, since properties may lie under a group and children under a
    // property.
    for (PVirtualNode n = tree.GetFirstNoInit(); n; n = tree.GetNextNoInit(n)) {
        const auto* d = tree.GetNodeData<TMaskPropertyNode>(n);
        // With an empty Child only the property's own row matches; otherwise only a child row with
        // that caption does. Group rows have the kind mwpkNone.
        if (d && d->Kind == Kind && d->Child == !Child.isEmpty() && (Child.isEmpty() || d->Caption == Child))
            return n;
    }
    return nullptr;
}

QString TfrmMaskWizard::UnitText(TmwPropertyKind Kind)
{
    switch (Kind) {
    case mwpkLeft:
    case mwpkTop:
    case mwpkWidth:
    case mwpkHeight: return QStringLiteral("px");
    case mwpkFontSize: return QStringLiteral("pt");
    default: return QString();
    }
}

QString TfrmMaskWizard::ValueText(PVirtualNode Node) const
{
    const auto* d = trvPropertyManager->GetNodeData<TMaskPropertyNode>(Node);
    if (!d || d->Kind == mwpkNone)
        return QString();
    const QVariant& v = d->Value;
    // A font-style bit has no text because its value is painted as a check box; a code book shows
    // the caption of the field bound to it.
    if (d->Child)
        return d->Kind == mwpkCodeBookNames ? listedCaption(FFieldNames, v.toString()) : QString();
    switch (d->Kind) {
    // The number comes from the mask, so it is clamped: a value outside the range shows the
    // nearest name instead of reading outside the array.
    case mwpkCheckBoxLayout: return cMaskCheckBoxLayoutNames[std::clamp(intOf(v), 0, int(checkboxRight))];
    case mwpkCodeFileType: return cMaskCodeFileTypeNames[std::clamp(intOf(v), 0, int(cftVillage))];
    // Lists the names of the set bits: with a value of 3 the first two names stand in the
    // brackets, with 0 the brackets are empty.
    case mwpkFontStyle: {
        QStringList set;
        for (int bit = 0; bit < 4; ++bit)
            if (intOf(v) & (1 << bit))
                set << cMaskFontStyleNames[bit];
        return QLatin1Char('[') + set.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    case mwpkFontColor: return ColorToString(TColor(uint32_t(intOf(v))));
    case mwpkCodeBookNames: return QString();
    case mwpkCodeBookName: {
        // The code book manager's caption comes first, then the one in the local list; if neither
        // knows the book, its name is shown.
        const QString caption = CodeBookThreadMgr ? CodeBookThreadMgr->GetCodeBookCaption(v.toString()) : QString();
        return caption.isEmpty() ? listedCaption(FCodeBookNames, v.toString()) : caption;
    }
    case mwpkFieldName: return listedCaption(FFieldNames, v.toString());
    case mwpkCCFLinkCodeName: return listedCaption(FLinkCodeNames, v.toString());
    case mwpkCCFLinkFieldCode: return listedCaption(FLinkFieldCodes, v.toString());
    case mwpkCCFLinkFieldName: return listedCaption(FLinkFieldNames, v.toString());
    case mwpkCompanyCodeBookName: return listedCaption(FCompanyCodeBookNames, v.toString());
    case mwpkCompanyLinkFieldName: return listedCaption(FCompanyFieldNames, v.toString());
    case mwpkCCFDbLink: {
        // A link is shown as "database->table" only when both parts are present; half a link shows
        // as empty.
        const QStringList link = v.toStringList();
        return link.value(0).isEmpty() || link.value(1).isEmpty() ? QString()
                                                                   : link.value(0) + QStringLiteral("->") + link.value(1);
    }
    default: break;
    }
    // The list for documentation fields exists only after an editor was opened on one of them.
    // Until then the general list serves, and a name found in neither is shown as it is.
    if (isDocField(d->Kind))
        return listedCaption(FDocFieldNames.isEmpty() ? FFieldNames : FDocFieldNames, v.toString());
    if (isBoolValue(*d))
        return QString(); // a check box painted in the cell
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Kinds with a display format are shown as whole numbers, 2.6 as "3"; those without one
        // keep their decimals. The stored value is not changed.
        return cMaskPropertyKindFormats[d->Kind].isEmpty() ? QString::number(v.toDouble())
                                                            : QString::number(qRound(v.toDouble()));
    default: return v.toString();
    }
}

void TfrmMaskWizard::PaintValueCell(QPainter& Canvas, PVirtualNode Node, const QRect& Rect)
{
    const auto* d = trvPropertyManager->GetNodeData<TMaskPropertyNode>(Node);
    if (!d || d->Kind == mwpkNone)
        return;
    // Pen and brush are set below, so the painter's state is saved and restored for the cells
    // painted after this one.
    Canvas.save();
    if ((d->Child && d->Kind == mwpkFontStyle) || isBoolValue(*d)) {
        DrawCellCheck(Canvas, Rect, d->Value.toBool(), trvPropertyManager);
    } else if (d->Kind == mwpkFontColor) {
        // A square two pixels inside the row: in a row 20 pixels high it measures 16. It is drawn
        // one pixel smaller because the outline adds one to the width and height of a rectangle.
        const QRect swatch(Rect.left() + 2, Rect.top() + 2, Rect.height() - 4, Rect.height() - 4);
        Canvas.setPen(Qt::black);
        Canvas.setBrush(TColorToQColor(TColor(uint32_t(intOf(d->Value)))));
        Canvas.drawRect(swatch.adjusted(0, 0, -1, -1));
    }
    Canvas.restore();
}

int TfrmMaskWizard::EditorKind(PVirtualNode Node) const
{
    const auto* d = trvPropertyManager->GetNodeData<TMaskPropertyNode>(Node);
    // -1 means that the row cannot be edited in place. Rows with children are changed only through
    // them: a code book by its combo box, a font-style bit by a click.
    if (!d || d->Kind == mwpkNone || trvPropertyManager->HasChildren(Node))
        return -1;
    if (d->Child)
        return d->Kind == mwpkCodeBookNames ? etComboBox : -1;
    if (isBoolValue(*d))
        return -1;
    switch (d->Kind) {
    case mwpkFontColor: return etColor;
    case mwpkFontSize: return etSpin;
    case mwpkCheckBoxLayout:
    case mwpkCodeFileType: return etComboBox;
    case mwpkCCFDbLink: return etComboEdit;
    default: break;
    }
    // Must come before the test by type, because these values are strings too and would otherwise
    // get a plain text box where any name could be typed.
    if (isNameList(d->Kind))
        return etComboBox;
    // The remaining kinds are judged by the type of their value; a type not named here stays
    // read-only in the list.
    switch (d->Value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::UChar:
    case QMetaType::Char:
    case QMetaType::Double: return etSpin;
    case QMetaType::QString: return etEdit;
    default: return -1;
    }
}

IVTEditLinkPtr TfrmMaskWizard::CreateEditor(PVirtualNode Node, int Column)
{
    const int kind = EditorKind(Node);
    if (Column != colValue || kind < 0)
        return nullptr;
    auto* d = trvPropertyManager->GetNodeData<TMaskPropertyNode>(Node);
    const TmwPropertyKind property = d->Kind;
    if (isDocField(property)) {
        // Set before the list is computed, since the component may accept different field types
        // for each of the documentation's fields.
        if (auto* doc = dynamic_cast<TmwDocumentation*>(FMaskWizard->ActiveComponent()))
            doc->SetActiveKindField(property);
        ComputeDocFieldNames();
    }
    // The (value, text) choices of a combo box.
    QList<QPair<QVariant, QString>> choices;
    // The name becomes the stored value and the caption the visible text.
    const auto fromLines = [&choices](const QStringList& Lines) {
        for (const QString& line : Lines)
            choices.append({lineName(line), line.section(QLatin1Char('='), 1)});
    };
    switch (property) {
    case mwpkCheckBoxLayout:
        // The stored value is the number of the entry, so the order of the names must match the
        // enumeration. The same holds for the code file types below.
        for (int i = 0; i <= checkboxRight; ++i)
            choices.append({i, cMaskCheckBoxLayoutNames[i]});
        break;
    case mwpkCodeFileType:
        for (int i = 0; i <= cftVillage; ++i)
            choices.append({i, cMaskCodeFileTypeNames[i]});
        break;
    case mwpkFontName:
        for (const QString& family : QFontDatabase::families())
            choices.append({family, family});
        break;
    case mwpkFieldName: fromLines(FFieldNames); break;
    case mwpkCodeBookName: fromLines(FCodeBookNames); break;
    case mwpkCCFLinkCodeName: fromLines(FLinkCodeNames); break;
    case mwpkCCFLinkFieldCode: fromLines(FLinkFieldCodes); break;
    case mwpkCCFLinkFieldName: fromLines(FLinkFieldNames); break;
    case mwpkCompanyCodeBookName: fromLines(FCompanyCodeBookNames); break;
    case mwpkCompanyLinkFieldName: fromLines(FCompanyFieldNames); break;
    case mwpkCodeBookNames: fromLines(FFieldNames); break;
    default:
        if (isDocField(property))
            fromLines(FDocFieldNames);
        break;
    }
    const int valueType = d->Value.typeId();
    auto link = TcrVTEditorLink::Create(trvPropertyManager, TVTEditorType(kind));
    link->SetPromptChangeValue(false);
    // This runs later, when the editor is made, so property, choices and value type are captured
    // by value and the node's data is not held on to.
    link->SetOnPrepareEditor([this, property, choices, valueType](IcrVTEditorLink& Link, TCustomVirtualStringTree*,
                                                                  PVirtualNode, int) {
        QWidget* editor = Link.Editor();
        switch (Link.EditorType()) {
        case etSpin: {
            auto* spin = static_cast<TcrSpinEdit*>(editor);
            spin->SetAllowUserInput(true);
            spin->SetIncrement(1);
            spin->SetNumberType(ntInteger);
            // The range depends on what the value can hold: font sizes run from 1 to 1000, and a
            // one-byte value from 0 to 255 with at most three digits.
            if (property == mwpkFontSize) {
                spin->SetMinValue(1);
                spin->SetMaxValue(1000);
            } else if (valueType == QMetaType::UChar) {
                spin->SetMinValue(0);
                spin->SetMaxValue(255);
                spin->setMaxLength(3);
            } else {
                // The range of a signed 32-bit number; its longest text, "-2147483648", has the 11
                // characters allowed here.
                spin->SetMinValue(-2147483648.0);
                spin->SetMaxValue(2147483647.0);
                spin->setMaxLength(11);
            }
            break;
        }
        case etComboBox: {
            auto* combo = static_cast<QComboBox*>(editor);
            for (const auto& [value, text] : choices)
                combo->addItem(text + QLatin1Char('=') + text, value);
            break;
        }
        case etComboEdit: {
            auto* edit = static_cast<TcrVTComboEdit*>(editor);
            // The dialog for choosing a table runs its own event loop, during which the cell
            // editor may be destroyed. The pointer then becomes null and the choice is dropped.
            QPointer<TcrVTComboEdit> guarded = edit;
            edit->OnButtonClick = [this, guarded](QObject*) {
                QString database, table, password;
                if (!TOpenTableDlg::Execute(FSessionName, database, table, password, false, {}, false, false) ||
                    !guarded)
                    return;
                // Only database and table go into the link, in the order in which ComputeLinkLists
                // receives them. The password is not stored in it.
                guarded->SetValue(QStringList{database, table});
            };
            break;
        }
        default: break;
        }
    });
    // A finished edit goes through the same method as a click on a check box, so dependent
    // properties are handled alike for both.
    ApplyEditedValues(*link, [this](PVirtualNode Edited, const QVariant& Value) { ApplyNodeValue(Edited, Value); });
    // Delete edits the text of an open text editor instead of removing the
    // selected components.
    HoldDeleteWhileEditing(mniDelete, *link, this, FEditorGone);
    return link;
}

void TfrmMaskWizard::ApplyNodeValue(PVirtualNode Node, const QVariant& Value)
{
    // An invalid value changes nothing; clearing a property takes a valid but empty string.
    auto* d = trvPropertyManager->GetNodeData<TMaskPropertyNode>(Node);
    TmwPage* page = FMaskWizard->ActiveMaskPage();
    if (!d || d->Kind == mwpkNone || !Value.isValid() || !page)
        return;
    // Writes to all selected components, the active one included, and marks the mask as changed.
    // It does not touch the tree.
    const auto apply = [this, page](TmwPropertyKind Kind, const QVariant& V) {
        for (TmwCustomComponent* c : page->DesignComponents())
            if (c->Selected())
                c->SetProperties(Kind, V);
        FMaskWizard->SetChanged(true);
    };
    // For properties that change as a consequence of another: the row and the components are kept
    // equal without rebuilding the tree. If the property is not listed, only the components get
    // the value.
    const auto setNode = [this, &apply](TmwPropertyKind Kind, const QVariant& V) {
        if (PVirtualNode n = FindPropertyNode(Kind))
            trvPropertyManager->GetNodeData<TMaskPropertyNode>(n)->Value = V;
        apply(Kind, V);
    };
    if (d->Child) {
        // A child has no property of its own. Its change is worked into the parent's value, and
        // the whole parent value then goes to the components.
        auto* parent = trvPropertyManager->GetNodeData<TMaskPropertyNode>(Node->Parent);
        if (!parent)
            return;
        d->Value = Value;
        if (d->Kind == mwpkFontStyle) {
            const int bit = d->Extra.toInt();
            int style = intOf(parent->Value);
            // Sets or clears a single bit and keeps the others: from 5, switching bit 1 on gives
            // 7, and switching bit 0 off gives 4.
            style = Value.toBool() ? style | (1 << bit) : style & ~(1 << bit);
            parent->Value = style;
        } else {
            // The book is found by the name kept in Extra, not by the caption; an empty field
            // takes the book out of the list.
            parent->Value = withCodeSetField(parent->Value.toString(), d->Extra.toString(), Value.toString());
        }
        apply(parent->Kind, parent->Value);
        trvPropertyManager->viewport()->update();
        UpdateTemplateMenu();
        return;
    }
    d->Value = Value;
    // The kind is copied for the checks below, which may change the values of other rows.
    const TmwPropertyKind kind = d->Kind;
    apply(kind, Value);
    TmwCustomComponent* active = FMaskWizard->ActiveComponent();
    switch (kind) {
    case mwpkFieldName:
        // Only a common code file lists the link. The bound field decides which code fields fit by
        // type, so the lists are computed again for the new field.
        if (FindPropertyNode(mwpkCCFDbLink) && active) {
            const QStringList link = active->GetProperties(mwpkCCFDbLink).toStringList();
            ComputeLinkLists(link.value(0), link.value(1));
            for (TmwPropertyKind k : {mwpkCCFLinkFieldCode, mwpkCCFLinkFieldName})
                if (PVirtualNode n = FindPropertyNode(k)) {
                    const QString v = trvPropertyManager->GetNodeData<TMaskPropertyNode>(n)->Value.toString();
                    // A name that the new list does not offer is cleared, so that the component
                    // does not keep a code field that no longer fits the mask field.
                    if (!v.isEmpty() && !listed(k == mwpkCCFLinkFieldCode ? FLinkFieldCodes : FLinkFieldNames, v))
                        setNode(k, QString());
                }
        }
        break;
    case mwpkReadOnly:
        // Read-only and required exclude each other: switching one on switches the other off,
        // while switching one off leaves the other alone. setNode does not come back through this
        // method, so the two cannot trigger each other in turn.
        if (Value.toBool() && FindPropertyNode(mwpkRequired))
            setNode(mwpkRequired, false);
        break;
    case mwpkRequired:
        if (Value.toBool() && FindPropertyNode(mwpkReadOnly))
            setNode(mwpkReadOnly, false);
        break;
    case mwpkCodeFileType:
        // The kind of code file may decide which field types are accepted, so the fields are
        // listed again and a bound field that no longer fits is cleared.
        ComputeFieldNames();
        if (PVirtualNode n = FindPropertyNode(mwpkFieldName)) {
            const QString v = trvPropertyManager->GetNodeData<TMaskPropertyNode>(n)->Value.toString();
            if (!v.isEmpty() && !listed(FFieldNames, v))
                setNode(mwpkFieldName, QString());
        }
        break;
    case mwpkCCFDbLink:
        // Combo boxes opened from now on take their choices from these lists, so they must already
        // describe the new table.
        if (active) {
            const QStringList link = Value.toStringList();
            ComputeLinkLists(link.value(0), link.value(1));
        }
        break;
    default: break;
    }
    // A repaint is enough, as the nodes already hold the new values. The tree is not rebuilt, so
    // node pointers the callers still hold remain valid.
    trvPropertyManager->viewport()->update();
    UpdateTemplateMenu();
}

void TfrmMaskWizard::ToggleNodeValue(PVirtualNode Node)
{
    const auto* d = trvPropertyManager->GetNodeData<TMaskPropertyNode>(Node);
    // Only painted check boxes can be toggled: a font-style bit, or a property whose value is a
    // bool. Other rows are left alone.
    if (!d || !((d->Child && d->Kind == mwpkFontStyle) || (!d->Child && isBoolValue(*d))))
        return;
    ApplyNodeValue(Node, !d->Value.toBool());
}

bool TfrmMaskWizard::TreeMousePress(QMouseEvent* Event)
{
    PVirtualNode node = PressedValueNode(*trvPropertyManager, *Event);
    const auto* d = trvPropertyManager->GetNodeData<TMaskPropertyNode>(node);
    // The same condition as in ToggleNodeValue, and the two must stay equal: a press reported as
    // handled here does not reach the tree, so it would be lost if nothing were toggled.
    if (!d || !((d->Child && d->Kind == mwpkFontStyle) || (!d->Child && isBoolValue(*d))))
        return false;
    ToggleNodeValue(node);
    return true;
}
