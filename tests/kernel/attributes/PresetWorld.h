#pragma once
// The world of the preset creation tool bar, its editor and the active
// kind and theme bars: the levels world (the real GUI registry and main
// menu over the graphic-file layer and its active file ROADS of a real
// store, the application's levels) with a dispatcher that writes down what
// the bars ask of it, the layer's two creations written down instead of
// run, the user's configuration in memory, the settings templates in
// memory and the style and label themes in the styles file of the store.
#include "LevelsWorld.h"

#include "kernel/attributes/PresetItems.h"
#include "kernel/base/TemplateIntf.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/definitions/ObjThemes.h"
#include "kernel/display/MapOperatingMode.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjectFactory.h"

#include <QMap>

namespace presetworld {

using namespace levelsworld;

// A dispatcher whose running and active modes a test sets; it writes down
// what it is asked to end and may refuse.
class TPresetModes : public IMapOMD
{
public:
    TOperatingModeTypes Running;
    TOperatingModeType Active = omNone;
    bool RefuseViews = false;
    bool KeepActive = false;
    QStringList Log;

    void RefreshCfg() override {}
    TOperatingModeType ActiveMode() override { return Active; }
    TOperatingModeTypes RunningModes() override { return Running; }
    std::shared_ptr<IOperatingMode> GetRunningMode(TOperatingModeType ModeType) override
    {
        return Running.Contains(ModeType) ? TOperatingMode::Create<TOperatingMode>(ModeType, dbaNone) : nullptr;
    }
    QString RunningModesStr() override { return Running.IsEmpty() ? QString() : u("Editace linie"); }
    bool ModesDeactivate(const TOperatingModeTypes& Modes) override
    {
        Log << u("ModesDeactivate");
        if (RefuseViews)
            return false;
        for (unsigned m = 0; m < OperatingModeTypeCount; ++m)
            if (Modes.Contains(TOperatingModeType(m)))
                Running.Exclude(TOperatingModeType(m));
        if (Modes.Contains(Active))
            Active = omNone;
        return true;
    }
    bool ModeDeactivate(TOperatingModeType Mode) override
    {
        Log << u("ModeDeactivate ") + QString::number(int(Mode));
        if (KeepActive)
            return false;
        Running.Exclude(Mode);
        if (Active == Mode)
            Active = omNone;
        return true;
    }
};

// The settings templates kept in memory, by mode, access and name.
class TMemoryTemplates : public ITemplateMgr
{
public:
    QMap<QString, QString> Data;
    QString DefaultCommon;
    int Reads = 0;
    static QString Key(TTemplateMode Mode, TTemplateAccess Access, const QString& Name)
    {
        return QString::number(int(Mode)) + u'/' + QString::number(int(Access)) + u'/' + Name;
    }
    void Activate() override {}
    void Deactivate() override {}
    void RegisterRights(const std::shared_ptr<IRightsReg>&) override {}
    bool HasRight(TTemplateMode, TTemplateAccess) override { return true; }
    bool HasRight(TTemplateMode) override { return true; }
    bool Exists(TTemplateMode Mode, const QString&, TTemplateAccess Access, const QString& Name) override
    {
        return Data.contains(Key(Mode, Access, Name));
    }
    bool Read(TTemplateMode Mode, const QString&, TTemplateAccess Access, const QString& Name,
              QString& TemplateData) override
    {
        ++Reads;
        if (!Data.contains(Key(Mode, Access, Name)))
            return false;
        TemplateData = Data.value(Key(Mode, Access, Name));
        return true;
    }
    bool Read(TTemplateMode Mode, const QString& Group, TTemplateCfg& Template) override
    {
        Template.Data.clear();
        return Read(Mode, Group, Template.Access, Template.Name, Template.Data);
    }
    bool Write(TTemplateMode Mode, const QString&, TTemplateAccess Access, const QString& Name,
               const QString& TemplateData, bool) override
    {
        Data.insert(Key(Mode, Access, Name), TemplateData);
        return true;
    }
    bool Delete(TTemplateMode Mode, const QString&, TTemplateAccess Access, const QString& Name) override
    {
        return Data.remove(Key(Mode, Access, Name)) > 0;
    }
    void ListNames(TTemplateMode Mode, const QString&, TTemplateAccess Access, QStringList& Names) override
    {
        Names.clear();
        const QString prefix = Key(Mode, Access, QString());
        for (auto it = Data.cbegin(); it != Data.cend(); ++it)
            if (it.key().startsWith(prefix))
                Names << it.key().mid(prefix.size());
    }
    int Count(TTemplateMode Mode, const QString& Group, TTemplateAccess Access) override
    {
        QStringList names;
        ListNames(Mode, Group, Access, names);
        return int(names.size());
    }
    QString Default(TTemplateMode, const QString&) override { return DefaultCommon; }
    QString DefaultFactory(TTemplateMode, const QString&) override { return QString(); }
    void RegisterTemplate(TTemplateMode, const QString&, const QString&, const QString&, bool) override {}
};

class TPresetTools : public TLockingTools
{
public:
    std::shared_ptr<TMemoryTemplates> Templates = std::make_shared<TMemoryTemplates>();
    std::shared_ptr<ITemplateMgr> GetTemplate() override { return Templates; }
};

// The user's configuration in memory.
class TPresetUserCfg : public ICfgMgr
{
public:
    IMapCfgStoragePtr Dyn = TMapCfgStorage::Create();
    IMapCfgStoragePtr GetDyn() override { return Dyn; }
    TJpegQuality GetJpegQuality() override { return 90; }
};

// A graphic object of the layer's type, of that kind and level.
inline IGrfObjectPtr Object(uint8_t Kind, uint16_t Level)
{
    auto obj = std::dynamic_pointer_cast<IGrfObject>(CreateMapObjectByKind(Kind));
    obj->SetLayerType(ltGrf);
    obj->SetLevel(Level);
    return obj;
}

// A mode with an object of Kind (none for kind 0).
inline TPresetItemPtr Mode(const char* Caption, uint8_t Kind, uint16_t Level, TPresetCreateType Type = pctGraphic)
{
    TPresetItemPtr m = TPresetItem::NewMode();
    m->Caption = u(Caption);
    m->CreateType = Type;
    if (Kind)
        m->GrfObject = Object(Kind, Level);
    return m;
}

// The template data of the items.
inline QString Data(const TPresetItems& Items)
{
    const IXmlDocumentPtr doc = NewPresetDocument();
    WritePresetItems(doc->DocumentElement(), Items);
    return doc->Text();
}

class PresetWorld : public LevelsWorld
{
public:
    void SetUp() override
    {
        LevelsWorld::SetUp();
        if (HasFatalFailure())
            return;
        RegisterGrfObjectClasses();
        Omd = std::make_shared<TPresetModes>();
        Map->SetOMD(Omd);
        Grf->RecordCreation = true;
        PresetTools = std::make_shared<TPresetTools>();
        PresetTools->CodeBook = LockTools->CodeBook;
        PresetTools->Companies = LockTools->Companies;
        PresetTools->Lock = LockTools->Lock;
        Map->SetDbTools(PresetTools);
        UserCfg = std::make_shared<TPresetUserCfg>();
        Map->SetCfg(UserCfg);
    }
    void TearDown() override
    {
        Map->SetCfg(nullptr);
        Map->SetOMD(nullptr);
        LevelsWorld::TearDown();
    }
    // The application's record of a level: its kinds and actions.
    static TGrfAppLevelRec AppLevel(uint16_t Number, std::initializer_list<uint8_t> Kinds,
                                    std::initializer_list<TDBAction> Actions)
    {
        TGrfAppLevelRec r = grfactions_world::LevelRec(Number, QString::number(Number));
        for (uint8_t k : Kinds)
            r.Kinds.Include(k);
        for (TDBAction a : Actions)
            r.PermitActions.Include(a);
        return r;
    }
    // The style (Kind 140) or label (141) themes of the styles file.
    void PutThemes(uint8_t Kind, const QList<TGrfThemeRec>& List)
    {
        auto themes = std::dynamic_pointer_cast<IObjStyleThemes>(CreateMapObjectByKind(Kind));
        ASSERT_TRUE(themes);
        for (const TGrfThemeRec& r : List)
            ASSERT_TRUE(themes->AddTheme(r.Number, r.Name));
        IGrfFilePtr f = OpenFile(u("Styles"));
        ASSERT_TRUE(f);
        ASSERT_TRUE(f->ObjectWrite(std::dynamic_pointer_cast<IMapObject>(themes), false));
        f->Close();
        Cache->EmptyCache();
    }
    IMapCfgStoragePtr Storage() const { return UserCfg->Dyn; }

    std::shared_ptr<TPresetModes> Omd;
    std::shared_ptr<TPresetTools> PresetTools;
    std::shared_ptr<TPresetUserCfg> UserCfg;
};

} // namespace presetworld
