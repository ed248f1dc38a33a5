// A browser form's street column over the real street-network layer: the
// search hint names the street of the number, a typed street name finds the
// records of its number.
#include "StnLayerFixture.h"

#include "kernel/browsers/gui/BrowserDlg.h"
#include "kernel/ida/gui/IdaBrowser.h"

#include <QApplication>
#include <QKeyEvent>

namespace stnbrowsercolumnstest {

using namespace stnlayertest;

class StnBrowserColumns : public StnLoggedIn
{
protected:
    bool AddNetwork() override { return Net.AddStreet(20, u("Krátká")) && Net.AddStreet(21, u("Prázdná")); }

    void TearDown() override
    {
        Form.reset();
        T.reset();
        StnLoggedIn::TearDown();
    }
    // Accidents by street: (Id, Street) 1/21, 2/20, 3/20, 4/21.
    void OpenAccidents()
    {
        const IidaManagerPtr ida = Map->GetIda();
        T = ida->TableOpen(ida->GetDefaultSession(), TStreetNetWorld::Db, u("StreetColumns"), QString(),
                           MakeIdaFields({TidaField::Make("Id", "", idaInt32, 0, fmData, "Číslo"),
                                          TidaField::Make("Street", "", idaInt32, 0, fmData, "Ulice")}),
                           MakeIdaIndices({TidaIndex::Make("ById", "Id", "", true, true, false, false),
                                           TidaIndex::Make("ByStreet", "Street;Id", "", false, false, false, false)}),
                           TidaTableInfo(), {ooCanCreate}, nullptr, nullptr);
        ASSERT_TRUE(T) << ida->GetLastErrorText().toStdString();
        for (const auto& [id, street] : {std::pair{1, 21}, {2, 20}, {3, 20}, {4, 21}}) {
            std::vector<char> rec(size_t(T->GetRecordSize()), 0);
            T->SetValue(rec.data(), 0, id);
            T->SetValue(rec.data(), 1, street);
            ASSERT_TRUE(T->RecordAdd(rec.data())) << T->GetLastErrorText().toStdString();
        }
        TWizardField id;
        id.Name = u("Id");
        TWizardField street;
        street.Name = u("Street");
        street.DataType = wtStreet;
        street.LinkIndex = u("ByStreet");
        Form = std::make_unique<TBrowserDlg>();
        Form->IdaBrowser->Activate(T, {id, street}, true);
        Form->IdaBrowser->RestoreDefaultHeaderLayout();
        // Shown first: the form's showing restores the stored (default) index.
        Form->resize(400, 300);
        Form->show();
        Form->IdaBrowser->ChangeIndex(u("ByStreet"));
    }
    QVariant Convert(TibrChangeFor For, const QVariant& In)
    {
        QVariant v = In;
        Form->IdaBrowserChangeValueBeforeSearch(u("Street"), For, v);
        return v;
    }
    void Type(const QString& Text)
    {
        for (const QChar c : Text) {
            QKeyEvent e(QEvent::KeyPress, c == u'\t' ? Qt::Key_Tab : Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(Form->IdaBrowser, &e);
        }
    }
    int FocusedId()
    {
        TidaBrowserRow* row = Form->IdaBrowser->Row(Form->IdaBrowser->FocusedNode());
        return row ? T->GetValue(row->Record.data(), 0).toInt() : -1;
    }

    IidaTablePtr T;
    std::unique_ptr<TBrowserDlg> Form;
};

TEST_F(StnBrowserColumns, HintNamesTheStreetAndTheTypedNameFindsItsNumber)
{
    OpenAccidents();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Convert(cfHint, u("20")).toString(), u("Krátká"));
    // A number the network does not know, and a text that is no number, stay.
    EXPECT_EQ(Convert(cfHint, u("99")).toString(), u("99"));
    EXPECT_EQ(Convert(cfHint, u("Kr_")).toString(), u("Kr_"));
    EXPECT_EQ(Convert(cfSearch, u("Krátká")), QVariant(20));
    EXPECT_EQ(Convert(cfSearch, u("Dlouhá ulice")), QVariant(u("Dlouhá ulice")));

    // In the grid sorted by street: the name typed, then Tab takes the
    // focused record's street over and the hint names it.
    ASSERT_EQ(T->GetActiveIndex(), u("ByStreet"));
    EXPECT_EQ(FocusedId(), 1);
    Type(u("Krátká"));
    Form->IdaBrowser->RunSearch();
    EXPECT_TRUE(Form->IdaBrowser->SearchFound());
    EXPECT_EQ(FocusedId(), 2);
    Type(u("\t"));
    EXPECT_EQ(Form->IdaBrowser->AutoSearchBuffer(), QStringList{u("20")});
    EXPECT_EQ(Form->IdaBrowser->IncSearchHintBox()->text(), u("Ulice: Krátká\nČíslo: _"));
    Type(u("3"));
    Form->IdaBrowser->RunSearch();
    EXPECT_EQ(FocusedId(), 3);
}

TEST_F(StnBrowserColumns, WithoutTheLayerTheNumbersStay)
{
    OpenAccidents();
    ASSERT_FALSE(HasFatalFailure());
    Layers->FreeLayers();
    EXPECT_EQ(Convert(cfHint, u("20")).toString(), u("20"));
    EXPECT_EQ(Convert(cfSearch, u("Krátká")), QVariant(u("Krátká")));
}

} // namespace stnbrowsercolumnstest
