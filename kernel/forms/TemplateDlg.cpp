/*
 * Edits one template and keeps its identity, access and name, beside the text in the editor.
 * DoExecute puts the caller's template into the members, the first show loads it into the editor,
 * and done lets the dialog close only after FormCloseQuery has settled saving. FOldData is the
 * text that counts as unmodified, and TemplateModified compares the editor's current text with it.
 * Commands that replace the content pass through readyToReplace first, which may save under the
 * current identity. Stored templates are reached through TemplateManager, whose result can be
 * null.
 */
#include "kernel/forms/TemplateDlg.h"
#include "kernel/base/OutputFiles.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CommonTypes.h"
#include "kernel/base/MapInterface.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/msg/MapMsg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace {

// The name a configuration section holds before a template was ever chosen.
const QString cNoName = QStringLiteral("#%$");
const QString cTemplateTable = QStringLiteral("Template");

// Warnings carry template names, which may hold a percent sign.
void warning(const QString& Text) { MessageWarningFmt(QStringLiteral("%s"), {Text}); }
// Error texts can hold file paths, which may contain a percent sign too, so they also go in as an
// argument and not as the format.
void error(const QString& Text) { MessageErrorFmt(QStringLiteral("%s"), {Text}); }

bool question(const QString& Text) { return MessageQuestionFmt(QStringLiteral("%s"), {Text}); }

} // namespace

// Null when Map is null or has no database tools, so callers must test the result before using it.
ITemplateMgrPtr TemplateManager()
{
    const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
    return tools ? tools->GetTemplate() : nullptr;
}

// Write access to the table of common templates. It is separate from the manager's HasRight, and
// saving a common template needs both. Without a map or its GetAsc object the answer is no.
bool CommonTemplatesWritable()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    if (!asc)
        return false;
    QString msg;
    return asc->SyncTableAccess(asc->GetAppModuleProxy(amTemplate), cTemplateTable, false, msg);
}

