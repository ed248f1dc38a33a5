// The editors of a graphic file's levels, access, palette, link tables and
// definitions reached by their class names, as any piece of the program may
// reach them, over the real users' tables of the embedded server: a plain
// user logged in on a client of his own, whose stored set of rights holds
// the command's right or does not, and a real graphic file of the server's
// graphic database with its level table.
#include "kernel/users/UsersStoreFixture.h"

#include "kernel/attributes/ObjLevelsDlg.h"
#include "kernel/base/Format.h"
#include "kernel/base/Messages.h"
#include "kernel/controls/Resources.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/definitions/gui/DefsDlg.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/layers/mapbase/ObjPaletteDlg.h"
#include "kernel/objects/ObjectFactory.h"
#include "kernel/tools/ObjFileAccessDlg.h"
#include "kernel/tools/ObjLinkTable.h"

#include <QDialog>
#include <ostream>

namespace guardededitorstest {

namespace {

QString u(const char* Text) { return QString::fromUtf8(Text); }

constexpr uint32_t PepaId = 50;
const char* const cPepaPassword = "Pepovo heslo 7";
const QString cFile = QStringLiteral("SILNICE");

// The rights of the commands that open the editors, as the layers register
// them: held by administrators unless granted.
const char* const cRights[] = {
    "Tools\\Grf\\ActiveFile\\EditObjLevels",   "Tools\\Grf\\ActiveFile\\EditObjFileAccess",
    "Tools\\Grf\\ActiveFile\\EditObjPalette",  "Tools\\Grf\\ActiveFile\\EditObjLinkTable",
    "Tools\\Grf\\ActiveFile\\EditObjLinkDbTable", "Tools\\Grf\\ActiveFile\\EditDefs",
    "Tools\\Grf\\Styles\\EditStyleDefs",       "Tools\\Dig\\Palette",
};

// One editor opened by one command.
struct TEditorCase
{
    const char* Name;
    const char* Class;
    const char* Right;
    const char* Refusal; // the command's warning without its right
    // Whatever else the command passes besides the file and the right.
    const char* Key = nullptr;
    const char* Value = nullptr;
    int LayerType = -1;
};

void PrintTo(const TEditorCase& C, std::ostream* Os) { *Os << C.Name; }

const TEditorCase Editors[] = {
    {"Levels", "TObjLevelsDlg", "Tools\\Grf\\ActiveFile\\EditObjLevels",
     "Nemáte oprávnění k editaci vrstev aplikačního souboru"},
    {"FileAccess", "TObjFileAccessDlg", "Tools\\Grf\\ActiveFile\\EditObjFileAccess",
     "Nemáte oprávnění k editaci přístupu k aplikačnímu souboru"},
    {"Palette", "TfrmObjPalette", "Tools\\Grf\\ActiveFile\\EditObjPalette",
     "Nemáte oprávnění k editaci palety aplikačního souboru", nullptr, nullptr, int(ltGrf)},
    {"DefinitionFiles", "TfrmObjLinkTable", "Tools\\Grf\\ActiveFile\\EditObjLinkTable",
     "Nemáte oprávnění k editaci tabulky připojených souborů aplikačního souboru", "LinkType", "linDef"},
    {"ExternalDatabases", "TfrmObjLinkTable", "Tools\\Grf\\ActiveFile\\EditObjLinkDbTable",
     "Nemáte oprávnění k editaci tabulky externích databází aplikačního souboru", "LinkType", "linDb"},
    {"Definitions", "TDefsDlg", "Tools\\Grf\\ActiveFile\\EditDefs",
     "Nemáte oprávnění k editaci definic aplikačního souboru"},
};

class GuardedEditorsWorld : public karbo::test::UsersStore
{
protected:
    void SetUp() override
    {
        UsersStore::SetUp();
        if (HasFatalFailure())
            return;
        RegisterDefinitionClasses();
        const auto base = Sys->RightsMgr()->OnRegister;
        Sys->RightsMgr()->OnRegister = [base](IRightsReg& Reg) {
            base(Reg);
            for (const char* right : cRights) {
                const QString name = QString::fromLatin1(right);
                Reg.RegisterRight(name, name, sgAdministrators);
            }
        };
        Sys->RightsMgr()->DoRegisterRights();
        TUserRec pepa;
        pepa.Common.UserID = PepaId;
        pepa.Common.LoginName = QStringLiteral("PEPA");
        pepa.Common.Name.Last = u("Novák");
        ASSERT_TRUE(Sys->UsersFile()->RecordWrite(pepa));
        GrfDb = Clients[0].Asc->GetDbProxy(ltGrf);
        ASSERT_FALSE(GrfDb.isEmpty());
        TIdaError error;
        const IGrfFilePtr file = TGrfFile::Open(GrfDb, cFile, QString(), true, error);
        ASSERT_TRUE(file) << IdaErrorToStr(error).toStdString();
        auto levels = NewMapObject<TObjLevels>();
        levels->SetLayerType(ltGrf);
        levels->AddLevel(1, u("Silnice"));
        ASSERT_TRUE(file->ObjectInsert(levels, true));
        TObjLevelsDlg::Register();
        RegisterObjFileAccessDlg();
        RegisterObjPaletteDlg();
        TfrmObjLinkTable::Register();
        TDefsDlg::Register();
        TAplikRes::ExecDialog = [this](QDialog& Dialog) {
            Opened << QString::fromLatin1(Dialog.metaObject()->className());
            return int(QDialog::Rejected);
        };
    }
    void TearDown() override
    {
        for (const char* name : {"TObjLevelsDlg", "TObjFileAccessDlg", "TfrmObjPalette", "TfrmObjLinkTable",
                                 "TDefsDlg", "TDefImportDlg"})
            RegisterClassCreator(u(name), nullptr);
        UsersStore::TearDown();
    }

