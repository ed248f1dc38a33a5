/*
 * Edits graphic attributes through a shared frame, either on objects of one definition in memory
 * or on all objects of several stored definitions. FOneDefinition selects the mode, and with it
 * the meaning of FSelectedObjs: object indices in the first case, definition numbers in the
 * second. Execute fills the fields, the first show event loads the frame through FormShow, and the
 * confirming button writes the frame back through sbtPerformClick. The first mode changes the
 * caller's objects directly and writes no table; the second writes to the table and then tells the
 * cache.
 */
#include "kernel/attributes/GrfAttrDefDlg.h"

#include "kernel/attributes/frame/GrfAttributesFrame.h"
#include "kernel/base/Format.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/GRFCache.h"
#include "kernel/controls/Resources.h"
#include "kernel/controls/StatusBar.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/GrfRoutines.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

IGRFCachePtr Cache() { return Map ? Map->GetGRFCache() : nullptr; }

// Null without a map or its configuration; the frame's settings are then neither loaded nor saved.
IMapCfgStoragePtr UserCfg()
{
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    return cfg ? cfg->GetDyn() : nullptr;
}

// Adds the kinds of a definition's bit mask.
void AddKinds(TDroKinds& Kinds, uint32_t Bits)
{
    // Bit k stands for kind k, so a mask of 5 (bits 0 and 2) adds kinds 0 and 2. Bits from 16 up
    // are ignored.
    for (int k = 0; k < 16; ++k)
        if (Bits & (1u << k))
            Kinds.Include(uint8_t(k));
}

} // namespace

TfrmGrfAttrDef::TfrmGrfAttrDef(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("frmGrfAttrDef"));
    setWindowTitle(QStringLiteral("Nastavení grafických atributů"));
    // Taken from the object name, so it has to follow setObjectName.
    FormStorage.Section = objectName();
    GrfAttributesFrame = TxFrame::Create<TGrfAttributesFrame>(this);
    GrfAttributesFrame->setObjectName(QStringLiteral("GrfAttributesFrame"));
    sbtPerform = new QPushButton(QStringLiteral("Provést"), this);
    sbtPerform->setObjectName(QStringLiteral("sbtPerform"));
    sbtPerform->setDefault(true);
    connect(sbtPerform, &QPushButton::clicked, this, [this] {
        // The writing comes before accept, while the form and its frame are still open.
        sbtPerformClick();
        accept();
    });
    sbtCancel = new QPushButton(QStringLiteral("Návrat"), this);
    sbtCancel->setObjectName(QStringLiteral("sbtCancel"));
    connect(sbtCancel, &QPushButton::clicked, this, &QDialog::reject);
    stbGrfAttrDef = new TcrStatusBar(this);
    stbGrfAttrDef->setObjectName(QStringLiteral("stbGrfAttrDef"));
    stbGrfAttrDef->Panels().Add()->SetAutoWidth(true);
    // The frame keeps its own settings beside the placement.
    FormStorage.OnRestorePlacement = [this](TCustomIniFile&, const QString& Sec) {
        if (const IMapCfgStoragePtr cfg = UserCfg())
            GrfAttributesFrame->LoadConfiguration(cfg, Sec);
    };
    FormStorage.OnSavePlacement = [this](TCustomIniFile&, const QString& Sec) {
        if (const IMapCfgStoragePtr cfg = UserCfg())
            GrfAttributesFrame->SaveConfiguration(cfg, Sec);
    };
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(sbtPerform);
    buttons->addWidget(sbtCancel);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);
    main->addWidget(GrfAttributesFrame, 1);
    main->addLayout(buttons);
    main->addWidget(stbGrfAttrDef);
    resize(520, 560);
}

TfrmGrfAttrDef::~TfrmGrfAttrDef() = default;

// The two overloads take the same list type and differ in the fourth parameter: a definition here,
// a kind number in the other. FSelectedObjs receives indices into ObjDef, and an empty list stands
// for all its objects.
bool TfrmGrfAttrDef::Execute(const QString& DatabaseName, const QString& TableName, const QList<int>& SelectedObjs,
                             const IObjDefPtr& ObjDef, const QString& Password)
{
    return ExecuteWith<TfrmGrfAttrDef>(
        [&](TfrmGrfAttrDef& D) {
            D.FOneDefinition = true;
            D.FDatabaseName = DatabaseName;
            D.FTableName = TableName;
            D.FPassword = Password;
            D.FObjDef = ObjDef;
            D.FSelectedObjs = SelectedObjs;
        },
        [](TfrmGrfAttrDef&) {});
}