// Builds the frame around the editor: menu, client area and buttons. OK and Cancel lead through
// accept and reject to done, where saving is settled. The submenus of names start empty and are
// filled each time they are about to open.
TTemplateDlg::TTemplateDlg(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("TemplateDlg"));
    setWindowTitle(QStringLiteral("Šablony"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    MainMnu = new QMenuBar(this);
    MainMnu->setObjectName(QStringLiteral("MainMnu"));
    MainMnu->setNativeMenuBar(false);
    MainMnu->setToolTip(QStringLiteral("Hlavní nabídka"));
    layout->setMenuBar(MainMnu);
    TemplateMnu = MainMnu->addMenu(QStringLiteral("Šablona"));
    TemplateMnu->setObjectName(QStringLiteral("TemplateMnu"));
    NewTemplateMnu = TemplateMnu->addAction(QStringLiteral("Nová"));
    NewTemplateMnu->setObjectName(QStringLiteral("NewTemplateMnu"));
    TemplateMnu->addSeparator()->setObjectName(QStringLiteral("FileSeparator1"));
    OpenTemplateMnu = TemplateMnu->addMenu(QStringLiteral("Otevřít"));
    OpenTemplateMnu->setObjectName(QStringLiteral("OpenTemplateMnu"));
    LoadTemplateFromMnu = TemplateMnu->addMenu(QStringLiteral("Načíst z"));
    LoadTemplateFromMnu->setObjectName(QStringLiteral("LoadTemplateFromMnu"));
    SaveTemplateMnu = TemplateMnu->addAction(QStringLiteral("Uložit"));
    SaveTemplateMnu->setObjectName(QStringLiteral("SaveTemplateMnu"));
    SaveTemplateAsMnu = TemplateMnu->addMenu(QStringLiteral("Uložit jako"));
    SaveTemplateAsMnu->setObjectName(QStringLiteral("SaveTemplateAsMnu"));
    SaveTemplateAsCommonMnu = SaveTemplateAsMnu->addAction(QStringLiteral("společnou šablonu  ..."));
    SaveTemplateAsCommonMnu->setObjectName(QStringLiteral("SaveTemplateAsCommonMnu"));
    SaveTemplateAsPrivateMnu = SaveTemplateAsMnu->addAction(QStringLiteral("soukromou šablonu ..."));
    SaveTemplateAsPrivateMnu->setObjectName(QStringLiteral("SaveTemplateAsPrivateMnu"));
    DeleteTemplateMnu = TemplateMnu->addMenu(QStringLiteral("Smazat"));
    DeleteTemplateMnu->setObjectName(QStringLiteral("DeleteTemplateMnu"));
    TemplateMnu->addSeparator()->setObjectName(QStringLiteral("FileSeparator2"));
    ImportTemplateMnu = TemplateMnu->addAction(QStringLiteral("Importovat ..."));
    ImportTemplateMnu->setObjectName(QStringLiteral("ImportTemplateMnu"));
    ExporTemplateMnu = TemplateMnu->addAction(QStringLiteral("Exportovat ..."));
    ExporTemplateMnu->setObjectName(QStringLiteral("ExporTemplateMnu"));
    TemplateMnu->addSeparator()->setObjectName(QStringLiteral("FileSeparator3"));
    ExitMnu = TemplateMnu->addAction(QStringLiteral("Návrat"));
    ExitMnu->setObjectName(QStringLiteral("ExitMnu"));

    FClient = new QWidget(this);
    FClient->setObjectName(QStringLiteral("ClientArea"));
    layout->addWidget(FClient, 1);

    ButtonPnl = new QFrame(this);
    ButtonPnl->setObjectName(QStringLiteral("ButtonPnl"));
    auto* buttons = new QHBoxLayout(ButtonPnl);
    buttons->addStretch(1);
    OKBtn = new QPushButton(QStringLiteral("OK"), ButtonPnl);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Návrat"), ButtonPnl);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addWidget(ButtonPnl);

    OpenDlg = new TFileDialog(QFileDialog::AcceptOpen, {ofPathMustExist, ofFileMustExist});
    // The flags are passed again because setParent with a parent alone clears them and would embed
    // the file dialog in this one as a child widget. The parent also takes over its deletion.
    OpenDlg->setParent(this, OpenDlg->windowFlags());
    SaveDlg = new TFileDialog(QFileDialog::AcceptSave, {ofOverwritePrompt, ofPathMustExist, ofNoReadOnlyReturn});
    SaveDlg->setParent(this, SaveDlg->windowFlags());

    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(NewTemplateMnu, &QAction::triggered, this, [this] { NewTemplateMnuClick(); });
    connect(SaveTemplateMnu, &QAction::triggered, this, [this] { SaveTemplateMnuClick(); });
    connect(SaveTemplateAsCommonMnu, &QAction::triggered, this, [this] { SaveTemplateAsCommonMnuClick(); });
    connect(SaveTemplateAsPrivateMnu, &QAction::triggered, this, [this] { SaveTemplateAsPrivateMnuClick(); });
    connect(ImportTemplateMnu, &QAction::triggered, this, [this] { ImportBtnClick(); });
    connect(ExporTemplateMnu, &QAction::triggered, this, [this] { ExportBtnClick(); });
    connect(ExitMnu, &QAction::triggered, this, [this] { ExitMnuClick(); });
    connect(TemplateMnu, &QMenu::aboutToShow, this, [this] { TemplateMnuPopup(); });
    connect(OpenTemplateMnu, &QMenu::aboutToShow, this, [this] { OpenTemplateMnuPopup(); });
    connect(LoadTemplateFromMnu, &QMenu::aboutToShow, this, [this] { LoadTemplateFromMnuPopup(); });
    connect(DeleteTemplateMnu, &QMenu::aboutToShow, this, [this] { DeleteTemplateMnuPopup(); });
}

TTemplateDlg::~TTemplateDlg() = default;

// --- configuration -------------------------------------------------------------------

TTemplateCfg TTemplateDlg::LoadCfg(const IMapCfgStoragePtr& Cfg, const QString& Section, TTemplateMode TemplateMode,
                                   const QString& TemplateGroup)
{
    TTemplateCfg result;
    if (!Cfg)
        return result;
    // Access is stored as the enumerator's number, so reordering the enumerators would change the
    // meaning of saved sections. A value outside 0 to TemplateAccessCount - 1 becomes tacPrivate.
    const int access = Cfg->ReadByte(Section, QStringLiteral("Access"), 0);
    result.Access = access >= 0 && access < TemplateAccessCount ? TTemplateAccess(access) : tacPrivate;
    // A missing key yields cNoName and not an empty string, because only a section without a
    // choice looks for a default template below.
    result.Name = Cfg->ReadString(Section, QStringLiteral("Name"), cNoName);
    result.Data = DecodeTextToStr(Cfg->ReadString(Section, QStringLiteral("Data"), QString()));
    const ITemplateMgrPtr mgr = TemplateManager();
    if (result.Name == cNoName) {
        // The common default wins over the factory default. If there is neither, the name stays
        // empty and the access and text read from the section are kept.
        result.Name = mgr ? mgr->Default(TemplateMode, TemplateGroup) : QString();
        if (!result.Name.isEmpty()) {
            result.Access = tacCommon;
        } else {
            result.Name = mgr ? mgr->DefaultFactory(TemplateMode, TemplateGroup) : QString();
            if (!result.Name.isEmpty())
                result.Access = tacFactory;
        }
    }
    if ((result.Access == tacCommon || result.Access == tacFactory) && !result.Name.isEmpty()) {
        // Stored common and factory templates always come fresh from the store.
        result.Data.clear();
        // Without a manager Data stays empty, as the section's own copy was dropped just above.
        if (mgr)
            mgr->Read(TemplateMode, TemplateGroup, result.Access, result.Name, result.Data);
    }
    return result;
}

// Counterpart of LoadCfg; a null Cfg does nothing. The text is written for common and factory
// templates too, although LoadCfg takes theirs from the store.
void TTemplateDlg::SaveCfg(const IMapCfgStoragePtr& Cfg, const QString& Section, const TTemplateCfg& Template)
{
    if (!Cfg)
        return;
    Cfg->WriteByte(Section, QStringLiteral("Access"), uint8_t(Template.Access));
    Cfg->WriteString(Section, QStringLiteral("Name"), Template.Name);
    Cfg->WriteString(Section, QStringLiteral("Data"), EncodeStrToText(Template.Data));
}

// --- running --------------------------------------------------------------------------

bool TTemplateDlg::DoExecute(TTemplateMode TemplateMode, const QString& TemplateGroup, TTemplateCfg& Template)
{
    // These members must be set before the form runs, since FormShow reads them on the first show.
    FTemplateMode = TemplateMode;
    FTemplateGroup = TemplateGroup;
    FTemplateAccess = Template.Access;
    FTemplateName = Template.Name;
    FTemplateData = Template.Data;
    // When the run returns false the caller's Template stays as it was, even if something was
    // saved from the menu meanwhile.
    if (!TxForm::DoExecute())
        return false;
    Template.Make(FTemplateAccess, FTemplateName, FTemplateData);
    return true;
}

// The same run for callers that keep the three values apart; they are changed only on success.
bool TTemplateDlg::DoExecuteParts(TTemplateMode TemplateMode, const QString& TemplateGroup, QString& Data,
                                  QString& Name, TTemplateAccess& Access)
{
    TTemplateCfg t;
    t.Make(Access, Name, Data);
    if (!DoExecute(TemplateMode, TemplateGroup, t))
        return false;
    Data = t.Data;
    Name = t.Name;
    Access = t.Access;
    return true;
}

void TTemplateDlg::showEvent(QShowEvent* e)
{
    TxForm::showEvent(e);
    // One run can bring several show events, and loading again would throw away the user's edits.
    // done resets the flag so that the next run loads its own template.
    if (FShown)
        return;
    FShown = true;
    FormShow();
}

// Loads the template and decides under which identity it is edited. An identity that cannot be
// kept becomes a nameless private one, so that a later save asks for a name.
void TTemplateDlg::FormShow()
{
    // In the three listed modes the name is dropped whatever the access, so OK right after opening
    // hands the data back without writing to the store.
    if (FTemplateAccess == tacFactory || FTemplateMode == tmFilter || FTemplateMode == tmBrowserSetup ||
        FTemplateMode == tmAnalyse) {
        FTemplateAccess = tacPrivate;
        FTemplateName.clear();
    }
    LoadTemplateData(FTemplateData);
    // The template as this editor holds it: the stored text may be written
    // otherwise (an older version, another order), and leaving without a
    // change must ask nothing.
    FOldData = currentData();
    const ITemplateMgrPtr mgr = TemplateManager();
    // Only the name is given up here; the data loaded above stay in the editor and can be saved as
    // a new template.
    if (!FTemplateName.isEmpty() && !(mgr && mgr->HasRight(FTemplateMode, FTemplateAccess))) {
        OptionalInfoMsg(QStringLiteral("Není právo k zápisu šablony"),
                        QStringLiteral("Není právo k zápisu šablony ") + FTemplateName +
                            QStringLiteral("<br>Nastavení bude použito k vytváření nové šablony!"));
        FTemplateAccess = tacPrivate;
        FTemplateName.clear();
    }
    UpdateCaption();
    UpdateTemplateMenu();
}

// QDialog ends both accept and reject here, which makes this the place to hold back closing.
// FShown is reset only once closing is certain, so a refused close does not cause a reload.
void TTemplateDlg::done(int r)
{
    if (!FormCloseQuery(r))
        return;
    FShown = false;
    TxForm::done(r);
}

bool TTemplateDlg::FormCloseQuery(int& r)
{
    if (r == QDialog::Accepted) {
        // A named template is written on OK even when unchanged, and a refused or failed write
        // keeps the dialog open. Without a name the data only go to FTemplateData, from where
        // DoExecute returns them. tmFastReport takes the saving path in both cases, so a nameless
        // one asks for its name.
        if (!FTemplateName.isEmpty() || FTemplateMode == tmFastReport)
            return SaveTemplate(FTemplateAccess, FTemplateName);
        FTemplateData = currentData();
        return true;
    }
    bool save = false;
    // Cancel in the question keeps the dialog open, while a plain no closes it with the result it
    // came with.
    if (!AskSaveChanges(save))
        return false;
    if (!save)
        return true;
    if (!SaveTemplate(FTemplateAccess, FTemplateName))
        return false;
    // The caller receives the template just saved.
    r = QDialog::Accepted;
    return true;
}

// Reads the editor anew, so the text includes unsaved edits and may differ from FTemplateData.
QString TTemplateDlg::currentData()
{
    QString data;
    GetTemplateData(data);
    return data;
}

bool TTemplateDlg::TemplateModified()
{
    // Exactly: a change of letter case alone is a change.
    return currentData() != FOldData;
}

void TTemplateDlg::UpdateCaption()
{
    if (!FTemplateName.isEmpty())
        setWindowTitle(QStringLiteral("Editace ") + TemplateAccessGenitives[FTemplateAccess] +
                       QStringLiteral(" šablony ") + TemplateModeGenitives[FTemplateMode] + QLatin1Char(' ') +
                       FTemplateName);
    else
        setWindowTitle(QStringLiteral("Vytváření nové šablony ") + TemplateModeGenitives[FTemplateMode]);
}

// Works out the whole menu state from the manager. Without one, the commands that need a right are
// hidden and the menus of names are disabled.
void TTemplateDlg::UpdateTemplateMenu()
{
    const ITemplateMgrPtr mgr = TemplateManager();
    const auto right = [&](TTemplateAccess Access) { return mgr && mgr->HasRight(FTemplateMode, Access); };
    const bool anyRight = mgr && mgr->HasRight(FTemplateMode);
    const bool commonWritable = CommonTemplatesWritable();
    SaveTemplateMnu->setVisible(right(FTemplateAccess));
    SaveTemplateAsMnu->menuAction()->setVisible(anyRight);
    DeleteTemplateMnu->menuAction()->setVisible(anyRight);
    SaveTemplateAsPrivateMnu->setVisible(right(tacPrivate));
    SaveTemplateAsCommonMnu->setVisible(right(tacCommon) && commonWritable);
    OpenTemplateMnu->menuAction()->setVisible(true);
    LoadTemplateFromMnu->menuAction()->setVisible(true);
    const auto count = [&](TTemplateAccess Access) {
        return mgr ? mgr->Count(FTemplateMode, FTemplateGroup, Access) : 0;
    };
    // Open and Delete list only the kinds the user has a right to, so only those count: 3 common
    // templates without the right and 2 private ones with it give 2. The manager is asked because
    // the submenus are filled only when they open.
    const int n = (right(tacCommon) ? count(tacCommon) : 0) + (right(tacPrivate) ? count(tacPrivate) : 0);
    OpenTemplateMnu->menuAction()->setEnabled(n > 0);
    DeleteTemplateMnu->menuAction()->setEnabled(n > 0);
    SaveTemplateMnu->setEnabled(TemplateModified() && (FTemplateAccess != tacCommon || commonWritable));
    // Loading only reads, so templates of all three kinds count here regardless of rights.
    LoadTemplateFromMnu->menuAction()->setEnabled(count(tacFactory) + count(tacCommon) + count(tacPrivate) > 0);
}

void TTemplateDlg::TemplateMnuPopup() { UpdateTemplateMenu(); }

// --- saving ---------------------------------------------------------------------------

bool TTemplateDlg::AskSaveChanges(bool& Save)
{
    // The return value says whether to go on, Save whether to save first. False comes back only
    // when the user cancels the question.
    Save = false;
    if (!TemplateModified())
        return true;
    QString text;
    if (!FTemplateName.isEmpty()) {
        // A template that cannot be written gets no question; the caller goes on with Save false.
        if (FTemplateAccess == tacFactory || (FTemplateAccess == tacCommon && !CommonTemplatesWritable()))
            return true;
        text = QStringLiteral("Chcete uložit změny ") + TemplateAccessGenitives[FTemplateAccess] +
               QStringLiteral(" šablony ") + FTemplateName + QLatin1Char('?');
    } else {
        text = QStringLiteral("Chcete uložit změny?");
    }
    bool yes = false;
    if (!MessageQuestionCancel(text, yes))
        return false;
    Save = yes;
    return true;
}

// Writes the editor's text under the given identity. An empty Name asks for one; a given name is
// overwritten without a question. On false the identity, FOldData and the editor are untouched, so
// callers can simply stop.
bool TTemplateDlg::SaveTemplate(TTemplateAccess Access, const QString& Name)
{
    if (Access == tacFactory) {
        warning(QStringLiteral("Tovární šablonu nelze změnit<br>Uložte jako veřejnou nebo soukromou šablonu"));
        return false;
    }
    const ITemplateMgrPtr mgr = TemplateManager();
    // The rights are checked again because calls also come from closing and from readyToReplace,
    // not just from menu items that are hidden without them.
    if (!mgr || !mgr->HasRight(FTemplateMode, Access) || (Access == tacCommon && !CommonTemplatesWritable())) {
        warning(QStringLiteral("Nemáte právo zapisovat ") + TemplateAccessAccusatives[Access] +
                QStringLiteral(" šablonu ") + Name);
        return false;
    }
    QString name = Name;
    bool isDefault = false;
    // Names are compared without regard to case: if the default is Invoice, saving invoice still
    // passes isDefault as true. A private template passes false.
    if (!name.isEmpty()) {
        // Saving the default common template keeps it the default.
        isDefault = Access == tacCommon &&
                    mgr->Default(FTemplateMode, FTemplateGroup).compare(name, Qt::CaseInsensitive) == 0;
    } else {
        TInputEditDlg input;
        input.AddString(QStringLiteral("Jméno"), 200, name, 0, ipRequired);
        if (Access == tacCommon)
            input.AddCheck(QStringLiteral("Výchozí"), isDefault, 0);
        if (!input.Execute(QStringLiteral("Uložit ") + TemplateAccessAccusatives[Access] + QStringLiteral(" šablonu")))
            return false;
        // Asked only for a name just typed, which may hit another template by accident.
        if (mgr->Exists(FTemplateMode, FTemplateGroup, Access, name) &&
            !question((Access == tacCommon ? QStringLiteral("Společná") : QStringLiteral("Soukromá")) +
                      QStringLiteral(" šablona s tímto jménem již existuje!<br>Přepsat?")))
            return false;
    }
    // Read once, after the questions, so that the stored text, FTemplateData and FOldData are the
    // same.
    const QString data = currentData();
    if (!mgr->Write(FTemplateMode, FTemplateGroup, Access, name, data, isDefault)) {
        // The dialog stays what it was: modified, under its old name.
        error(QStringLiteral("Chyba při zápisu záznamu šablony"));
        return false;
    }
    // The dialog takes on the new identity only after a successful write. This is how saving under
    // another name switches the dialog to the new template.
    FTemplateAccess = Access;
    FTemplateName = name;
    FTemplateData = data;
    FOldData = data;
    SetTemplateModified(false);
    return true;
}

void TTemplateDlg::SaveTemplateMnuClick()
{
    SaveTemplate(FTemplateAccess, FTemplateName);
    UpdateTemplateMenu();
}

void TTemplateDlg::SaveTemplateAsCommonMnuClick()
{
    // The empty name brings up the name dialog even when the open template has a name. After a
    // failure the refresh just shows the unchanged identity.
    SaveTemplate(tacCommon, QString());
    UpdateCaption();
    UpdateTemplateMenu();
}

void TTemplateDlg::SaveTemplateAsPrivateMnuClick()
{
    SaveTemplate(tacPrivate, QString());
    UpdateCaption();
    UpdateTemplateMenu();
}

// True when the content may be replaced: there is nothing to save, the user declined, or the save
// succeeded. Commands must call it before touching data or identity, because the save uses the
// current ones.
bool TTemplateDlg::readyToReplace()
{
    bool save = false;
    if (!AskSaveChanges(save))
        return false;
    return !save || SaveTemplate(FTemplateAccess, FTemplateName);
}

// --- the commands that replace the data -------------------------------------------------

void TTemplateDlg::NewTemplateMnuClick()
{
    if (!readyToReplace())
        return;
    LoadTemplateData(QString());
    // The baseline is read back from the editor and not set to empty, since an editor may write
    // some text even for an empty template.
    FOldData = currentData();
    SetTemplateModified(false);
    FTemplateAccess = tacPrivate;
    FTemplateName.clear();
    UpdateCaption();
    UpdateTemplateMenu();
}

void TTemplateDlg::fillNamesMenu(QMenu* Menu, const QList<TTemplateAccess>& Accesses, bool Checked,
                                 void (TTemplateDlg::*Chosen)(TTemplateAccess, const QString&))
{
    // Clearing removes the actions of the previous opening; without it names would pile up and
    // deleted templates would remain listed.
    Menu->clear();
    const ITemplateMgrPtr mgr = TemplateManager();
    if (!mgr)
        return;
    const bool commonWritable = CommonTemplatesWritable();
    const QString defaultName = mgr->Default(FTemplateMode, FTemplateGroup);
    for (TTemplateAccess access : Accesses) {
        // Checked restricts the list to kinds with a right, for Open and Delete. Load passes false
        // and lists every kind it asks for.
        if (Checked && !mgr->HasRight(FTemplateMode, access))
            continue;
        QStringList names;
        mgr->ListNames(FTemplateMode, FTemplateGroup, access, names);
        for (const QString& name : names) {
            QAction* item = Menu->addAction(name);
            item->setData(int(access));
            SetActionImage(item, TemplateAccessImages[access]);
            // Bold marks the default common template, matched without regard to case as in
            // SaveTemplate.
            if (access == tacCommon && name.compare(defaultName, Qt::CaseInsensitive) == 0) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            }
            if (Checked && access == tacCommon)
                item->setEnabled(commonWritable);
            // The access and name are captured by value, because the loop variables are gone by
            // the time the item is clicked.
            connect(item, &QAction::triggered, this, [this, Chosen, access, name] { (this->*Chosen)(access, name); });
        }
        // A kind without names leaves only its separator; QMenu by default hides separators at the
        // ends and merges neighbouring ones.
        Menu->addSeparator();
    }
}

