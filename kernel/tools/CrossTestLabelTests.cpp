// The cross test's label test: labels of label themes the styles file no
// longer has lose their text, and on a level whose label texts the
// application derives from the database, each label text must be what the
// application derives from the object's record now.
#include "kernel/tools/CrossTestDlg.h"

#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/definitions/ObjThemes.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/objects/GrfObject.h"

int TCrossTestDlg::LevelRecord(const IGrfObjectPtr& Obj, std::unique_ptr<TidaRecordBuffer>& Record)
{
    Record.reset();
    const ILayerGRFPtr layer = GrfLayer();
    const IGrfAppInterfacePtr app = layer ? layer->GetApp() : nullptr;
    const uint16_t level = Obj->GetLevel();
    if (!app || !app->GetPrimaryDatabaseExists(level))
        return 0;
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
                const QString derived = app->LabelFromDb(Obj->GetIdt(), theme, record ? record->Data() : nullptr);
                if (derived == Obj->GetLabelText(theme))
                    continue;
                errors << QString::number(theme) + QStringLiteral(": neaktuální");
                repairs << QString::number(theme) + QStringLiteral(": ") + derived;
                Obj->SetLabelText(theme, derived);
            }
    }
    if (errors.isEmpty())
        return trOk;
    ErrorText = QStringLiteral("Popiska ") + errors.join(QStringLiteral(", "));
    RepairText = QStringLiteral("Opraveno ") + repairs.join(QStringLiteral(", "));
    return trRepair;
}
