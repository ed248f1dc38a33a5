#pragma once
// The world of the certificate dialog and browser tests: the stand-in
// application server whose street network's database "StreetNet" lives in a
// temporary folder, its client with a server time the test pins, a logged-in
// user (42) whose rights the test grants, the street-network layer with the
// code lists "Authority" and "Division", the stand-in archive, the program's
// record counter, the dialogs answered by the test and the messages
// collected instead of shown. Everything process-wide it changes (the
// registry, the counter, the dialog runner, the message presenter, the
// documents' opener) is put back at the end.
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/browsers/RecordCounter.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/grffiles/DocumentLinkFile.h"
#include "kernel/layers/streets/CertificateFile.h"
#include "kernel/server/StandInServer.h"
#include "support/StandInWorld.h"

#include <QApplication>
#include <QDialog>
#include <QHash>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace certificate_world {

inline const QString StnDb = QStringLiteral("StreetNet");
inline const QString ShowRight = QStringLiteral("Tools\\Stn\\ShowStreetlap");
inline const QString EditRight = QStringLiteral("Tools\\Stn\\EditStreetlap");

// The client whose server answers the time the test set.
class TTimedAsc : public TStandInAsc
{
public:
    using TStandInAsc::TStandInAsc;
    TDateTime ServerTime() override { return Time; }
    TDateTime Time = 46000.75;
};

class TGrantedRights : public IRightsMgr
{
public:
    QStringList Granted{ShowRight, EditRight};
    bool HasRight(const QString& RightName) override { return Granted.contains(RightName); }
    using IRightsMgr::HasRight;
    TDateTime GetUpdateTime() override { return 1; }
};

class TGrantingSysAdmin : public TStandInSysAdminMgr
{
public:
    std::shared_ptr<TGrantedRights> Granted = std::make_shared<TGrantedRights>();
    IRightsMgrPtr Rights() override { return Granted; }
};

class TCodeListsStn : public ILayerStn
{
public:
    TLayerType GetLayerType() override { return ltStn; }
    QStringList AuthorityList() override
    {
        return {QStringLiteral("3=Magistrát"), QStringLiteral("5=Krajský úřad"), QStringLiteral("x=Bez kódu")};
    }
    QStringList DivisionList() override { return {QStringLiteral("4=Odbor dopravy"), QStringLiteral("6=Odbor výstavby")}; }
};

class TLayers : public ILayerMgr
{
public:
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override { return Layer == ltStn ? Stn : nullptr; }
    std::shared_ptr<ILayerStn> GetStn() override { return Stn; }
    std::shared_ptr<ILayerStn> Stn = std::make_shared<TCodeListsStn>();
};

class TCfgMgr : public ICfgMgr
{
public:
    IMapCfgStoragePtr Dyn = TMapCfgStorage::Create();
    IMapCfgStoragePtr GetDyn() override { return Dyn; }
};

// Documents linked to identifiers, counted by the identifier; it remembers
// what was asked.
class TDocs : public IDocumentLinkFile
{
public:
    int CountDocs(const TGrfIdt& Idt, TDocumentTypesMask, const QString&) override
    {
        Asked << Idt;
        return Counts.value(Idt.Specif * 1000 + Idt.Number);
    }
    TDocumentObjectRecs ReadDocs(const TGrfIdt&, TDocumentTypesMask, const QString&) override { return {}; }
    // By type * 1000 + identifier.
    QHash<int32_t, int> Counts;
    QList<TGrfIdt> Asked;
};

// One message as the presenter got it.
struct TShown
{
    TAniDialogType Kind;
    QString Msg;
};