void TTemplateDlg::OpenTemplateMnuPopup()
{
    fillNamesMenu(OpenTemplateMnu, {tacCommon, tacPrivate}, true, &TTemplateDlg::OpenClick);
}

void TTemplateDlg::LoadTemplateFromMnuPopup()
{
    fillNamesMenu(LoadTemplateFromMnu, {tacFactory, tacCommon, tacPrivate}, false, &TTemplateDlg::LoadClick);
}

void TTemplateDlg::DeleteTemplateMnuPopup()
{
    fillNamesMenu(DeleteTemplateMnu, {tacCommon, tacPrivate}, true, &TTemplateDlg::DeleteClick);
}

void TTemplateDlg::OpenClick(TTemplateAccess Access, const QString& Name)
{
    if (!readyToReplace())
        return;
    QString data;
    const ITemplateMgrPtr mgr = TemplateManager();
    // The identity changes only together with the data, so a failed read leaves the open template
    // in place.
    if (mgr && mgr->Read(FTemplateMode, FTemplateGroup, Access, Name, data)) {
        LoadTemplateData(data);
        FOldData = currentData();
        FTemplateAccess = Access;
        FTemplateName = Name;
    }
    // Needed after a failed read too, since readyToReplace may have saved a nameless template and
    // given it a name.
    UpdateCaption();
    UpdateTemplateMenu();
}

