#pragma once
// The reduced network of the accident benchmarks: the graphic file "MAPA" of
// the bench store with its nodes (points of level 1) and sections (lines of
// level 2, 100 m along X, one beside the other), their records in the node
// and section tables, the accident application interface with its tables
// registered, and a graphic-file layer that names the file as the active and
// the work file. Quiet: nothing is shown.
#include "GrfBenchObjects.h"
#include "GrfBenchStore.h"
#include "accidents/app/KarbolinexGrfAppInterface.h"
#include "accidents/data/AccidentAppDefs.h"
#include "accidents/data/DaradDbFile.h"
#include "accidents/data/RedNetDefs.h"
#include "accidents/data/RedNetRecords.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"

#include <cstdio>
#include <cstdlib>

namespace accidentbench {

inline const QString Db = QStringLiteral("Nehody");
inline const QString Grf = QStringLiteral("MAPA");
// The network lies away from the grid's origin, as real maps do.
constexpr double Y0 = 1043000, X0 = 742000;
constexpr double SectionLength = 100;

class TLayer : public ILayerGRF
{
public:
    IGrfFilePtr File;
    IGrfAppInterfacePtr App;
    IGrfAppInterfacePtr GetApp() override { return App; }
    bool IsActiveFile() override { return true; }
    std::shared_ptr<IGrfFile> ActiveFile(bool) override { return File; }
    std::shared_ptr<IGrfFile> WorkFile(bool) override { return File; }
    QString ActiveTableName() override { return Grf; }
    QString ActiveDatabaseName() override { return Db; }
    QString WorkTableName() override { return Grf; }
    QString WorkDatabaseName() override { return Db; }
};

class TLayers : public ILayerMgr
{
public:
    std::shared_ptr<TLayer> Grf = std::make_shared<TLayer>();
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override { return Layer == ltGrf ? Grf : nullptr; }
    std::shared_ptr<ILayerGRF> GetGrf() override { return Grf; }
};

// Section i (0 based) runs from (Y0 + 10 i, X0) to (Y0 + 10 i, X0 + 100)
// between the nodes 2 i + 1 and 2 i + 2; node j stands at the start of its
// section. With nodes, as many as sections, or Nodes when it is given.
struct TNet
{
    grfbench::TStore Store{Db};
    std::shared_ptr<TLayers> Layers = std::make_shared<TLayers>();
    // The interface with the tables that activation registers and the class
    // they open as, without the rest of activation (code books, pieces).
    class TApp : public TKarbolinexGrfAppInterface
    {
    public:
        void Prepare()
        {
            RegisterDatabases();
            CDbFile = TDaradDbFile::ClassDbFile();
        }
        // The accident levels as activation registers them: the hooks that
        // ask whether a level is the application's (the shapefile export's
        // records of nodes and sections) find them.
        void RegisterAccidentLevels()
        {
            RegisterLevelSections({AccidentLevelSection()});
            RegisterLevels(AccidentLevels(AccidentLevelSetNow()));
        }
    };
    std::shared_ptr<TApp> App;
    IGrfFilePtr File;

    TNet(int Sections, bool WithNodes, int Nodes = -1)
    {
        QuietMode = true;
        RegisterDefinitionClasses();
        RegisterGrfObjectClasses();
        File = Store.Open(Grf);
        grfbench::WriteLevelsAndPalette(File, 4);
        const int nodes = !WithNodes ? 0 : Nodes >= 0 ? Nodes : Sections;
        grfbench::TStore::Fill(File, Sections + nodes, [Sections](int i) -> IGrfObjectPtr {
            if (i < Sections) {
                auto line = NewMapObject<TObjLine>();
                line->SetIdt(TGrfIdt::Make(2, 2, 0, i + 1));
                line->SetElements(
                    {{TMapCoordF(Y0 + 10 * i, X0), TMapCoordF(Y0 + 10 * i, X0 + SectionLength)}});
                return line;
            }
            const int n = i - Sections;
            auto point = NewMapObject<TObjPoint>();
            point->SetIdt(TGrfIdt::Make(1, 1, 0, n + 1));
            point->SetOrigin(TMapCoordF(Y0 + 10 * n, X0));
            return point;
        });
        Layers->Grf->File = File;
        Map->SetLayers(Layers);
        App = std::make_shared<TApp>();
        Layers->Grf->App = App;
        App->Prepare();
        WriteRows(tUsekDef::UsekFieldDef(), tUsekDef::UsekIndexDef(), tUsekDef::UsekWizardDef(), cUsekSuffix,
                  cUsekVersion, cUsekRecordSize, Sections, [](int i, TidaRecordBuffer& Rec) {
                      TUsekRec r;
                      r.Idt = TGrfIdt::Make(2, 2, 0, i + 1);
                      r.Red1 = 2 * i + 1;
                      r.Red2 = 2 * i + 2;
                      r.Length = int32_t(SectionLength);
                      r.Ulice = QStringLiteral("Ulice %1").arg(i / 20);
                      r.Zacatek = QStringLiteral("Začátek %1").arg(i);
                      r.Konec = QStringLiteral("Konec %1").arg(i);
                      r.Tam[iOsobni] = 100 + i % 50;
                      r.Zpet[iOsobni] = 120 + i % 40;
                      WriteRow(tUsekDef::UsekFieldDef(), r, Rec.Data());
                  });
        WriteRows(tUzelDef::UzelFieldDef(), tUzelDef::UzelIndexDef(), tUzelDef::UzelWizardDef(), cUzelSuffix,
                  cUzelVersion, cUzelRecordSize, nodes, [](int i, TidaRecordBuffer& Rec) {
                      TUzelRec r;
                      r.Idt = TGrfIdt::Make(1, 1, 0, i + 1);
                      r.Red = 2 * i + 1;
                      r.NameCr1 = QStringLiteral("Uzel %1").arg(i);
                      r.Intenzit[iOsobni] = 300 + i % 70;
                      WriteRow(tUzelDef::UzelFieldDef(), r, Rec.Data());
                  });
    }

    template <class F>
    static void WriteRows(const TidaFields& Fields, const TidaIndices& Indices, const TWizardFields& Wizards,
                          const QString& Suffix, TVersion Version, int RecordSize, int Count, F Fill)
    {
        TIdaError error;
        const IDbFilePtr f =
            TDaradDbFile::Open(Db, Grf, Grf + Suffix, QString(), Fields, Indices, Wizards, Version, RecordSize, true,
                               error);
        if (!f) {
            std::fprintf(stderr, "table %s did not open: %s\n", qPrintable(Suffix), qPrintable(IdaErrorToStr(error)));
            std::exit(1);
        }
        const auto table = std::dynamic_pointer_cast<IidaTable>(f->GetDataSource());
        const auto rows = std::dynamic_pointer_cast<IDaradDbFile>(f);
        const IidaDatabasePtr db = table->GetDatabase();
        db->TransactionStart(false);
        for (int i = 0; i < Count; ++i) {
            TidaRecordBuffer rec(f->GetDataSource());
            Fill(i, rec);
            if (!rows->RecordAdd(rec.Data())) {
                std::fprintf(stderr, "row %d of %s was not written\n", i, qPrintable(Suffix));
                std::exit(1);
            }
        }
        db->TransactionCommit();
        f->Close();
    }
};

} // namespace accidentbench
