#pragma once
// The application interface with the code books and the company register
// as the program reaches them: the code-book manager of the thread and the
// database tools' company file, both on a real store of the embedded
// engine, and the messages shown collected instead of dialogs.
#include "kernel/base/Messages.h"
#include "kernel/browsers/CodeBookMgr.h"
#include "kernel/browsers/CompanyFile.h"
#include "kernel/layers/grf/GrfAppInterface.h"
#include "support/StandInWorld.h"

#include <gtest/gtest.h>

namespace grfapp_world {

inline const QString Db = QStringLiteral("AppData");

// The database tools as far as the interface asks them.
class TTools : public IDbToolsMgr
{
public:
    std::shared_ptr<ICodeBookMgr> GetCodeBook() override { return CodeBooks; }
    std::shared_ptr<ICompanyFile> GetCompanyFile() override { return Companies; }
    ICodeBookMgrPtr CodeBooks;
    ICompanyFilePtr Companies;
};

struct TItem
{
    int64_t Code;
    int64_t Parent;
    int32_t Order;
    const char* Text;
};

class GrfAppWorld : public testing::Test, protected karbo::test::TStandInWorld<>
{
protected:
    GrfAppWorld() : TStandInWorld(QStringLiteral("Karbolinex"), Db) {}

    void SetUp() override
    {
        FOldMap = Map;
        FOldBooks = CodeBookThreadMgr;
        ASSERT_TRUE(Start({Db}));
        Install();
        TIdaError e;
        Tools = std::make_shared<TTools>();
        Tools->CodeBooks = TCodeBookMgr::Open(Db, QStringLiteral("CodeBook"), QString(), true, e);
        ASSERT_TRUE(Tools->CodeBooks) << IdaErrorToStr(e).toStdString();
        Tools->Companies = TCompanyFile::Open(Db, QStringLiteral("Company"), QString(), e);
        ASSERT_TRUE(Tools->Companies) << IdaErrorToStr(e).toStdString();
        Map->SetDbTools(Tools);
        CodeBookThreadMgr = Tools->CodeBooks;
        App = std::make_shared<TGrfAppInterface>();
        FPresenter = std::make_unique<TMessagePresenterScope>(
            [this](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
                Shown << Msg;
                return true;
            });
    }
    void TearDown() override
    {
        FPresenter.reset();
        App.reset();
        CodeBookThreadMgr = FOldBooks;
        Tools.reset();
        Stop();
        Map = FOldMap;
    }

    void PutCodeBook(const QString& Name, const QString& Caption, const std::vector<TItem>& Items)
    {
        for (const TItem& i : Items) {
            TCodeBookRec rec;
            rec.CodeBookName = Name;
            rec.CodeBookCaption = Caption;
            rec.Code = i.Code;
            rec.ParentCode = i.Parent;
            rec.Order = i.Order;
            rec.Text = QString::fromUtf8(i.Text);
            rec.Active = true;
            ASSERT_TRUE(Tools->CodeBooks->Write(rec)) << i.Code;
        }
    }
    // Adds a company to a register; its identifier (a new one for 0).
    uint32_t PutCompany(const QString& Register, const QString& Caption, const QString& Name, uint32_t Id = 0)
    {
        TCompanyRec rec;
        rec.Id = Id;
        rec.CodeBookName = Register;
        rec.CodeBookCaption = Caption;
        rec.Name = Name;
        rec.Active = true;
        EXPECT_TRUE(Tools->Companies->RecordWrite(rec)) << Tools->Companies->GetLastErrorStr().toStdString();
        return rec.Id;
    }

    std::shared_ptr<TTools> Tools;
    std::shared_ptr<TGrfAppInterface> App;
    QStringList Shown;

private:
    IMapInterfacePtr FOldMap;
    std::shared_ptr<IReadCodeBookMgr> FOldBooks;
    std::unique_ptr<TMessagePresenterScope> FPresenter;
};

} // namespace grfapp_world