// Takes over the content only. Loading B while A is open and then choosing Save writes B's text
// under the name A.
void TTemplateDlg::LoadClick(TTemplateAccess Access, const QString& Name)
{
    if (!readyToReplace())
        return;
    QString data;
    const ITemplateMgrPtr mgr = TemplateManager();
    // The dialog keeps its own identity; the loaded data count as a change.
    if (mgr && mgr->Read(FTemplateMode, FTemplateGroup, Access, Name, data))
        LoadTemplateData(data);
    UpdateCaption();
    UpdateTemplateMenu();
}

void TTemplateDlg::DeleteClick(TTemplateAccess Access, const QString& Name)
{
    const ITemplateMgrPtr mgr = TemplateManager();
    if (!mgr || !mgr->HasRight(FTemplateMode, Access)) {
        warning(QStringLiteral("Nemáte právo odebrat ") + TemplateAccessAccusatives[Access] +
                QStringLiteral(" šablonu ") + Name);
        return;
    }
    if (!question(QStringLiteral("Smazat ") + TemplateAccessAccusatives[Access] + QStringLiteral(" šablonu ") + Name +
                  QLatin1Char('?')))
        return;
    mgr->Delete(FTemplateMode, FTemplateGroup, Access, Name);
    // Deleting the open template leaves its text in the editor under a nameless private identity,
    // so the next save asks for a name.
    if (Access == FTemplateAccess && Name == FTemplateName) {
        FTemplateAccess = tacPrivate;
        FTemplateName.clear();
    }
    UpdateCaption();
    UpdateTemplateMenu();
}

