/*
 * Provides the commands of the property records: code books, history and batch settings, with
 * their menu items and user rights. The constructor creates the actions and binds them to
 * handlers, and Activate hangs them into the menus. RefreshRights decides which actions are
 * visible, and UpdateActions enables the visible ones according to the state of the map. The
 * handlers for lists and settings ask for the right again before opening a window, while showing
 * or editing the history of an object arrives through ActionExecute and ends in OpenHistory.
 */
#include "kernel/registers/gui/PEActions.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/OperatingModes.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/browsers/gui/BrwCodeFile.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/registers/PECodeFile.h"
#include "kernel/registers/PERoutines.h"
#include "kernel/registers/gui/PECodeFileBrw.h"
#include "kernel/registers/gui/PEHistoryBrw.h"
#include "kernel/registers/gui/SettingPEHistoryDlg.h"
#include "kernel/registers/gui/RegisterModules.h"

#include <QAction>

const QString TPEActions::ClassName = QStringLiteral("TPEActions");

namespace {

// Used both as the object name of the module and as the name it is registered under.
const QString ModuleName = QStringLiteral("PEActions");
const QString ListCategory = QStringLiteral("Seznamy\\Majetková evidence");
const QString ToolsCategory = QStringLiteral("Nástroje\\Majetková evidence");

// These paths identify the rights: the same constants are registered in RegisterRights and asked
// for in Granted and RefreshRights, so a changed path must not be spelled out separately anywhere.
const QStringList ViewRight = {QStringLiteral("Brw"), QStringLiteral("PE"), QStringLiteral("View")};
const QStringList EditCodeBookRight = {QStringLiteral("Brw"), QStringLiteral("PE"), QStringLiteral("EditCodeBook")};
const QStringList EditHistoryRight = {QStringLiteral("Brw"), QStringLiteral("PE"), QStringLiteral("EditHistory")};
const QStringList DeleteHistoryRight = {QStringLiteral("Brw"), QStringLiteral("PE"),
                                        QStringLiteral("DeleteHistory")};
const QStringList SettingRight = {QStringLiteral("Tools"), QStringLiteral("PE"), QStringLiteral("SettingHistory")};

// Indexed by the tag of an action less one, and parallel to the captions in the constructor; the
// two arrays have to keep the same order.
const char* const CodeBooks[7] = {"TypDokl", "SkupMaj", "TypOdpisu", "DruhMaj", "EvidStred", "KodPohybu", "CzCC"};

// The modes under which no batch setting starts.
const TOperatingModeTypes BlockingModes = {
    omIdent,         omEditPoint,     omEditLine,     omEditArea,     omEditText,        omEditArc,
    omEditEllipse,   omEditDimension, omEditPicture,  omEditGroup,    omEquidistantLine, omIntersection,
    omInterpolation, omDropper,       omPrint,        omCutOut,       omGrfTran,         omGrfAlign,
    omStnConnect,    omAdrConnect,    omRdnConnect,   omLgtConnect,   omGrfLabel,        omCreateByStn,
    omConnect,       omJumper,        omContent,      omMonitoring,   omQxuLap,          omCollision,
    omTrailingCurve, omTrailingSpline, omViewTriangle, omViewExit,    omViewCurve,       omSelectArea,
    omDbUpdate};

// Without an administration or a rights manager everything is granted, which is the same rule
// RefreshRights uses for visibility.
bool Granted(const QStringList& Right)
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const IRightsMgrPtr rights = admin ? admin->Rights() : nullptr;
    return !rights || rights->HasRight(Right);
}

void Warn(const QString& Text)
{
    // The text goes in as an argument and not as the format, so a percent sign in it is shown as
    // it is.
    MessageWarningFmt(QStringLiteral("%s"), {Text});
}

bool ModeBlocks()
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    if (!omd)
        return false;
    if (BlockingModes.Contains(omd->ActiveMode()))
        return true;
    // Modes can run besides the active one, so each value up to omDbUpdate is tested in both sets.
    // A blocking mode numbered above omDbUpdate would be noticed only while active, so the loop's
    // limit has to follow the enumeration.
    const TOperatingModeTypes running = omd->RunningModes();
    for (int m = 0; m <= int(omDbUpdate); ++m)
        if (running.Contains(TOperatingModeType(m)) && BlockingModes.Contains(TOperatingModeType(m)))
            return true;
    return false;
}