// FSelectedObjs receives definition numbers here, and an empty list means that there is nothing to
// edit.
bool TfrmGrfAttrDef::Execute(const QString& DatabaseName, const QString& TableName, const QList<int32_t>& Numbers,
                             uint8_t Kind, const QString& Password)
{
    return ExecuteWith<TfrmGrfAttrDef>(
        [&](TfrmGrfAttrDef& D) {
            D.FOneDefinition = false;
            D.FDatabaseName = DatabaseName;
            D.FTableName = TableName;
            D.FPassword = Password;
            D.FDefKind = Kind;
            D.FSelectedObjs = Numbers;
        },
        [](TfrmGrfAttrDef&) {});
}

void TfrmGrfAttrDef::Register()
{
    RegisterClassCreator(QStringLiteral("TfrmGrfAttrDef"), [](QVariantMap& Params) {
        // The definition editor hands its own definition and the indices of
        // the objects chosen in it.
        if (Params.contains(QStringLiteral("ObjDef"))) {
            // The presence of the key decides the mode. A null definition under it returns false
            // rather than falling through to the mode with numbers.
            const IObjDefPtr def = Params.value(QStringLiteral("ObjDef")).value<IObjDefPtr>();
            if (!def)
                return false;
            QList<int> chosen;
            for (const QVariant& v : Params.value(QStringLiteral("SelectedObjs")).toList())
                chosen << v.toInt();
            return Execute(Params.value(QStringLiteral("DatabaseName")).toString(),
                           Params.value(QStringLiteral("TableName")).toString(), chosen, def,
                           Params.value(QStringLiteral("Password")).toString());
        }
        QList<int32_t> numbers;
        for (const QVariant& v : Params.value(QStringLiteral("DefNumbers")).toList())
            numbers << v.toInt();
        return Execute(Params.value(QStringLiteral("DatabaseName")).toString(),
                       Params.value(QStringLiteral("TableName")).toString(), numbers,
                       uint8_t(Params.value(QStringLiteral("DefKind")).toInt()),
                       Params.value(QStringLiteral("Password")).toString());
    });
}

bool TfrmGrfAttrDef::DoExecute()
{
    BeforeExecute();
    return ExecuteResult(TAplikRes::ExecDialog(*this));
}

void TfrmGrfAttrDef::showEvent(QShowEvent* e)
{
    TxForm::showEvent(e);
    // Qt sends a show event each time the form is shown again. Loading the frame a second time
    // would overwrite what the user has set in it.
    if (FShownOnce)
        return;
    FShownOnce = true;
    FormShow();
}

// Looks the number up in the form's table under FDefKind. The result is also null without a cache
// or when what it returns is not an object definition, so callers have to test it.
IObjDefPtr TfrmGrfAttrDef::CachedDef(int32_t Number) const
{
    const IGRFCachePtr cache = Cache();
    return cache ? std::dynamic_pointer_cast<IObjDef>(cache->CreateDefinition(ltGrf, FDatabaseName, FTableName,
                                                                              FPassword, FDefKind, 0, Number, false))
                 : nullptr;
}

// Returns the definition's own objects, not copies, so a change made through them is a change of
// FObjDef. Entries may be null, which is why the callers test each one.
QList<IGrfObjectPtr> TfrmGrfAttrDef::ChosenObjects() const
{
    QList<IGrfObjectPtr> out;
    if (!FObjDef)
        return out;
    if (FSelectedObjs.isEmpty()) {
        for (int i = 0; i < FObjDef->GetObjectCount(); ++i)
            out << FObjDef->GetObjects(i);
    } else {
        // Indices outside the definition are dropped: with three objects, a choice of 0 and 5
        // gives only the first object.
        for (int i : FSelectedObjs)
            if (i >= 0 && i < FObjDef->GetObjectCount())
                out << FObjDef->GetObjects(i);
    }
    return out;
}

