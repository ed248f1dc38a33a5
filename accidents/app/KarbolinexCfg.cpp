// The accident application's settings: their keys in the application's
// section, the settings page, the copy of the RZV settings to the other
// users and the draw filter of the active accident's sketch.
#include "accidents/app/KarbolinexGrfAppInterface.h"
#include "accidents/app/TbNehodaRzv.h"
#include "accidents/data/AppVariants.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/forms/cfg/CfgStorage.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/forms/cfgdb/MapCfgFile.h"
#include "kernel/users/UsersFile.h"

#include <algorithm>

namespace {

// Reads and writes the application's settings under fixed string keys, so the loader, the saver
// and the settings page must all use the same constants. The page is built in a callback given to
// the configuration registry and addresses its values by those keys. The RZV settings go through
// two free functions, and SetCommonParam reuses the saving one for the configurations of other
// users. The interface loads, saves and shows its RZV part only when AppVariantRzv() holds. The
// same condition guards the filter that narrows sketch drawing to the toolbar's active accident.
const QString cUsekLabel = QStringLiteral("UsekLabel");
const QString cUsekLabelSum = QStringLiteral("UsekLabelSum");
const QString cCountDbCon = QStringLiteral("CountDbCon");
const QString cActiveCon = QStringLiteral("ActiveCon");
const QString cTxtOutput = QStringLiteral("TxtOutput");
const QString cTxtFileName = QStringLiteral("TxtFileName");
const QString cDistStn = QStringLiteral("DistStn");
const QString cConPrefix = QStringLiteral("Con_");
const QString cProtPrefix = QStringLiteral("Prot_");
const QString cNameSeparator = QStringLiteral(", ");
constexpr double cDistStnDefault = 8.0;

// The seven fields of a connection, in the order of their keys.
template <class TConn>
auto ConnectionFields(TConn& C)
{
    // The pairs point into C, so the array must not outlive it. A const C gives pointers to const
    // for writing, a plain one lets ReadConnection assign through them. The names become part of
    // the stored keys, so renaming one loses the values saved under the old key.
    return std::array{std::pair{"Name", &C.Name}, std::pair{"ConStr", &C.ConStr}, std::pair{"Db", &C.Db},
                      std::pair{"Table", &C.Table}, std::pair{"Host", &C.Host},   std::pair{"User", &C.User},
                      std::pair{"Pass", &C.Pass}};
}

// Prefix + field name + Suffix: "Con_Name0", "Prot_Name".
void WriteConnection(ICfgStorage& Cfg, const QString& Section, const QString& Prefix, const QString& Suffix,
                     const TConnectionRec& C)
{
    for (const auto& [name, value] : ConnectionFields(C))
        Cfg.WriteString(Section, Prefix + QLatin1String(name) + Suffix, *value);
}

void ReadConnection(const ICfgStorage& Cfg, const QString& Section, const QString& Prefix, const QString& Suffix,
                    TConnectionRec& C)
{
    // A missing key reads as an empty string, so each field is overwritten and nothing of an
    // earlier load stays in C.
    for (const auto& [name, value] : ConnectionFields(C))
        *value = Cfg.ReadString(Section, Prefix + QLatin1String(name) + Suffix, QString());
}

} // namespace

QStringList UsekLabelNames()
{
    // Saving, loading and the settings page all take their names from here. The stored setting is
    // a text of these names, so a renamed entry no longer matches what users have saved.
    return QStringList(IntenzitaShortNames.begin(), IntenzitaShortNames.end());
}

void SaveRzvParams(const IMapCfgStoragePtr& Cfg, const QString& Section, const tRzvParam& Params)
{
    if (!Cfg)
        return;
    // The count decides how many entries LoadRzvParams reads. With 2 it reads Con_Name0 and
    // Con_Name1, and a Con_Name2 left in the section is ignored.
    Cfg->WriteInteger(Section, cCountDbCon, int32_t(Params.DbConnects.size()));
    for (qsizetype i = 0; i < Params.DbConnects.size(); ++i)
        WriteConnection(*Cfg, Section, cConPrefix, QString::number(i), Params.DbConnects[i]);
    Cfg->WriteString(Section, cActiveCon, Params.ActiveCon);
    // The empty suffix gives keys such as Prot_Host, which cannot clash with the numbered Con_
    // keys in the same section.
    WriteConnection(*Cfg, Section, cProtPrefix, QString(), Params.ProtocolCon);
    Cfg->WriteBoolean(Section, cTxtOutput, Params.TxtOutput);
    Cfg->WriteString(Section, cTxtFileName, Params.TxtFileName);
}