// The application is asked first and its refusal is shown before any question of rights. Editing
// needs only the right to edit, not the right to view as well.
void OpenHistory(TDBAction Action, bool Edit)
{
    const ILayerGRFPtr grf = GrfLayer();
    const IGrfAppInterfacePtr app = grf ? grf->GetApp() : nullptr;
    QString message;
    if (app && !app->AcceptAction(Action, message)) {
        Warn(message);
        return;
    }
    if (!Edit && !Granted(ViewRight)) {
        Warn(QStringLiteral("Nemáte právo prohlížet historii majetkové evidence"));
        return;
    }
    if (Edit && !Granted(EditHistoryRight)) {
        Warn(QStringLiteral("Nemáte právo editovat historii majetkové evidence"));
        return;
    }
    // A missing layer is tolerated up to here, so a user without the right still gets the warning;
    // with the right, the call ends silently.
    if (!grf)
        return;
    TPEHistoryBrw::Execute(grf->WorkFirstIdt(), grf->WorkTableName(), true, Edit, grf->WorkPassword());
}

} // namespace

TPEActions::TPEActions(QObject* Owner) : TMapActionModule(Owner)
{
    setObjectName(ModuleName);
    static const char* const captions[7] = {"Typ dokladu",  "Skupina majetku",     "Typ odpisu",  "Druh majetku",
                                            "Evidenční středisko", "Kód pohybu", "Klasifikace CZ"};
    const QString hint = QStringLiteral("Správa číselníků pro majetkovou evidenci - ");
    for (int i = 0; i < 7; ++i) {
        // The captions contain Czech letters in plain char literals, hence the conversion from
        // UTF-8; the names of actions are pure ASCII and can use Latin-1.
        const QString caption = QString::fromUtf8(captions[i]);
        QAction* a = AddAction(QStringLiteral("A_PECodeFile%1").arg(i + 1), ListCategory, caption, hint + caption,
                               -1, 0);
        // The tag runs from 1 to 7, leaving 0 for "no code book", which is also what
        // CodeFileExecute assumes when there is no sender.
        a->setData(i + 1);
        connect(a, &QAction::triggered, this, [this, a] { CodeFileExecute(a); });
        RequireData(a, [] {
            // Asked at every refresh of the commands: the work file's
            // database is known without the file being opened (without a
            // work file there is no code book either).
            return TableHasData(PEKnownDatabaseName(), PECodeFileTable);
        }, QStringLiteral("Číselník majetkové evidence"));
        A_PECodeFile[size_t(i)] = a;
    }
    // These two actions share the tag 0, because CodeListExecute tells them apart by the action
    // itself.
    const auto list = [&](const char* Name, const char* Caption) {
        const QString caption = QString::fromUtf8(Caption);
        QAction* a = AddAction(QLatin1String(Name), ListCategory, caption, hint + caption, -1, 0);
        a->setData(0);
        connect(a, &QAction::triggered, this, [this, a] { CodeListExecute(a); });
        return a;
    };
    A_PECodeFileTD = list("A_PECodeFileTD", "Nabývací tituly");
    A_PECodeFileTransfer = list("A_PECodeFileTransfer", "Druh transferu");
    A_PEHistory = AddAction(QStringLiteral("A_PEHistory"), ListCategory,
                            QStringLiteral("Přehled historie majetkové evidence ..."),
                            QStringLiteral("Přehled historie majetkové evidence"), -1, 0);
    connect(A_PEHistory, &QAction::triggered, this, [this] { HistoryExecute(); });
    // The tag is the kind of batch setting handed to the dialog by SettingExecute, so the numbers
    // 0 to 3 must agree with what that dialog expects.
    const auto setting = [&](const char* Name, int Tag, const char* Caption, const char* Hint) {
        QAction* a = AddAction(QLatin1String(Name), ToolsCategory, QString::fromUtf8(Caption),
                               QStringLiteral("Dávkové nastavení majetkové evidence - ") + QString::fromUtf8(Hint), -1,
                               0);
        a->setData(Tag);
        connect(a, &QAction::triggered, this, [this, a] { SettingExecute(a); });
        return a;
    };
    A_SettingPE_Prijem = setting("A_SettingPE_Prijem", 0, "Nový majetek (příjem)", "nový majetek");
    A_SettingPE_Vydej = setting("A_SettingPE_Vydej", 1, "Likvidace (výdej)", "likvidace (výdej)");
    A_SettingPE_ZmenaCeny = setting("A_SettingPE_ZmenaCeny", 2, "Změna ceny", "změna ceny");
    A_SettingPE_TechZh = setting("A_SettingPE_TechZh", 3, "Technické zhodnocení", "technické zhodnocení");
}

