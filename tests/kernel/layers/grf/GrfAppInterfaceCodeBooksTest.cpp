// The code books and company registers that the application registers in
// its interface, the kernel's answers of the item hooks, and the editor of
// one code-book item.
#include "kernel/base/Exceptions.h"
#include "kernel/base/IStream.h"
#include "kernel/browsers/CodeBookTypes.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/layers/grf/GrfAppInterface.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace grfappinterfacecodebookstest {

namespace {

// Checks the registries of code books and companies in TGrfAppInterface, its answers to the item
// hooks, and the dialog behind CodeBookEdit. The registry tests fill an interface of their own and
// look entries up by name and by index. The editor tests set a static hook of TInputEditDlg, which
// records the shown dialog, fills it and closes it, so that CodeBookEdit can return without a
// user. They then compare the result, the recorded dialog and the item.
QString u(const char* s) { return QString::fromUtf8(s); }

TGrfAppCodeBookRec Book(const char* Name, const char* Caption, int64_t Max = 99)
{
    TGrfAppCodeBookRec rec;
    rec.Name = u(Name);
    rec.Caption = u(Caption);
    rec.MinValue = 1;
    rec.MaxValue = Max;
    rec.MaxLevel = 2;
    return rec;
}

// Sets several flags to true so that a registered record cannot be mistaken for the empty one,
// where they are false.
TAppCompanyRec Register(const char* Name, const char* Caption, bool UseInStyle = false)
{
    TAppCompanyRec rec;
    rec.Name = u(Name);
    rec.Caption = u(Caption);
    rec.UseInStyle = UseInStyle;
    rec.IDEditable = true;
    rec.RequiredFields.IC = true;
    return rec;
}

TEST(GrfAppCodeBooks, AreFoundByNameInAnyCaseTheFirstOfDuplicates)
{
    TGrfAppInterface app;
    app.RegisterCodeBooks({Book("Druhy", "Druhy komunikací"), Book("Příčiny", "Příčiny nehod")});
    // A second call appends, and a name already in use is not refused. The new book gets index 2,
    // but a search by name stops at index 0, so only the index reaches it.
    app.RegisterCodeBooks({Book("DRUHY", "Druhy podruhé", 500)});
    EXPECT_EQ(app.GetCodeBookCount(), 3);
    EXPECT_EQ(app.GetCodeBookIndex(u("druhy")), 0);
    // The search also ignores case in accented letters, not just in plain ASCII ones.
    EXPECT_EQ(app.GetCodeBookIndex(u("PŘÍČINY")), 1);
    EXPECT_EQ(app.GetCodeBookIndex(u("Obce")), -1);
    EXPECT_EQ(app.GetCodeBookIndex(QString()), -1);
    TGrfAppCodeBookRec rec;
    ASSERT_TRUE(app.GetCodeBook(2, rec));
    EXPECT_EQ(rec.Caption, u("Druhy podruhé"));
    EXPECT_EQ(rec.MaxValue, 500);
    EXPECT_EQ(rec.MaxLevel, 2);
    // A copy: changing it leaves the registry as it was.
    rec.Caption = u("jiný");
    ASSERT_TRUE(app.GetCodeBook(2, rec));
    EXPECT_EQ(rec.Caption, u("Druhy podruhé"));
    // With three books the valid indexes are 0 to 2. Here -1 is an error, whereas GetCompany
    // answers it with an empty record.
    EXPECT_THROW(app.GetCodeBook(3, rec), ERangeError);
    EXPECT_THROW(app.GetCodeBook(-1, rec), ERangeError);
}

TEST(GrfAppCompanies, AreFoundByNameInAnyCaseTheFirstOfDuplicates)
{
    TGrfAppInterface app;
    EXPECT_EQ(app.GetCompanyCount(), 0);
    app.RegisterCompanies({Register("Dodavatelé", "Dodavatelé staveb", true)});
    app.RegisterCompanies({Register("Dodavatelé", "Druhý záznam"), Register("Správci", "Správci silnic")});
    EXPECT_EQ(app.GetCompanyCount(), 3);
    EXPECT_EQ(app.GetCompanyIndex(u("DODAVATELÉ")), 0);
    // Indexes run on across both calls: the second "Dodavatelé" is 1 and "Správci" is 2.
    EXPECT_EQ(app.GetCompanyIndex(u("správci")), 2);
    EXPECT_EQ(app.GetCompanyIndex(u("Majitelé")), -1);
    const TAppCompanyRec first = app.GetCompany(0);
    EXPECT_EQ(first.Caption, u("Dodavatelé staveb"));
    EXPECT_TRUE(first.UseInStyle);
    EXPECT_TRUE(first.IDEditable);
    EXPECT_TRUE(first.RequiredFields.IC);
    EXPECT_EQ(app.GetCompany(1).Caption, u("Druhý záznam"));
    EXPECT_THROW(app.GetCompany(3), ERangeError);
    // The first negative index that throws is -2, because -1 has a meaning of its own.
    EXPECT_THROW(app.GetCompany(-2), ERangeError);
}

TEST(GrfAppCompanies, MinusOneIsTheEmptyRecord)
{
    TGrfAppInterface app;
    // One filled company is registered first, so the empty answer for -1 cannot come from an empty
    // registry or from the first entry.
    app.RegisterCompanies({Register("Dodavatelé", "Dodavatelé staveb", true)});
    const TAppCompanyRec empty = app.GetCompany(-1);
    EXPECT_TRUE(empty.Name.isEmpty());
    EXPECT_TRUE(empty.Caption.isEmpty());
    EXPECT_FALSE(empty.ReadOnly || empty.IDEditable || empty.PublicIDEditable || empty.UseInStyle);
    EXPECT_FALSE(empty.CanBeDuplicateFields.Name || empty.CanBeDuplicateFields.PersonName ||
                 empty.CanBeDuplicateFields.RC);
    const TRequiredFieldsRec& r = empty.RequiredFields;
    EXPECT_FALSE(r.PersonName || r.IC || r.RC || r.DIC || r.Street || r.Village || r.PSC);
}

TEST(GrfAppCodeBooks, ItemHooksGiveTheKernelsAnswers)
{
    TGrfAppInterface app;
    IStreamPtr data = NewMemoryIStream(QByteArrayLiteral("data"));
    // A second pointer to the same stream. The comparison after the edit is by identity: a refused
    // edit must leave the caller's pointer on the same object.
    const IStreamPtr before = data;
    EXPECT_FALSE(app.CodeBookDataEnabled(u("Druhy"), true));
    EXPECT_FALSE(app.CodeBookDataEdit(u("Druhy"), 5, data));
    EXPECT_EQ(data, before);
    EXPECT_TRUE(app.CodeBookDataText(u("Druhy"), data).isEmpty());
    EXPECT_EQ(app.CodeBookDataImageIndex(u("Druhy"), data, cbikState2), -1);
    TCodeBookRec item;
    item.CodeBookName = u("Druhy");
    item.Code = 5;
    // Even a fixed item may be deleted as far as this hook is concerned; the flag does not change
    // its answer.
    item.Fixed = true;
    EXPECT_TRUE(app.CanDeleteCodeBookItem(item));
    EXPECT_TRUE(app.CanDeleteCompany(u("Dodavatelé"), 7));
}

// ---------------------------------------------------------------- the item editor

// What the editor showed, and the way it was left.
struct TEditorRun
{
    QString Title;
    QStringList Labels;
    int Rows = 0;
    int TextMaxLength = 0;
    bool TextFocused = false;
    // Tells whether OK closed the dialog although the name was empty.
    bool OkWithoutText = false;
};

class CodeBookEditor : public testing::Test
{
public:
    // The hook is static and refers to this fixture and to locals of Edit, so it must not remain
    // set for a dialog opened by a later test.
    void TearDown() override { TInputEditDlg::OnShownForTest = nullptr; }

