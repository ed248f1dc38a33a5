// The cross test's style and label tests: styles and labels of themes the
// styles file no longer has go, and on a level whose styles or label texts
// the application derives from the database, each must be what the
// application derives from the object's record now.
#include "kernel/tools/CrossTestDlg.h"

#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/definitions/ObjThemes.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/objects/GrfDrawCfg.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/ObjGroup.h"

// The result tells three cases apart: 0 when the level has no primary database and Record stays
// empty, -1 when the database gives no data source, 1 when Record holds a buffer for the object.
// Callers go on with 0 and 1 and derive nothing on -1.
int TCrossTestDlg::LevelRecord(const IGrfObjectPtr& Obj, std::unique_ptr<TidaRecordBuffer>& Record)
{
    Record.reset();
    const ILayerGRFPtr layer = GrfLayer();
    const IGrfAppInterfacePtr app = layer ? layer->GetApp() : nullptr;
    const uint16_t level = Obj->GetLevel();
    if (!app || !app->GetPrimaryDatabaseExists(level))
        return 0;
    // The file of the last level is kept, so a run of objects on one level opens it once. A null
    // result is kept too: later objects of that level get -1 without another try.
    if (level != FDbFileLevel) {
        FDbFileLevel = level;
        FDbFile = app->PrimaryActiveDatabase(level, false, true);
    }
    const IidaDataSourcePtr source = FDbFile ? FDbFile->GetDataSource() : nullptr;
    if (!source)
        return -1;
    Record = std::make_unique<TidaRecordBuffer>(source);
    FDbFile->Read(Obj->GetIdt(), Record->Data(), true);
    return 1;
}

TTestResultType TCrossTestDlg::TestGrfLabel(const QString&, const IGrfObjectPtr& Obj, void*, QString& ErrorText,
                                            QString& RepairText)
{
    if (!Obj)
        return trOk;
    QStringList errors;
    QStringList repairs;
    TGrfLabels labels = Obj->GetLabels();
    bool removed = false;
    // Going from the last label down keeps the indexes still to be visited valid. With themes 3,
    // 9, 4 and 9 unknown, index 1 is removed and index 0 still means theme 3.
    for (int i = int(labels.size()) - 1; i >= 0; --i) {
        const int32_t theme = labels[i].Theme;
        if (FLabelTheme && FLabelTheme->ThemeExists(theme))
            continue;
        errors << QString::number(theme) + QStringLiteral(": neexistuje");
        repairs << QString::number(theme) + QStringLiteral(": vymazáno");
        // The label goes with its text: a label of no theme left behind
        // would be reported again at every run.
        labels.removeAt(i);
        removed = true;
    }
    // The list is a copy taken at the start, so it is written back before any text is derived;
    // stored after SetLabelText it would bring the old texts back.
    if (removed)
        Obj->SetLabels(labels);
    const ILayerGRFPtr layer = GrfLayer();
    const IGrfAppInterfacePtr app = layer ? layer->GetApp() : nullptr;
    if (app && !app->GetLevel(Obj->GetLevel()).AllowEditLabelText) {
        std::unique_ptr<TidaRecordBuffer> record;
        // Without the level's database, when it has one, nothing is derived.
        if (LevelRecord(Obj, record) >= 0)
            for (int i = 0; i < app->GetLabelThemeCount(); ++i) {
                const int32_t theme = app->GetLabelThemeRec(i).Number;
                // On a level without a database the record is null, and the application gets just
                // the identifier and the theme to derive from.
                const QString derived = app->LabelFromDb(Obj->GetIdt(), theme, record ? record->Data() : nullptr);
                if (derived == Obj->GetLabelText(theme))
                    continue;
                errors << QString::number(theme) + QStringLiteral(": neaktuální");
                repairs << QString::number(theme) + QStringLiteral(": ") + derived;
                Obj->SetLabelText(theme, derived);
            }
    }
    // Each error above came with a repair, so the answer is trOk or trRepair. Theme 9 removed and
    // theme 3 outdated give "Popiska 9: neexistuje, 3: neaktuální".
    if (errors.isEmpty())
        return trOk;
    ErrorText = QStringLiteral("Popiska ") + errors.join(QStringLiteral(", "));
    RepairText = QStringLiteral("Opraveno ") + repairs.join(QStringLiteral(", "));
    return trRepair;
}

namespace {

// Appends an item: a missing theme is joined to the text before it with
// "\", every other item with ", ".
void AddItem(QString& Text, const QString& Item, bool Backslash = false)
{
    if (!Text.isEmpty())
        Text += Backslash ? QStringLiteral("\\") : QStringLiteral(", ");
    Text += Item;
}

} // namespace