QList<QAction*> TPEActions::ListActions() const
{
    QList<QAction*> out(A_PECodeFile.begin(), A_PECodeFile.end());
    out << A_PECodeFileTD << A_PECodeFileTransfer << A_PEHistory;
    return out;
}

QList<QAction*> TPEActions::SettingActions() const
{
    return {A_SettingPE_Prijem, A_SettingPE_Vydej, A_SettingPE_ZmenaCeny, A_SettingPE_TechZh};
}

// Can be called repeatedly: each of the two menus is extended only when it has no item tagged "PE"
// yet. The menus are tested separately, so a missing one does not hold back the other.
void TPEActions::Activate()
{
    IMapMainMenu* menu = MapMainMenu();
    if (!menu)
        return;
    const auto placed = [](const IMapMenuItemPtr& Parent, const QString& Tag) { return Parent->GetItem(Tag); };
    if (const IMapMenuItemPtr browsers = menu->GetItem(QStringLiteral("BrowsersMnu"));
        browsers && !placed(browsers, QStringLiteral("PE"))) {
        browsers->Add(mikSeparator);
        const IMapMenuItemPtr pe = browsers->Add(mikItem, QStringLiteral("PE"));
        pe->SetCaption(QStringLiteral("Majetková evidence"));
        const IMapMenuItemPtr books = pe->Add(mikItem, QStringLiteral("PE_Ciselniky"));
        books->SetCaption(QStringLiteral("Číselníky"));
        for (QAction* a : A_PECodeFile)
            books->Add(mikItem)->SetAction(a);
        books->Add(mikSeparator);
        books->Add(mikItem)->SetAction(A_PECodeFileTD);
        books->Add(mikItem)->SetAction(A_PECodeFileTransfer);
        pe->Add(mikSeparator);
        pe->Add(mikItem)->SetAction(A_PEHistory);
    }
    if (const IMapMenuItemPtr tools = menu->GetItem(QStringLiteral("ToolsMnu"));
        tools && !placed(tools, QStringLiteral("PE"))) {
        tools->Add(mikSeparator);
        const IMapMenuItemPtr pe = tools->Add(mikItem, QStringLiteral("PE"));
        pe->SetCaption(QStringLiteral("Majetková evidence"));
        const IMapMenuItemPtr batch = pe->Add(mikItem, QStringLiteral("SettingPE"));
        batch->SetCaption(QStringLiteral("Dávkové nastavení majetkové evidence"));
        // The order in the menu differs from the order of the tags; the tag travels with the
        // action, so the items can be rearranged freely.
        for (QAction* a : {A_SettingPE_Prijem, A_SettingPE_TechZh, A_SettingPE_ZmenaCeny, A_SettingPE_Vydej})
            batch->Add(mikItem)->SetAction(a);
    }
}

void TPEActions::UpdateActions()
{
    const ILayerGRFPtr grf = GrfLayer();
    // When common is true, grf is not null and has an active file; the selection count below
    // depends on that through the short-circuit evaluation.
    const bool common = !IsAppState(asProcess) && grf && grf->IsActiveFile();
    for (QAction* a : ListActions())
        a->setEnabled(a->isVisible() && common);
    // A batch setting works on selected objects, so it needs at least one of them and no blocking
    // mode.
    const bool receipt = A_SettingPE_Prijem->isVisible() && common && !ModeBlocks() && grf->SelectCount() > 0;
    A_SettingPE_Prijem->setEnabled(receipt);
    // receipt already includes the visibility of A_SettingPE_Prijem. That does not restrict the
    // other three, since RefreshRights shows and hides all four together.
    for (QAction* a : {A_SettingPE_Vydej, A_SettingPE_ZmenaCeny, A_SettingPE_TechZh})
        a->setEnabled(a->isVisible() && receipt);
}