void LoadRzvParams(const IMapCfgStoragePtr& Cfg, const QString& Section, tRzvParam& Params)
{
    if (!Cfg)
        return;
    // A damaged count makes no entries rather than a huge list.
    const int count = std::max(0, Cfg->ReadInteger(Section, cCountDbCon, 0));
    // A new list replaces the old one, so entries of an earlier load do not survive when the
    // stored count is smaller.
    Params.DbConnects = TConnectionRecs(count);
    for (int i = 0; i < count; ++i)
        ReadConnection(*Cfg, Section, cConPrefix, QString::number(i), Params.DbConnects[i]);
    Params.ActiveCon = Cfg->ReadString(Section, cActiveCon, QString());
    ReadConnection(*Cfg, Section, cProtPrefix, QString(), Params.ProtocolCon);
    Params.TxtOutput = Cfg->ReadBoolean(Section, cTxtOutput, false);
    Params.TxtFileName = Cfg->ReadString(Section, cTxtFileName, QString());
}

void TKarbolinexGrfAppInterface::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TGrfAppInterface::LoadConfiguration(Cfg, Section);
    if (!Cfg)
        return;
    // The separator must be the one SaveConfiguration joins the names with, or the stored text
    // does not split back into the same names.
    NamesToSet(Cfg->ReadString(Section, cUsekLabel, QString()), FCfg.UsekLabel, UsekLabelNames(), cNameSeparator);
    FCfg.UsekLabelSum = Cfg->ReadBoolean(Section, cUsekLabelSum, false);
    if (!AppVariantRzv())
        return;
    LoadRzvParams(Cfg, Section, FCfg.RZVParam);
    // The search distance is handled here and not in LoadRzvParams, and likewise on saving.
    // SetCommonParam therefore leaves each user's own distance alone. Without a stored value it is
    // 8.0.
    FCfg.RZVParam.DistStn = Cfg->ReadFloat(Section, cDistStn, cDistStnDefault);
}

void TKarbolinexGrfAppInterface::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TGrfAppInterface::SaveConfiguration(Cfg, Section);
    if (!Cfg)
        return;
    Cfg->WriteString(Section, cUsekLabel, SetToNames(FCfg.UsekLabel, UsekLabelNames(), cNameSeparator));
    Cfg->WriteBoolean(Section, cUsekLabelSum, FCfg.UsekLabelSum);
    if (!AppVariantRzv())
        return;
    SaveRzvParams(Cfg, Section, FCfg.RZVParam);
    Cfg->WriteFloat(Section, cDistStn, FCfg.RZVParam.DistStn);
}

void TKarbolinexGrfAppInterface::RegisterConfiguration(const std::shared_ptr<ICfgReg>& Reg, const QString& Section,
                                                       const QString& Description)
{
    TGrfAppInterface::RegisterConfiguration(Reg, Section, Description);
    if (!Reg)
        return;
    // The registry keeps the callback, so it holds only a weak reference: a shared one would keep
    // the application alive through its own registration. When the object is gone, lock() gives
    // null, the cast gives null and the callback does nothing.
    const std::weak_ptr<TGrfAppInterface> self = weak_from_this();
    Reg->RegisterFrame(
        Section, Description,
        TOnActivateCfgUniFrame([self](ICfgUniFrame& UniFrame) {
            if (const auto app = std::dynamic_pointer_cast<TKarbolinexGrfAppInterface>(self.lock()))
                app->ConfigurationActivated(UniFrame);
        }),
        QStringLiteral("Nastavení karbolinexi"));
}