    // PEPA logged in on a client of his own, his stored set holding the
    // rights given, and the program's registry asking his rights.
    void LogInPepa(std::initializer_list<const char*> Granted)
    {
        auto set = TRightsObject::Create();
        set->SetID(PepaId);
        set->SetKind(rkUser);
        for (const char* right : Granted)
            set->Add(QString::fromLatin1(right), true);
        ASSERT_TRUE(Sys->RightsMgr()->ObjectWrite(set));
        Pepa = SecondClient(PepaId, QStringLiteral("PEPA"), u(cPepaPassword));
        ASSERT_TRUE(Pepa);
        Map->SetSysAdmin(Pepa);
    }

    // The file's parameters, the command's right and what else it passes.
    QVariantMap Params(const TEditorCase& C, const char* Right) const
    {
        QVariantMap params{{u("DatabaseName"), GrfDb},
                           {u("TableName"), cFile},
                           {u("Password"), QString()},
                           {u("Right"), QString::fromLatin1(Right)}};
        if (C.Key)
            params.insert(u(C.Key), u(C.Value));
        if (C.LayerType >= 0)
            params.insert(u("LayerType"), C.LayerType);
        return params;
    }
    bool Run(const TEditorCase& C, QVariantMap Params)
    {
        Shown.clear();
        Opened.clear();
        return RunClassCreator(u(C.Class), Params, u("test"));
    }

