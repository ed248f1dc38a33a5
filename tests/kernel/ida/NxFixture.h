#pragma once
// A manager with one session of the embedded-engine driver and one database
// "Data" in a temporary folder, and a table of people to work on. The user's
// settings (where the list of temporary tables to delete after a crash is
// kept) live in a temporary folder of their own: ctest runs the tests of one
// binary side by side, and in the user's real settings they would all share
// one list.
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaNxDriver.h"
#include "kernel/ida/IdaStreams.h"
#include "support/TestSupport.h"
#include "support/EngineSession.h"

#include <QSettings>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <vector>

namespace nxtest {

inline const TidaFields PeopleFields = MakeIdaFields({
    TidaField::Make("Id", "", idaAutoInc, 0, fmData, "Číslo"),
    TidaField::Make("Name", "", idaUniString, 40, fmData, "Jméno"),
    TidaField::Make("Born", "", idaDate, 0, fmData, "Narozen"),
    TidaField::Make("Code", "", idaAnsiString, 10, fmData, "Kód"),
    TidaField::Make("Photo", "", idaBlob, 0, fmData, "Foto"),
    TidaField::Make("Note", "", idaUniText, 0, fmData, "Poznámka"),
});
inline const TidaIndices PeopleIndices = MakeIdaIndices({
    TidaIndex::Make("ById", "Id", "Podle čísla", true, true, false, false),
    TidaIndex::Make("ByName", "Name", "Podle jména", false, false, false, false),
    TidaIndex::Make("ByBornDesc", "Born;Name", "Podle narození", false, false, false, true),
});

inline TidaTableInfo PeopleInfo(uint8_t major = 1, uint8_t minor = 0)
{
    TidaTableInfo i;
    i.FileType = ftUsers;
    i.Version = TVersion::Make(major, minor);
    i.AppName = QStringLiteral("Karbolinex");
    return i;
}

class NxFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, SettingsDir.path());
        Mgr = std::make_shared<TidaManager>();
        ASSERT_TRUE(AddEngineSession(*Mgr, QStringLiteral("Local"), QStringLiteral("MaxRAM=64")));
        Session = Mgr->SessionOpen(QStringLiteral("Local"));
        ASSERT_TRUE(Session) << Mgr->GetLastErrorText().toStdString();
        ASSERT_TRUE(Session->DatabaseCreate(QStringLiteral("Data"), {Dir.path()}));
    }
    void TearDown() override
    {
        Session->DatabaseDelete(QStringLiteral("Data"));
        Session.reset();
        Mgr.reset();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
    IidaTablePtr Open(TidaTableOpenOptions o = {ooCanCreate}, const TidaTableInfo& info = PeopleInfo())
    {
        return Mgr->TableOpen(QStringLiteral("Local"), QStringLiteral("Data"), QStringLiteral("People"), QString(),
                              PeopleFields, PeopleIndices, info, o, nullptr, nullptr);
    }
    struct Rec
    {
        explicit Rec(const IidaDataSourcePtr& ds) : Ds(ds), Bytes(size_t(ds->GetRecordSize()), 0) {}
        ~Rec() { Ds->RecordNull(data()); }
        void* data() { return Bytes.data(); }
        IidaDataSourcePtr Ds;
        std::vector<char> Bytes;
    };
    void Add(const IidaTablePtr& t, const QString& name, double born, const QString& code = {})
    {
        Rec r(t);
        t->SetValue(r.data(), "Name", name);
        t->SetValue(r.data(), "Born", born);
        t->SetValue(r.data(), "Code", code);
        ASSERT_TRUE(t->RecordAdd(r.data())) << t->GetLastErrorText().toStdString();
    }
    QString NameAt(const IidaTablePtr& t)
    {
        Rec r(t);
        if (!t->RecordRead(r.data(), false))
            return QStringLiteral("<none>");
        return t->GetValue(r.data(), "Name").toString();
    }

    karbo::test::TempDir SettingsDir;
    karbo::test::TempDir Dir;
    std::shared_ptr<TidaManager> Mgr;
    IidaSessionPtr Session;
};

} // namespace nxtest