void TfrmGrfAttrDef::FormShow()
{
    TGrfAttributesFrame& f = *GrfAttributesFrame;
    f.SetDatabaseName(FDatabaseName);
    f.SetTableName(FTableName);
    f.SetPassword(FPassword);
    f.BeginUpdate();
    // The guard ends the update on the early return of the first mode as well, and also when
    // loading throws.
    const auto end = qScopeGuard([&f] { f.EndUpdate(); });
    if (FOneDefinition) {
        const QList<IGrfObjectPtr> objects = ChosenObjects();
        TDroKinds kinds;
        // With no objects chosen the kinds come from the definition's own mask. With a choice they
        // come from the chosen objects, so the frame offers what applies to them.
        if (FSelectedObjs.isEmpty() && FObjDef)
            AddKinds(kinds, FObjDef->GetIncludedKinds());
        else
            for (const IGrfObjectPtr& o : objects)
                if (o)
                    kinds.Include(o->GetIdt().Kind);
        f.SetEditKinds(kinds);
        // Only a single chosen index counts as single editing. An empty choice means all objects
        // and therefore also turns multi-editing on, since 0 differs from 1.
        f.SetMultiEditing(FSelectedObjs.size() != 1);
        for (const IGrfObjectPtr& o : objects)
            if (o)
                f.LoadAttrFromObject(o);
        return;
    }
    // The definitions are collected first, because the frame has to know the kinds of all of them
    // before the first object is loaded. Numbers without a definition are left out here and
    // reported when writing.
    TDroKinds kinds;
    QList<IObjDefPtr> defs;
    for (int32_t n : FSelectedObjs)
        if (const IObjDefPtr d = CachedDef(n)) {
            AddKinds(kinds, d->GetIncludedKinds());
            defs << d;
        }
    f.SetEditKinds(kinds);
    f.SetMultiEditing(true);
    for (const IObjDefPtr& d : defs)
        for (int i = 0; i < d->GetObjectCount(); ++i)
            if (const IGrfObjectPtr o = d->GetObjects(i))
                f.LoadAttrFromObject(o);
}

void TfrmGrfAttrDef::sbtPerformClick()
{
    TGrfAttributesFrame& f = *GrfAttributesFrame;
    f.BeginUpdate();
    const auto end = qScopeGuard([&f] { f.EndUpdate(); });
    if (FOneDefinition) {
        // The objects are changed in place, so the caller sees the new attributes in its
        // definition and decides itself about storing it.
        for (const IGrfObjectPtr& o : ChosenObjects()) {
            bool changed = false;
            if (o)
                f.SaveAttrToObject(o, changed);
        }
        return;
    }
    TIdaError error;
    // Opened once for the whole list. If that fails, the message is shown and no definition is
    // touched.
    const IGrfFilePtr file = TGrfFile::Open(FDatabaseName, FTableName, FPassword, false, error);
    if (!file) {
        MessageOpenError(QStringLiteral("definiční soubor"), FDatabaseName, FTableName, error);
        return;
    }
    ProgressInit(pmProgress, int(FSelectedObjs.size()), QStringLiteral("Ukládání nastavených atributů"),
                 QStringLiteral("Chcete skutečně přerušit průběh?"));
    TProgressDoneGuard done;
    for (int32_t n : FSelectedObjs) {
        // Fetched anew for each number rather than kept from FormShow, so the copy starts from
        // what the cache holds at the time of writing.
        const IObjDefPtr cached = CachedDef(n);
        if (!cached) {
            ProgressWarning(GrfIdtToStr(TGrfIdt::Make(FDefKind, 0, 0, n)) +
                            QStringLiteral(" v souboru není, přeskočeno"));
        } else {
            // A copy is changed and written, so that the cache keeps what
            // the table holds until the write succeeded.
            const auto copy = std::dynamic_pointer_cast<IObjDef>(cached->Duplicate());
            // When the duplicate is null the loop is skipped, and the write below then counts as
            // failed.
            for (int i = 0; copy && i < copy->GetObjectCount(); ++i) {
                bool changed = false;
                if (const IGrfObjectPtr o = copy->GetObjects(i))
                    f.SaveAttrToObject(o, changed);
            }
            // A definition already in the file is replaced, otherwise it is inserted; its
            // identifier decides.
            const bool written =
                copy && (file->ObjectExists(copy->GetIdt()) ? file->ObjectReplace(copy, true) : file->ObjectInsert(copy, true));
            // A failed write is reported and the loop goes on with the next number. The cache is
            // told just in the other branch, so it is not asked to refresh a definition whose
            // write failed.
            if (!written)
                ProgressError(Format(QStringLiteral("<B>Objekt se nepodařilo zapsat!</B><BR>Objekt: <I>%s</I><BR>"
                                                    "Databáze: <I>%s</I><BR>Soubor: <I>%s</I>"),
                                     {GrfIdtToStr(cached->GetIdt()), FDatabaseName, FTableName}));
            else if (const IGRFCachePtr cache = Cache())
                cache->UpdateDefinition(FDatabaseName, FTableName, FDefKind, 0, n);
        }
        // Skipped and failed numbers count too, so the progress reaches the total given to
        // ProgressInit.
        ProgressIncrement(1);
        // Asked after a definition is finished, so an interruption does not cut one in half. Those
        // already written stay written.
        if (ProgressInterrupted())
            break;
    }
}