void TPEActions::RegisterRights(const IRightsRegPtr& Rights)
{
    TMapActionModule::RegisterRights(Rights);
    if (!Rights)
        return;
    // Builds the path of Czech texts that goes with a right at its registration; the checks use
    // the constant paths instead.
    const auto describe = [](const char* Section, const char* Leaf) {
        return QStringList{QString::fromUtf8(Section), QStringLiteral("Majetková evidence"), QString::fromUtf8(Leaf)};
    };
    Rights->RegisterRight(ViewRight, sgUsers, describe("Seznamy", "Prohlížení"));
    Rights->RegisterRight(EditCodeBookRight, sgUsers, describe("Seznamy", "Editace číselníků"));
    Rights->RegisterRight(EditHistoryRight, sgAdministrators, describe("Seznamy", "Editace historie"));
    Rights->RegisterRight(DeleteHistoryRight, sgAdministrators, describe("Seznamy", "Mazání historie"));
    Rights->RegisterRight(SettingRight, sgAdministrators, describe("Nástroje", "Dávkové nastavení"));
}

// Sets visibility only. Enabling follows in UpdateActions, which reads isVisible(), so new rights
// have their full effect after the next update.
void TPEActions::RefreshRights(const IRightsMgrPtr& Rights)
{
    const bool view = !Rights || Rights->HasRight(ViewRight);
    const bool setting = !Rights || Rights->HasRight(SettingRight);
    for (QAction* a : ListActions())
        a->setVisible(view);
    for (QAction* a : SettingActions())
        a->setVisible(setting);
}

void TPEActions::CodeFileExecute(QAction* Sender)
{
    // The right is asked for again at the click, because visibility reflects only the last
    // RefreshRights.
    if (!Granted(ViewRight)) {
        Warn(QStringLiteral("Nemáte právo prohlížet číselníky majetkové evidence"));
        return;
    }
    const int tag = Sender ? Sender->data().toInt() : 0;
    // The range test guards the array: tag 3 opens CodeBooks[2], "TypOdpisu", while tag 0 would
    // index before its start.
    if (tag >= 1 && tag <= 7)
        TBrwPECodeFile::Seznam(QString::fromLatin1(CodeBooks[tag - 1]));
}

// Both lists live in the same table and differ by the name of the code book. Any sender other than
// A_PECodeFileTD opens the transfers. The right to edit does not stop the window; its result is
// passed along to it.
void TPEActions::CodeListExecute(QAction* Sender)
{
    if (!Granted(ViewRight)) {
        Warn(QStringLiteral("Nemáte právo prohlížet číselníky majetkové evidence"));
        return;
    }
    QString database;
    PEDatabaseName(database);
    const bool titles = Sender == A_PECodeFileTD;
    TBrwCodeFile::Execute(ftUndetermined, database, PECodeListTable,
                          titles ? QStringLiteral("KindTitleDeed") : QStringLiteral("Transfer"),
                          titles ? QStringLiteral("Druh nabývacího titulu") : QStringLiteral("Druh transferu"),
                          Granted(EditCodeBookRight));
}

void TPEActions::HistoryExecute()
{
    if (!Granted(ViewRight)) {
        Warn(QStringLiteral("Nemáte právo prohlížet historii majetkové evidence"));
        return;
    }
    TPEHistoryBrw::Review();
}

// Operating modes and the selection are not tested here; UpdateActions keeps the action disabled
// when they do not suit.
void TPEActions::SettingExecute(QAction* Sender)
{
    if (!Granted(SettingRight)) {
        Warn(QStringLiteral("Nemáte právo pro dávkové nastavení majetkové evidence"));
        return;
    }
    if (Sender)
        TSettingPEHistoryDlg::Execute(uint8_t(Sender->data().toInt()));
}

// Actions other than these two are ignored without a message, so a new one needs its own branch
// here.
void TPEActions::ActionExecute(TDBAction Action)
{
    if (Action == dbaShowPE)
        ShowPEExecute();
    else if (Action == dbaEditPE)
        EditPEExecute();
}

void TPEActions::ShowPEExecute()
{
    OpenHistory(dbaShowPE, false);
}

void TPEActions::EditPEExecute()
{
    OpenHistory(dbaEditPE, true);
}

void RegisterPEActions()
{
    // The login's application step runs this piece by its class name.
    RegisterRegisterModule<TPEActions>(ModuleName);
}