// --- files ------------------------------------------------------------------------------

void TTemplateDlg::ImportBtnClick()
{
    if (!readyToReplace())
        return;
    const QString caption = TemplateModeCaptions[FTemplateMode];
    const QString ext = TemplateModeExtensions[FTemplateMode];
    OpenDlg->SetFileName(QLatin1Char('*') + ext);
    // Both places of %2 are filled in one pass: the caption Filter with the extension .flt would
    // give Filter (*.flt)|*.flt.
    OpenDlg->SetFilter(QStringLiteral("%1 (*%2)|*%2").arg(caption, ext));
    if (!OpenDlg->Execute())
        return;
    QFile file(OpenDlg->FileName());
    // A template is a few kilobytes; a huge file is no template and is not
    // read into memory.
    if (file.open(QIODevice::ReadOnly) && file.size() > MaxImportSize) {
        // The limit in this text is written by hand and must follow MaxImportSize.
        error(QStringLiteral("Soubor %1 je příliš velký pro šablonu (nejvýše 16 MiB)!")
                  .arg(QDir::toNativeSeparators(file.fileName())));
        return;
    }
    // A file that could not be opened gives no bytes and shares the message with an empty one. The
    // read is bounded as well, because a file can grow after its size was checked.
    QByteArray bytes = file.isOpen() ? file.read(MaxImportSize + 1) : QByteArray();
    if (bytes.isEmpty()) {
        error(QStringLiteral("Chyba při čtení souboru!"));
        return;
    }
    // Files hold ANSI bytes, as ExportBtnClick writes them; both sides must change together or
    // exported templates would no longer read back.
    const QString text = AnsiBytesToStr(bytes);
    FOldData = text;
    LoadTemplateData(text);
    UpdateTemplateMenu();
}

// Writes what the editor holds now, saved or not. The identity and FOldData stay, so an export
// does not count as saving.
void TTemplateDlg::ExportBtnClick()
{
    const QString caption = TemplateModeCaptions[FTemplateMode];
    const QString ext = TemplateModeExtensions[FTemplateMode];
    SaveDlg->SetFileName((FTemplateName.isEmpty() ? caption : FTemplateName) + ext);
    SaveDlg->SetFilter(caption + QStringLiteral("|*") + ext);
    if (!SaveDlg->Execute())
        return;
    QString name = SaveDlg->FileName();
    // Only a name without a suffix gets the extension; report.txt stays as typed.
    if (QFileInfo(name).suffix().isEmpty())
        name += ext;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an existing file as it was. The commit therefore comes last in the condition.
    QSaveFile file(name);
    const QByteArray bytes = StrToAnsiBytes(currentData());
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !CommitWritten(file))
        error(QStringLiteral("Chyba při zápisu souboru %1!").arg(QDir::toNativeSeparators(name)));
}

// Closing a QDialog ends in reject, so leaving by the menu asks the same question about changes as
// the cancel button.
void TTemplateDlg::ExitMnuClick() { close(); }