    // Runs the editor; Answer fills and leaves the dialog.
    bool Edit(TCodeBookAction Action, const std::function<void(TInputEditDlg&)>& Answer)
    {
        // Runs while CodeBookEdit is waiting for its dialog, which keeps the captured references
        // valid. The dialog's state is recorded before Answer changes it, and Answer has to close
        // the dialog or the call does not return.
        TInputEditDlg::OnShownForTest = [&](TInputEditDlg& d) {
            Run.Title = d.windowTitle();
            Run.Rows = d.RowCount();
            for (int i = 0; i < d.RowCount(); ++i)
                if (auto* l = d.Panel1()->findChild<QLabel*>(QStringLiteral("Lab%1").arg(i)))
                    Run.Labels << l->text();
            // Row 1 is the name. If it were another kind of control, the length would stay 0 and
            // the focus false, and the test of the shown dialog would fail.
            if (auto* text = dynamic_cast<TcrCustomEdit*>(d.RowControl(1))) {
                Run.TextMaxLength = text->MaxLength();
                // A widget has the real focus only in an active window. The second test accepts
                // the widget the dialog would give the focus to, for platforms that do not
                // activate the window.
                Run.TextFocused = text->hasFocus() || d.focusWidget() == text;
            }
            Answer(d);
        };
        return App.CodeBookEdit(Action, Item, u("Druh komunikace"));
    }