void TKarbolinexGrfAppInterface::ConfigurationActivated(ICfgUniFrame& UniFrame)
{
    const QStringList names = UsekLabelNames();
    // The key is the one LoadConfiguration reads. The short names are passed twice, while the
    // readable text beside them lists the same choices for the user, so both lists must keep the
    // same order.
    UniFrame.CheckGroup(0, 0, cUsekLabel, QStringLiteral("Popiska úseku red. sítě"),
                        QStringLiteral("OA, Pom, LN, TN, Bus, Tram, BusMHD, Celkem"), names, names, QString());
    UniFrame.Check(1, 0, cUsekLabelSum, QStringLiteral("Sečíst oba směry"), QString(), false);
    if (AppVariantRzv())
        UniFrame.Float(3, 0, cDistStn, QStringLiteral("Vzdálenost hledání uliční sítě"),
                       QStringLiteral("Vzdálenost pro hledání nejbližší křižovatky a úseku"), 1.0, 50.0, 0.2, 1, 65,
                       QStringLiteral("[ m ]"), FCfg.RZVParam.DistStn);
}

void TKarbolinexGrfAppInterface::SetCommonParam(const QString& Section)
{
    const IUsersFilePtr users = TUsersFile::Open(false);
    TUserRecArray recs;
    const bool read = users && users->RecordsRead(recs);
    // The file is closed whether or not the records could be read. The loop below works on the
    // list in memory and no longer needs it.
    if (users)
        users->Close();
    if (!read)
        return;
    const IMapCfgStoragePtr storage = TMapCfgStorage::Create();
    IMapCfgFilePtr file;
    TMapCfgFile::Open(true, file);
    if (!file)
        return;
    const ISysAdminMgrPtr sysAdmin = Map ? Map->GetSysAdmin() : nullptr;
    // Without a system administrator service the active user counts as 0, and then only a record
    // with the ID 0 would be passed over.
    const uint32_t active = sysAdmin ? sysAdmin->ActiveUser() : 0;
    ProgressInit(pmProgress, int(recs.size()), QStringLiteral("Nastavení volby uživatelům"),
                 QStringLiteral("Chcete skutečně přerušit průběh?"));
    for (const TUserRec& user : recs) {
        if (user.Common.UserID != active) {
            // Each user's configuration on its own: nothing of the user
            // before may reach the next one.
            storage->Clear();
            // The RZV keys are laid over the configuration just read, and only then is it written
            // back. After a failed read the storage must not be written, as it would hold little
            // more than the RZV keys.
            if (file->Read(user.Common.UserID, storage, nullptr)) {
                SaveRzvParams(storage, Section, FCfg.RZVParam);
                if (!file->Write(user.Common.UserID, storage, nullptr))
                    ProgressError(QStringLiteral("Chyba uložení konfigurace uživatele: ") + user.Common.LoginName);
            }
        }
        // The active user is counted too, so the steps add up to recs.size(). The interruption is
        // checked only between users: a configuration is never left half done, but those already
        // written keep the new settings.
        ProgressIncrement();
        if (ProgressInterrupted())
            break;
    }
    ProgressDone();
    file->Close();
}

QString TKarbolinexGrfAppInterface::GetDrawIdentFilter(const QString& aGrfTableName, TWinID aWinID,
                                                       int aGrfSequenceType)
{
    QString filter = TGrfAppInterface::GetDrawIdentFilter(aGrfTableName, aWinID, aGrfSequenceType);
    if (!AppVariantRzv())
        return filter;
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    const auto* bar = gui ? qobject_cast<TTbNehodaRzv*>(gui->FindToolBar(TTbNehodaRzv::staticMetaObject)) : nullptr;
    // While the toolbar's filter is on, this text takes the place of the inherited one. With
    // accident 5 active, an object of level 22 and Specif 7 fails all three conditions and is left
    // out, one with Specif 5 passes, and a level 11 object passes whatever its Specif.
    if (bar && bar->GetFilter())
        filter = QStringLiteral("(Level<20)or(Level>29)or(Specif=") + QString::number(bar->Active()) +
                 QStringLiteral(")");
    return filter;
}
