#pragma once
// The street-lap table on a real store of the embedded engine, reached as
// the program reaches it: through the thread's service registry, with the
// database manager, an application-server client whose time the test pins,
// a system administration with a logged-in user, and a layer manager that
// holds doubles of the street-network, cadastre and district layers. The
// registry, the documents-link attacher and the state list the login chose
// are put back at the end.
#include "kernel/base/services/LayerBackground.h"
#include "kernel/display/MapInterface.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/layers/streets/StreetLapFile.h"
#include "support/AscDouble.h"
#include "support/EngineSession.h"
#include "support/SysAdminDouble.h"
#include "support/TestSupport.h"

#include <QHash>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>

// A section as the failure messages show it: its key, street, object and
// the fields a test most often sets.
inline void PrintTo(const TStreetLapRec& R, std::ostream* os)
{
    *os << R.StreetLap.ToString().toStdString() << " street " << R.StreetNumber << " idt "
        << R.Idt.ToString().toStdString() << " class " << int(R.CommunicationClass) << " number \""
        << R.CommunicationNumber.toStdString() << "\" state " << int(R.StreetLapState) << " history "
        << R.History.CreationTime << "/" << R.History.CreationUser << "/" << R.History.UpdateTime << "/"
        << R.History.UpdateUser << " comment \"" << R.Comment.toStdString() << '"';
}

// One class in every test file, so that the files of one binary share its suite.
namespace streetlap_fixture {

inline const QString Session = QStringLiteral("Streets");
inline const QString Db = QStringLiteral("StreetNet");

// Names from tables the test fills; a number the table lacks gets the default.
inline bool Lookup(const QHash<int32_t, QString>& Table, int32_t Code, const QString& Default, QString& Name)
{
    const auto found = Table.constFind(Code);
    Name = found == Table.constEnd() ? Default : *found;
    return found != Table.constEnd();
}

class TStnDouble : public ILayerStn
{
public:
    TLayerType GetLayerType() override { return ltStn; }
    QString StreetName(int32_t Number, const QString& Default) override
    {
        QString name;
        Lookup(Streets, Number, Default, name);
        return name;
    }
    // "street/crossing", so that a test sees which numbers came.
    QString TailName(int32_t Street, int32_t Crossing) override
    {
        return QStringLiteral("konec %1/%2").arg(Street).arg(Crossing);
    }
    bool StreetLapName(const TStreetLap& Lap, bool WithStreet, QString& Name) override
    {
        Name = QStringLiteral("úsek %1%2").arg(Lap.ToString(), WithStreet ? QStringLiteral(" s ulicí") : QString());
        return true;
    }
    bool Provider(int32_t Code, const QString& Default, QString& Name) override
    {
        return Lookup(Providers, Code, Default, Name);
    }
    bool CommunicationType(int32_t Code, const QString& Default, QString& Name) override
    {
        return Lookup(CommunicationTypes, Code, Default, Name);
    }
    bool BuildingType(int32_t Code, const QString& Default, QString& Name) override
    {
        return Lookup(BuildingTypes, Code, Default, Name);
    }
    QStringList StreetNetTypeList() override { return NetTypes; }
    // The summed length a test set for the street and kind, 0 for others.
    double StreetLength(int32_t Street, TStreetLengthType Type) override
    {
        return Lengths.value(qMakePair(Street, int(Type)));
    }
    // The names of the streets meeting at the crossing; it remembers the
    // compound asked for.
    bool CrossingName(int32_t Crossing, TCrossingNameCompound Compound, QString& Name) override
    {
        LastCompound = Compound;
        return Lookup(CrossingStreets, Crossing, QString(), Name);
    }