// Adds to both texts and changes Obj in two passes: styles the user may not edit are first set to
// their derived values, then styles of an unknown theme or name are removed.
void TCrossTestDlg::CheckStyles(const IGrfObjectPtr& Obj, QString& Errors, QString& Repairs)
{
    const TGrfIdt idt = Obj->GetIdt();
    // A group's own styles are not looked at. A group inside it passes the outer level and specif
    // on, because its identifier is read after both were set on it.
    if (idt.Kind == 8) {
        // Members are checked as the group's level and specif show them.
        if (const auto group = std::dynamic_pointer_cast<IObjGroup>(Obj)) {
            TGrfObjects members = group->GetObjects();
            for (const IGrfObjectPtr& member : members) {
                if (!member)
                    continue;
                member->SetLevel(idt.Level);
                member->SetSpecif(idt.Specif);
                CheckStyles(member, Errors, Repairs);
            }
            group->SetObjects(members);
        }
        return;
    }
    const ILayerGRFPtr layer = GrfLayer();
    const IGrfAppInterfacePtr app = layer ? layer->GetApp() : nullptr;
    if (app && !app->GetLevel(idt.Level).AllowEditAttributes) {
        std::unique_ptr<TidaRecordBuffer> record;
        if (LevelRecord(Obj, record) >= 0)
            for (int i = 0; i < app->GetStyleThemeCount(); ++i) {
                const int32_t theme = app->GetStyleThemeRec(i).Number;
                const QString derived = app->StyleFromDb(idt, theme, record ? record->Data() : nullptr);
                // Letter case does not count here, so a style differing just in case stays as
                // stored; label texts are compared exactly.
                if (derived.compare(Obj->GetStyle(theme), Qt::CaseInsensitive) == 0)
                    continue;
                const QString number = QString::number(theme);
                // An unregistered derived style is reported without a repair. The object keeps its
                // old style, which the second pass then judges like the others.
                if (app->RegStyleExists(theme, derived, idt.Kind)) {
                    AddItem(Errors, number + QStringLiteral(": neaktuální"));
                    AddItem(Repairs, number + QStringLiteral(": ") + derived);
                    Obj->SetStyle(theme, derived);
                } else {
                    AddItem(Errors, number + QStringLiteral(": nelze opravit na nezaregistrovaný styl ") + derived);
                }
            }
    }
    // The list is taken after the derived styles were set; an earlier copy would undo them in
    // SetStyles.
    TGrfStyles styles = Obj->GetStyles();
    bool removed = false;
    for (int i = int(styles.size()) - 1; i >= 0; --i) {
        const TGrfStyle& style = styles[i];
        const QString number = QString::number(style.Theme);
        if (!FStyleTheme || !FStyleTheme->ThemeExists(style.Theme)) {
            AddItem(Errors, number + QStringLiteral(": neexistuje téma"), true);
        } else {
            std::shared_ptr<IObjStyles> table;
            for (const std::shared_ptr<IObjStyles>& s : FStyles)
                if (s && s->GetTheme() == style.Theme)
                    table = s;
            // One of the two sources is enough to keep a style: the theme's table or the
            // application's registered styles, both asked for the object's kind.
            if ((table && table->StyleExists(style.Style, idt.Kind)) ||
                (app && app->RegStyleExists(style.Theme, style.Style, idt.Kind)))
                continue;
            AddItem(Errors, number + QStringLiteral(": neexistuje styl ") + style.Style);
        }
        AddItem(Repairs, number + QStringLiteral(": vymazáno"));
        styles.removeAt(i);
        removed = true;
    }
    if (removed)
        Obj->SetStyles(styles);
}

TTestResultType TCrossTestDlg::TestGrfStyle(const QString&, const IGrfObjectPtr& Obj, void*, QString& ErrorText,
                                            QString& RepairText)
{
    if (!Obj)
        return trOk;
    QString errors;
    QString repairs;
    CheckStyles(Obj, errors, repairs);
    TTestResultType result = trOk;
    // Errors alone give trList. One repair raises the outcome to trRepair even if another error
    // could not be repaired, and both texts are then filled.
    if (!errors.isEmpty()) {
        ErrorText = QStringLiteral("Styl ") + errors;
        result = trList;
    }
    if (!repairs.isEmpty()) {
        RepairText = QStringLiteral("Opraveno ") + repairs;
        result = trRepair;
    }
    return result;
}
