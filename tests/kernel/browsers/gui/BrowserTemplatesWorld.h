#pragma once
// The world of the browser form's filter and column setup tests, set up
// where the grid's headers are not included: the real template manager over
// the engine's store files (user 5 logged in), the user's desktop storage,
// the program's record counter whose workers connect through the stand-in
// server, and a real table of the embedded engine with people of one field
// of each kind the setup lays out differently.
#include "kernel/base/IdaDefs.h"
#include "kernel/base/TemplateIntf.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/ida/IdaIntf.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

// The column descriptions of the people: Kind shown by its items, Id the
// default index, Name sorted by its own.
TWizardFields PeopleWizards();
// A filter template's document: the condition and its reading.
QString FilterDocument(const QString& Ida, const QString& Description);

class BrowserTemplatesWorld
{
public:
    BrowserTemplatesWorld();
    ~BrowserTemplatesWorld();
    BrowserTemplatesWorld(const BrowserTemplatesWorld&) = delete;
    BrowserTemplatesWorld& operator=(const BrowserTemplatesWorld&) = delete;

    ITemplateMgrPtr Templates() const;
    IMapCfgStoragePtr UserStore() const;
    // "Lide": Id (int32, primary ById), Name (string 30, ByName not unique),
    // Kind (int32), Born (date), Changed (date-time), Code (8-bit string 8),
    // Amount (double), Active (Boolean), captioned in Czech; the names of
    // Id 1 .. 8 are Names().
    IidaTablePtr People() const;
    static QStringList Names();
    // The database tools lose (false) or get back their template manager.
    void SetTemplatesServed(bool Served);
    // A table of the configuration database (created when missing).
    IidaTablePtr OpenTable(const QString& Name, const TidaFields& Fields, const TidaIndices& Indices) const;
    // The logged-in user loses that right.
    void Deny(const QString& Right);

private:
    struct TData;
    std::unique_ptr<TData> D;
};

// A test with a fresh world and its table of people.
class BrowserTemplatesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        World = std::make_unique<BrowserTemplatesWorld>();
        T = World->People();
        ASSERT_TRUE(T);
    }
    void TearDown() override
    {
        T.reset();
        World.reset();
    }

    std::unique_ptr<BrowserTemplatesWorld> World;
    IidaTablePtr T;
};