    QHash<QPair<int32_t, int>, double> Lengths;
    QHash<int32_t, QString> CrossingStreets;
    TCrossingNameCompound LastCompound = cncName;
    QHash<int32_t, QString> Streets;
    QHash<int32_t, QString> Providers;
    QHash<int32_t, QString> CommunicationTypes;
    QHash<int32_t, QString> BuildingTypes;
    QStringList NetTypes;
};

// The cadastre and district layers: area names by number; nothing is
// picked from them.
template <class TLayer, TLayerType Type>
class TAreaNamesDouble : public TLayer
{
public:
    TLayerType GetLayerType() override { return Type; }
    QString GetName(int32_t Number, const QString& Default) override
    {
        QString name;
        Lookup(Names, Number, Default, name);
        return name;
    }
    bool MultiSelect(QList<uint32_t>&) override { return false; }
    QHash<int32_t, QString> Names;
};

class TCadDouble : public TAreaNamesDouble<ILayerCad, ltCad>
{
public:
    int32_t GetNumber(const QString&) override { return 0; }
    bool Select(int32_t&) override { return false; }
    bool ExistsDataFile() override { return true; }
};

class TDstDouble : public TAreaNamesDouble<ILayerDst, ltDst>
{
public:
    QString GetWardName(int16_t, const QString& Default) override { return Default; }
    bool MultiSelectWard(QList<int16_t>&) override { return false; }
};

class TLayersDouble : public ILayerMgr
{
public:
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override
    {
        const auto found = Layers.find(Layer);
        return found == Layers.end() ? nullptr : found->second;
    }
    void SetLayer(TLayerType Layer, const std::shared_ptr<ILayerComm>& Value) override { Layers[Layer] = Value; }
    std::shared_ptr<ILayerStn> GetStn() override { return std::dynamic_pointer_cast<ILayerStn>(GetLayer(ltStn)); }
    std::map<TLayerType, std::shared_ptr<ILayerComm>> Layers;
};

// Documents linked to identifiers, counted by the identifier's number; it
// remembers what it was asked.
class TDocsDouble : public IDocumentLinkFile
{
public:
    int CountDocs(const TGrfIdt& Idt, TDocumentTypesMask DocTypes, const QString& Topic) override
    {
        LastIdt = Idt;
        LastTypes = DocTypes;
        LastTopic = Topic;
        return Counts.value(Idt.Number);
    }
    TDocumentObjectRecs ReadDocs(const TGrfIdt&, TDocumentTypesMask, const QString&) override { return {}; }
    QHash<int32_t, int> Counts;
    TGrfIdt LastIdt;
    TDocumentTypesMask LastTypes = 0;
    QString LastTopic;
};

// Puts the documents-link attacher back when the test ends.
class TAttachGuard
{
public:
    explicit TAttachGuard(TDocumentLinkFile::TAttachProc Proc) : FSaved(TDocumentLinkFile::SetAttach(std::move(Proc)))
    {
    }
    ~TAttachGuard() { TDocumentLinkFile::SetAttach(FSaved); }
    TAttachGuard(const TAttachGuard&) = delete;
    TAttachGuard& operator=(const TAttachGuard&) = delete;

private:
    TDocumentLinkFile::TAttachProc FSaved;
};

class StreetLapStore : public testing::Test
{
protected:
    void SetUp() override
    {
        FSavedMap = Map;
        FSavedStates = StreetLapStateTexts;
        FSavedKeys = StreetLapStateKeys;
        StreetLapStateTexts = RepairStateTexts;
        StreetLapStateKeys = RepairStateKeys;
        Ida = std::make_shared<TidaManager>();
        ASSERT_TRUE(AddEngineSession(*Ida, Session, QStringLiteral("MaxRAM=64")));
        Ida->SetDefaultSession(Session);
        ASSERT_TRUE(Ida->SessionOpen(Session)->DatabaseCreate(Db, {FDir.path()}));
        Asc = std::make_shared<karbo::test::TAscDouble>();
        Asc->AppName = QStringLiteral("Karbolinex");
        Asc->AppOwner = 7;
        Admin = std::make_shared<karbo::test::TSysAdminDouble>(42);
        Layers = std::make_shared<TLayersDouble>();
        Map = TMapInterface::Create();
        Map->SetIda(Ida);
        Map->SetAsc(Asc);
        Map->SetSysAdmin(Admin);
        Map->SetLayers(Layers);
    }

    void TearDown() override
    {
        Map = FSavedMap;
        StreetLapStateTexts = FSavedStates;
        StreetLapStateKeys = FSavedKeys;
        Ida.reset();
    }

    // The table as the street-network database holds it.
    void CreateTable(const QString& Name = StreetLapTableName)
    {
        ASSERT_TRUE(Ida->TableCreate(Session, Db, Name, QString(), StreetLapFields(), StreetLapIndices(),
                                     TStreetLapFile::TableInfo(7, QStringLiteral("Karbolinex")), false, QString()))
            << Ida->GetLastErrorText().toStdString();
    }

    IStreetLapFilePtr OpenTable()
    {
        TIdaError e;
        IStreetLapFilePtr file = TStreetLapFile::Open(Db, StreetLapTableName, e);
        EXPECT_TRUE(file) << IdaErrorToStr(e).toStdString();
        return file;
    }

    static TStreetLapRec Lap(int32_t Street, int32_t C1, int32_t C2, int32_t IdtNumber)
    {
        TStreetLapRec r;
        r.Idt = TGrfIdt::Make(2, 1, 0, IdtNumber);
        r.StreetNumber = Street;
        r.StreetLap = TStreetLap{C1, C2};
        return r;
    }

    std::shared_ptr<TidaManager> Ida;
    std::shared_ptr<karbo::test::TAscDouble> Asc;
    std::shared_ptr<karbo::test::TSysAdminDouble> Admin;
    std::shared_ptr<TLayersDouble> Layers;

private:
    karbo::test::TempDir FDir;
    IMapInterfacePtr FSavedMap;
    QStringList FSavedStates;
    QStringList FSavedKeys;
};

} // namespace streetlap_fixture
using namespace streetlap_fixture;