class CertificateWorld : public testing::Test
{
protected:
    void SetUp() override
    {
        World = std::make_unique<karbo::test::TStandInWorld<TTimedAsc, TGrantingSysAdmin>>(
            QStringLiteral("Karbolinex"), QString());
        World->App.AppDbName = StnDb;
        ASSERT_TRUE(World->Start({StnDb}));
        ASSERT_TRUE(World->LogIn({{42, QStringLiteral("novak")}, {3, QStringLiteral("mala")}}, 42));
        World->Install();
        Map->SetLayers(Layers);
        Map->SetArchive(Archive);
        Map->SetCfg(Cfg);
        TRecordCounter::TServices services;
        services.NewRegistry = [] { return IMapInterfacePtr(TMapInterface::Create()); };
        RecordCounterInstall(std::make_shared<TRecordCounter>(services));
        FOpen = TDocumentLinkFile::SetOpen([this](const QString& Session, const QString& Database,
                                                  const QString& Table, const QString&, bool,
                                                  TIdaError&) -> IDocumentLinkFilePtr {
            DocsOpened << Session + u'/' + Database + u'/' + Table;
            return Docs;
        });
        FAttach = TDocumentLinkFile::SetAttach(
            [this](const QString&, const QString&, const QString&, const QString&) -> IDocumentLinkFilePtr {
                return Docs;
            });
        TIdaError error;
        Certificates = TCertificateFile::Open(StnDb, CertificateTableName, error);
        ASSERT_TRUE(Certificates) << IdaErrorToStr(error).toStdString();
    }
    void TearDown() override
    {
        TAplikRes::ExecDialog = FExec;
        TDocumentLinkFile::SetOpen(FOpen);
        TDocumentLinkFile::SetAttach(FAttach);
        RecordCounterInstall(nullptr);
        Certificates.reset();
        World.reset();
    }

    TGrantedRights& Rights() { return *World->SysAdmin->Granted; }
    TTimedAsc& Asc() { return *World->Asc; }

    // Answers each run of a dialog of class T with Body while the test
    // lives: the dialog is up when Body runs and is cancelled afterwards
    // when Body left it open. Other dialogs are cancelled.
    template <class T>
    void Answer(std::function<void(T&)> Body)
    {
        TAplikRes::ExecDialog = [this, Body](QDialog& d) {
            auto* form = dynamic_cast<T*>(&d);
            if (!form)
                return int(QDialog::Rejected);
            ++Runs;
            form->show();
            QApplication::processEvents();
            Body(*form);
            if (form->isVisible())
                form->reject();
            return form->result();
        };
    }

    static TCertificateRec Certificate(TCertificateType Type, uint32_t Id, const char* Number)
    {
        TCertificateRec r;
        r.CertificateType = Type;
        r.Id = Id;
        r.ReferenceNumber = QString::fromUtf8(Number);
        r.Authority = 5;
        r.Division = 4;
        r.Description = QStringLiteral("Zařazení do kategorie");
        r.Place = QStringLiteral("Olomouc");
        r.Date = 45000;
        r.History = THistoryRec{45001.5, 3, 45001.5, 3};
        return r;
    }
    void Add(const TCertificateRec& Rec) { ASSERT_TRUE(Certificates->RecordWrite(Rec)); }

    std::unique_ptr<karbo::test::TStandInWorld<TTimedAsc, TGrantingSysAdmin>> World;
    std::shared_ptr<TLayers> Layers = std::make_shared<TLayers>();
    std::shared_ptr<TStandInArchiveMgr> Archive = std::make_shared<TStandInArchiveMgr>();
    std::shared_ptr<TCfgMgr> Cfg = std::make_shared<TCfgMgr>();
    std::shared_ptr<TDocs> Docs = std::make_shared<TDocs>();
    QStringList DocsOpened;
    ICertificateFilePtr Certificates;
    int Runs = 0;
    QList<TShown> Shown;
    // The answer to the next questions.
    bool Yes = true;

private:
    std::function<int(QDialog&)> FExec = TAplikRes::ExecDialog;
    TDocumentLinkFile::TOpenProc FOpen;
    TDocumentLinkFile::TAttachProc FAttach;
    TMessagePresenterScope FPresenter{[this](TAniDialogType Kind, TMsgAlign, const QString&, const QString& Msg, int,
                                             bool, bool, bool&) {
        Shown << TShown{Kind, Msg};
        return Kind == dtQST ? Yes : true;
    }};
};

} // namespace certificate_world
using namespace certificate_world;
