#pragma once
// The DSPS action table on a real store of the embedded engine, reached as
// the program reaches it: through the thread's registry with the database
// manager, the stand-in application-server client and administration with
// a logged-in user, the documents subsystem's link tables, and a layer
// manager whose DSPS and cadastral layers a test may put in or leave out.
#include "kernel/base/services/LayerBackground.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/documents/store/DocumentSiteIntf.h"
#include "kernel/documents/store/DocumentStoreLinks.h"
#include "kernel/layers/LayerComm.h"
#include "kernel/layers/dsps/DspsDatFile.h"
#include "support/StandInWorld.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace dsps_fixture {

inline const QString AppName = QStringLiteral("Karbolinex");
inline const QString Db = QStringLiteral("DspsDb");

// A DSPS layer that knows two kinds of survey.
class TDspDouble : public TLayerComm, public ILayerDsps
{
public:
    TDspDouble() : TLayerComm(ltDsp) {}
    QStringList Kinds{QStringLiteral("1=GPS"), QStringLiteral("2=Tachymetrie")};
    QStringList KindLocationList() override { return Kinds; }
    QString KindLocationName(int32_t Code, const QString& Default) override
    {
        for (const QString& line : Kinds)
            if (line.section(u'=', 0, 0).toInt() == Code)
                return line.section(u'=', 1);
        return Default;
    }
};

// A cadastral layer of two areas whose selection answers what a test says.
class TCadDouble : public TLayerComm, public ILayerCad
{
public:
    TCadDouble() : TLayerComm(ltCad) {}
    int32_t Choice = 0;
    int Selections = 0;
    QString GetName(int32_t Number, const QString& Default) override
    {
        return Number == 711 ? QStringLiteral("Hradčany") : Number == 712 ? QStringLiteral("Bubeneč") : Default;
    }
    bool MultiSelect(QList<uint32_t>&) override { return false; }
    int32_t GetNumber(const QString&) override { return -1; }
    bool Select(int32_t& Number) override
    {
        ++Selections;
        if (Choice == 0)
            return false;
        Number = Choice;
        return true;
    }
    bool ExistsDataFile() override { return true; }
};

class TLayers : public ILayerMgr
{
public:
    std::shared_ptr<TDspDouble> Dsp;
    std::shared_ptr<TCadDouble> Cad;
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Type) override
    {
        if (Type == ltDsp)
            return Dsp;
        if (Type == ltCad)
            return Cad;
        return nullptr;
    }
    std::shared_ptr<ILayerDsps> GetDsp() override { return Dsp; }
};

// The documents subsystem's link tables for the time of a test.
class TDocumentLinksInstalled
{
public:
    TDocumentLinksInstalled()
        : FAttach(TDocumentLinkFile::SetAttach(nullptr)), FOpen(TDocumentLinkFile::SetOpen(nullptr))
    {
        TDocumentStoreLinks::Install();
    }
    ~TDocumentLinksInstalled()
    {
        TDocumentLinkFile::SetAttach(FAttach);
        TDocumentLinkFile::SetOpen(FOpen);
    }
    TDocumentLinksInstalled(const TDocumentLinksInstalled&) = delete;
    TDocumentLinksInstalled& operator=(const TDocumentLinksInstalled&) = delete;

private:
    TDocumentLinkFile::TAttachProc FAttach;
    TDocumentLinkFile::TOpenProc FOpen;
};

// Rights granted by name, compared without regard to case.
class TGrantedRights : public IRightsMgr
{
public:
    QStringList Granted;
    bool HasRight(const QString& RightName) override { return Granted.contains(RightName, Qt::CaseInsensitive); }
    using IRightsMgr::HasRight;
    TDateTime GetUpdateTime() override { return 1; }
};

class TRightsSysAdmin : public TStandInSysAdminMgr
{
public:
    std::shared_ptr<TGrantedRights> Granted = std::make_shared<TGrantedRights>();
    IRightsMgrPtr Rights() override { return Granted; }
};

class DspsWorld : public testing::Test, protected karbo::test::TStandInWorld<TStandInAsc, TRightsSysAdmin>
{
protected:
    // Every layer kind's database is Db, the DSPS layer's among them.
    DspsWorld() : TStandInWorld(AppName, Db) { App.AppDbName = Db; }

    void SetUp() override
    {
        ASSERT_TRUE(Start({Db}));
        ASSERT_TRUE(LogIn({{3, QStringLiteral("novak")}, {4, QStringLiteral("svoboda")}}, 3));
        Install();
        Layers = std::make_shared<TLayers>();
        Map->SetLayers(Layers);
    }
    void TearDown() override
    {
        File.reset();
        Stop();
    }

    IDspsDatFilePtr OpenDat(bool CanCreate = true)
    {
        TIdaError error;
        IDspsDatFilePtr file = TDspsDatFile::Open(Db, dspstables::DatTable, error, CanCreate);
        EXPECT_TRUE(file) << IdaErrorToStr(error).toStdString();
        return file;
    }

    static TDspsDatRec Action(int32_t Id, const QString& Ec, const QString& Name)
    {
        TDspsDatRec r;
        r.Id = Id;
        r.Ec = Ec;
        r.Nazev = Name;
        r.Rok = 2020;
        return r;
    }

    std::shared_ptr<TLayers> Layers;
    IDspsDatFilePtr File;
    TDocumentLinksInstalled Links;
};

// A document of the store that the link file keeps beside it.
inline int32_t AddDoc(const IDocumentSiteFilePtr& Store, const QString& Name)
{
    TDocumentSiteRec h;
    h.DocId = Store->UniqueDocId();
    h.DocType = dtPicture;
    h.SourceName = Name;
    h.Caption = Name;
    h.AcquisitionDate = 45000.25;
    h.Topic = Store->WriteTopic(QString());
    EXPECT_EQ(Store->WriteDoc(h, NewMemoryIStream(Name.toUtf8()), pmNone, QString()), lrOK)
        << Store->GetLastErrorStr().toStdString();
    return h.DocId;
}

} // namespace dsps_fixture
using namespace dsps_fixture;
