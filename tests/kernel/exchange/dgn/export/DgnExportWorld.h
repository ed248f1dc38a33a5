#pragma once
// The design-file export controller over a real graphic file of a temporary
// store (its palette, level table and objects written through the file), the
// real graphic-file layer and its selection, the dBase driver behind the
// session of type stBDE, an application interface that answers the
// export's questions as the test scripts them, and the written drawing cut
// into its elements by their headers.
#include "DgnWriterWorld.h"

#include "kernel/definitions/ObjLevels.h"
#include "kernel/exchange/ExportShpFixture.h"
#include "kernel/exchange/dgn/export/ExportDGNController.h"
#include "kernel/grffiles/DbFile.h"
#include "support/ScriptedMessages.h"

namespace dgnexportworld {

using namespace exportshptest;
using dgnwriterworld::Body;
using dgnwriterworld::EndsWithEndOfDesign;
using dgnwriterworld::TElm;

// The application's answers to the export.
class TDgnApp : public TShpApp
{
public:
    bool MakeDbLink = false;
    QList<uint16_t> RefusedLevels;
    QStringList Valid;
    bool GetMakeDbLink() override { return MakeDbLink; }
    bool ValidExportLevel(uint16_t Level, const QString& SuffixName) override
    {
        Valid << QStringLiteral("%1%2").arg(Level).arg(SuffixName);
        return !RefusedLevels.contains(Level);
    }
    TGetTblName GetTblDgnName() override
    {
        return [](uint8_t, uint16_t Level, const TMSCatlog&) { return QStringLiteral("LV%1").arg(Level); };
    }
    // The link tables get these fields beside their own.
    TidaFields AddedFields;
    TAddStructTbl GetAddStructTbl() override
    {
        return [this](TidaFields& Flds, uint8_t, uint16_t, const QString&) { Flds.append(AddedFields); };
    }
    // The value of a field for an object; null: the record's value stays.
    std::function<void(const IGrfObjectPtr&, QVariant&, const QString&)> FieldValue;
    void DgnFieldValue(const IGrfObjectPtr& GrfObj, const std::shared_ptr<IDbFile>&, QVariant& Value,
                       const QString& FieldName) override
    {
        if (FieldValue)
            FieldValue(GrfObj, Value, FieldName);
    }
    // The level's table of the source, as the application opens it.
    std::shared_ptr<IDbFile> PrimaryDatabase(const QString& GrfTableName, const QString& Password, uint16_t Level,
                                             bool, bool) override
    {
        const int i = GetPrimaryDatabaseIndex(Level);
        if (i < 0)
            return nullptr;
        const TGrfAppDatabaseRec& r = Databases[i];
        TIdaError error;
        return TDbFile::Open(Db, GrfTableName, GrfTableName + r.SuffixName, Password, r.FieldDef,
                             r.IndexDef, r.WizardDef, r.Version, r.RecordSize, false, error);
    }
    TGetEntityNum GetEntityNum() override
    {
        return [](const IGrfObjectPtr& O, const TMSCatlog& Rows) -> uint16_t {
            for (const TMSCatlogRec& r : Rows)
                if (r.LevelNumber == O->GetLevel())
                    return uint16_t(r.DbLink);
            return 0;
        };
    }
};

class DgnExportFixture : public ExportShpFixture
{
public:
    void SetUp() override
    {
        ExportShpFixture::SetUp();
        RegisterMapCanvasGroup();
        DgnApp = std::make_shared<TDgnApp>();
        Layer->SetApp(DgnApp);
        Settings = dgntestfiles::Millimetres();
    }

    // The source: a palette of 20 colours, the levels and Count lines spread
    // over them in turn (numbers 1 .. Count).
    void MakeSource(const QList<tGrfLevelRec>& Levels, int Count)
    {
        IGrfFilePtr file = OpenFile(Tbl);
        ASSERT_TRUE(file);
        auto palette = dgnwriterworld::Palette(20, 7);
        palette->SetIdt(TGrfIdt::Make(TObjPalette::Kind, 0, 0, 0));
        palette->SetLayerType(ltGrf);
        ASSERT_TRUE(file->ObjectWrite(palette, false));
        auto levels = NewMapObject<TObjLevels>();
        levels->SetLayerType(ltGrf);
        for (const tGrfLevelRec& l : Levels)
            ASSERT_TRUE(levels->AddLevel(l.Number, l.Name));
        ASSERT_TRUE(file->ObjectWrite(levels, false));
        for (int i = 1; i <= Count; ++i) {
            const uint16_t level = Levels[(i - 1) % Levels.size()].Number;
            ASSERT_TRUE(file->ObjectInsert(exportshptest::LineObj(level, i, {{exportshptest::M(i, 0), exportshptest::M(i, 10), exportshptest::M(i + 1, 20)}}, 5000 + i), false));
        }
        file->Close();
    }

    std::shared_ptr<TExportDGNController> DgnController(const QString& Name = QStringLiteral("out.dgn"))
    {
        auto c = std::make_shared<TExportDGNController>(Db, Tbl, QString());
        c->SetDestFileName(OutFile(Name));
        c->SetMakeDbLink(false);
        return c;
    }

    QList<std::shared_ptr<TElm>> Written(const QString& Name = QStringLiteral("out.dgn"))
    {
        return Body(OutFile(Name), Settings);
    }

    // The elements of one object each (no components): their levels.
    static QList<int> Levels(const QList<std::shared_ptr<TElm>>& Elms)
    {
        QList<int> out;
        for (const auto& e : Elms)
            if (!e->Hdr.Complex)
                out << e->Hdr.Level;
        return out;
    }

    std::shared_ptr<TDgnApp> DgnApp;
    tDgnSettings Settings;
};

} // namespace dgnexportworld