    QString GrfDb;
    std::shared_ptr<TSysAdminMgr> Pepa;
    QStringList Opened;
    QStringList Shown;
    TMessagePresenterScope Presenter{
        [this](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
            Shown << Msg;
            return true;
        }};
};

class GuardedEditors : public GuardedEditorsWorld, public testing::WithParamInterface<TEditorCase>
{
};

TEST_P(GuardedEditors, WithoutTheCommandsRightTheEditorSaysSoAndDoesNotOpen)
{
    const TEditorCase& c = GetParam();
    LogInPepa({});
    ASSERT_FALSE(Pepa->RightsMgr()->HasRight(u(c.Right)));
    EXPECT_FALSE(Run(c, Params(c, c.Right)));
    EXPECT_EQ(Shown, QStringList{u(c.Refusal)});
    EXPECT_TRUE(Opened.isEmpty()) << Opened.join(u(", ")).toStdString();
}

TEST_P(GuardedEditors, WithTheCommandsRightTheEditorOpens)
{
    const TEditorCase& c = GetParam();
    LogInPepa({c.Right});
    ASSERT_TRUE(Pepa->RightsMgr()->HasRight(u(c.Right)));
    Run(c, Params(c, c.Right));
    EXPECT_FALSE(Shown.contains(u(c.Refusal)));
    EXPECT_EQ(Opened, QStringList{u(c.Class)}) << Shown.join(u(" | ")).toStdString();
}

TEST_P(GuardedEditors, ARightOfAnotherCommandOrNoneOpensNothing)
{
    const TEditorCase& c = GetParam();
    // He holds every right there is, but the entry is named none it serves.
    LogInPepa({cRights[0], cRights[1], cRights[2], cRights[3], cRights[4], cRights[5], cRights[6], cRights[7],
               "Mapa\\Tisk"});
    for (const char* right : {"Mapa\\Tisk", "", "Tools\\Grf\\Files\\New"}) {
        EXPECT_FALSE(Run(c, Params(c, right))) << right;
        EXPECT_EQ(Shown, QStringList{Format(MsgClassEntryUnknownRight, {u(c.Class), QString::fromLatin1(right)})});
        EXPECT_TRUE(Opened.isEmpty()) << right;
    }
    QVariantMap none = Params(c, "");
    none.remove(u("Right"));
    EXPECT_FALSE(Run(c, none));
    EXPECT_TRUE(Opened.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Table, GuardedEditors, testing::ValuesIn(Editors),
                         [](const testing::TestParamInfo<TEditorCase>& I) { return std::string(I.param.Name); });

// A command's right opens only what that command opens: the styles table's
// definitions, the map base's palette, the link table of its own kind.
struct TOtherObjectCase
{
    const char* Name;
    TEditorCase Editor; // the right named and what else is passed
};

void PrintTo(const TOtherObjectCase& C, std::ostream* Os) { *Os << C.Name; }

class OtherObjects : public GuardedEditorsWorld, public testing::WithParamInterface<TOtherObjectCase>
{
};

TEST_P(OtherObjects, AreRefusedWhateverTheUserHolds)
{
    const TEditorCase& c = GetParam().Editor;
    LogInPepa({cRights[0], cRights[1], cRights[2], cRights[3], cRights[4], cRights[5], cRights[6], cRights[7]});
    EXPECT_FALSE(Run(c, Params(c, c.Right)));
    EXPECT_EQ(Shown, QStringList{Format(MsgClassEntryOtherObject, {u(c.Class), u(c.Right)})});
    EXPECT_TRUE(Opened.isEmpty()) << Opened.join(u(", ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Table, OtherObjects,
    testing::Values(
        TOtherObjectCase{"StylesRightOnAGraphicFile",
                         {"", "TDefsDlg", "Tools\\Grf\\Styles\\EditStyleDefs", ""}},
        TOtherObjectCase{"MapBaseRightOnAGraphicFile",
                         {"", "TfrmObjPalette", "Tools\\Dig\\Palette", "", nullptr, nullptr, int(ltDig)}},
        TOtherObjectCase{"GraphicFileRightOnTheMapBaseKind",
                         {"", "TfrmObjPalette", "Tools\\Grf\\ActiveFile\\EditObjPalette", "", nullptr, nullptr,
                          int(ltDig)}},
        TOtherObjectCase{"DefinitionFilesRightOnExternalDatabases",
                         {"", "TfrmObjLinkTable", "Tools\\Grf\\ActiveFile\\EditObjLinkTable", "", "LinkType",
                          "linDb"}}),
    [](const testing::TestParamInfo<TOtherObjectCase>& I) { return std::string(I.param.Name); });

} // namespace

} // namespace guardededitorstest