    TGrfAppInterface App;
    // The starting values differ from what the tests type in, so an item that was stored can be
    // told from one left alone.
    TCodeBookRec Item = [] {
        TCodeBookRec r;
        r.CodeBookName = QStringLiteral("Druhy");
        r.Code = 12;
        r.Text = QString::fromUtf8("Silnice");
        r.Active = true;
        return r;
    }();
    TEditorRun Run;
};

TEST_F(CodeBookEditor, AsksCodeNameAndActiveAndStoresThemOnOk)
{
    const bool ok = Edit(cbaEdit, [](TInputEditDlg& d) {
        // Rows are addressed by position: 0 is the code, 1 the name and 2 the active flag. All
        // three are changed, so each has to travel back into Item.
        qobject_cast<QLineEdit*>(d.RowControl(0))->setText(QStringLiteral("15"));
        auto* text = qobject_cast<QLineEdit*>(d.RowControl(1));
        text->setText(QString::fromUtf8("Dálnice"));
        qobject_cast<QCheckBox*>(d.RowControl(2))->setChecked(false);
        QTest::mouseClick(d.OkBtn(), Qt::LeftButton);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(Run.Title, u("Druh komunikace"));
    EXPECT_EQ(Run.Rows, 3);
    EXPECT_EQ(Run.Labels, (QStringList{u("Kód"), u("Název"), u("Aktivní")}));
    EXPECT_EQ(Run.TextMaxLength, 64);
    EXPECT_TRUE(Run.TextFocused);
    EXPECT_EQ(Item.Code, 15);
    EXPECT_EQ(Item.Text, u("Dálnice"));
    EXPECT_FALSE(Item.Active);
}

TEST_F(CodeBookEditor, TheNameIsRequired)
{
    const bool ok = Edit(cbaInsert, [this](TInputEditDlg& d) {
        qobject_cast<QLineEdit*>(d.RowControl(1))->clear();
        QTest::mouseClick(d.OkBtn(), Qt::LeftButton);
        // OK with an empty name must leave the dialog open, so it is looked at before Cancel
        // closes it. Without that last click the editor would go on waiting.
        Run.OkWithoutText = !d.isVisible();
        QTest::mouseClick(d.CancelBtn(), Qt::LeftButton);
    });
    EXPECT_FALSE(ok);
    EXPECT_FALSE(Run.OkWithoutText);
    EXPECT_EQ(Item.Text, u("Silnice"));
}

TEST_F(CodeBookEditor, CancelAnswersFalseAndKeepsTheItem)
{
    const bool ok = Edit(cbaInsert, [](TInputEditDlg& d) {
        qobject_cast<QLineEdit*>(d.RowControl(1))->setText(QStringLiteral("Jinak"));
        QTest::mouseClick(d.CancelBtn(), Qt::LeftButton);
    });
    EXPECT_FALSE(ok);
    // The changed name was typed but not confirmed, so the item keeps its code 12, its name and
    // its active flag.
    EXPECT_EQ(Item.Code, 12);
    EXPECT_EQ(Item.Text, u("Silnice"));
    EXPECT_TRUE(Item.Active);
}

} // namespace

} // namespace grfappinterfacecodebookstest
