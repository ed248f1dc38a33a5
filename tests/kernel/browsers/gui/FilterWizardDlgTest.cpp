// The filter wizard offscreen over real tables of the embedded engine and the
// real template manager: the condition tree, the value prompts answered
// through the input dialog's seam, the questions through the message seam,
// stored filters, captions, the pickers with stand-in layers, and a filter
// saved by one user, opened by another and applied by the browser form.
#include "kernel/browsers/gui/FilterWizardDlg.h"

#include "BrowserFormSupport.h"
#include "FilterWizardWorld.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/ServiceTypes.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/browsers/gui/BrowserDlg.h"
#include "kernel/browsers/gui/BrwCompanyFile.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/CrTimeEdit.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "support/ScriptedMessages.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <ostream>

namespace filterwizarddlgtest {

namespace {

// Passed to the wizard, the template manager and the browser form alike, so a filter saved under
// it is found again.
const QString Group = QStringLiteral("Nehody");

// ---------------------------------------------------------------- stand-ins

// The graphic-file application: the specif mode of the filters and one
// special filter of the parcel column "Parcela".
class TApp : public IGrfAppInterface
{
public:
    // A test may change it while a dialog exists; the dialog asks for it again when it loads
    // template data.
    int Mode = gsmHide;
    // One company code book, "Pojistovny".
    int GetCompanyCount() override { return 1; }
    // Any name maps to the one company book, so the lookup never fails.
    int GetCompanyIndex(const QString&) override { return 0; }
    TAppCompanyRec GetCompany(int) override
    {
        TAppCompanyRec r;
        r.Name = QStringLiteral("Pojistovny");
        r.Caption = QStringLiteral("Pojišťovny");
        return r;
    }
    int GrfSpecifMode() override { return Mode; }
    QList<TSpecialFilter> RegisterSpecialFiltres(const QString& FieldName) override
    {
        // Any other column gets no special filter, so the "Parcel" condition appears only under a
        // field named Parcela.
        if (FieldName != QStringLiteral("Parcela"))
            return {};
        TSpecialFilter f;
        f.Symbol = QStringLiteral("Parcel");
        // %VDS% is the placeholder for the chosen value, as in the texts of the date conditions,
        // which keep it until a value is entered.
        f.Text = QStringLiteral("= %VDS%");
        f.Filter = QStringLiteral("%FDS%=%VDS%");
        return {f};
    }
};

class TGrf : public ILayerGRF
{
public:
    // Open to the tests, which switch the specif mode through it.
    std::shared_ptr<TApp> App = std::make_shared<TApp>();
    IGrfAppInterfacePtr GetApp() override { return App; }
};

// A municipality layer whose choice is set by the test.
class TVillages : public ILayerVlg
{
public:
    // The answer that the next MultiSelect gives.
    QList<uint32_t> Chosen;
    // The numbers the last MultiSelect was handed, which shows what choice the picker started
    // from.
    QList<uint32_t> Offered;
    QString GetName(int32_t Number, const QString& Default) override
    {
        static const std::map<int32_t, QString> names{{1, QStringLiteral("Praha")}, {2, QStringLiteral("Brno")}};
        const auto i = names.find(Number);
        // A number outside these two gives back the caller's default.
        return i == names.end() ? Default : i->second;
    }
    bool MultiSelect(QList<uint32_t>& Numbers) override
    {
        // The incoming numbers must be copied before the list is overwritten with the answer,
        // since the same reference carries both.
        Offered = Numbers;
        Numbers = Chosen;
        return true;
    }
    // The rest only completes the interface; the picker test goes through MultiSelect and GetName.
    int32_t GetNumber(const QString&) override { return 0; }
    bool Select(int32_t&) override { return false; }
    bool ExistsDataFile() override { return true; }
};

class TLayers : public ILayerMgr
{
public:
    std::shared_ptr<TGrf> Grf = std::make_shared<TGrf>();
    // Empty unless a test adds a layer. A type that isn't there gives null, which is how the
    // missing-layer cases get their warning.
    std::map<TLayerType, std::shared_ptr<ILayerComm>> Layers;
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Type) override
    {
        const auto i = Layers.find(Type);
        return i == Layers.end() ? nullptr : i->second;
    }
    ILayerGRFPtr GetGrf() override { return Grf; }
};

// ---------------------------------------------------------------- prompts

// One row of an input dialog as the user sees it.
QString DescribeRow(TInputEditDlg& Dlg, int Row)
{
    // The result is label, colon, control. A spin row, for example, reads ":num w60 -23..23 step1
    // hodiny", with an empty label before the colon.
    QString s;
    if (auto* label = Dlg.findChild<QLabel*>(QStringLiteral("Lab%1").arg(Row)))
        s += label->text();
    s += u':';
    QWidget* control = Dlg.RowControl(Row);
    // The control's class decides the form of the text, and the first cast that fits wins. A row
    // without a known control keeps only its label and colon.
    if (auto* date = dynamic_cast<TcrDateEdit*>(control)) {
        s += QStringLiteral("date=") + DateToStr(date->Date());
    } else if (auto* time = dynamic_cast<TcrTimeEdit*>(control)) {
        s += QStringLiteral("time=") + TimeToStr(time->Time());
    } else if (auto* number = dynamic_cast<TcrNumericEdit*>(control)) {
        s += QStringLiteral("num w%1").arg(control->width());
        const QVariant min = number->MinValue();
        const QVariant max = number->MaxValue();
        // One valid bound is enough to print the range; with neither, as in the day-offset
        // prompts, it is left out. Floats are printed with 17 digits, enough to tell any two
        // doubles apart.
        if (min.isValid() || max.isValid())
            s += number->NumberType() == ntFloat
                     ? QStringLiteral(" %1..%2").arg(min.toDouble(), 0, 'g', 17).arg(max.toDouble(), 0, 'g', 17)
                     : QStringLiteral(" %1..%2").arg(min.toLongLong()).arg(max.toLongLong());
        // The decimals are shown for floats alone: 6 for the plain columns, 2 for a currency.
        if (number->NumberType() == ntFloat)
            s += QStringLiteral(" d%1").arg(number->Decimal());
        // A spin edit is looked for within the numeric branch because it is a numeric edit as
        // well, with a step on top.
        if (auto* spin = dynamic_cast<TcrSpinEdit*>(control))
            s += QStringLiteral(" step%1").arg(spin->Increment());
        // The units stand in a label of their own beside the control and are left out when it is
        // missing or empty.
        if (auto* units = Dlg.findChild<QLabel*>(QStringLiteral("Units%1").arg(Row)); units && !units->text().isEmpty())
            s += u' ' + units->text();
    } else if (auto* edit = dynamic_cast<TcrEdit*>(control)) {
        s += QStringLiteral("text w%1 max%2").arg(control->width()).arg(edit->MaxLength());
        if (edit->IndicateAsRequired())
            s += QStringLiteral(" req");
    }
    return s;
}

// Types an answer into a row: a number, a text, a date "d.M.yyyy" or a
// time "H:mm:ss".
void Answer(TInputEditDlg& Dlg, int Row, const QString& Value)
{
    QWidget* control = Dlg.RowControl(Row);
    // Receives the parsed date or time; an answer that can't be parsed fails the test before the
    // control is touched.
    TDateTime moment = 0;
    if (auto* date = dynamic_cast<TcrDateEdit*>(control)) {
        ASSERT_TRUE(TryStrToDate(Value, moment)) << Value.toStdString();
        date->SetDate(moment);
    } else if (auto* time = dynamic_cast<TcrTimeEdit*>(control)) {
        ASSERT_TRUE(TryStrToTime(Value, moment)) << Value.toStdString();
        time->SetTime(moment);
    } else if (auto* number = dynamic_cast<TcrNumericEdit*>(control)) {
        // Whole numbers go through a 64-bit integer, so 3000000000 for an unsigned 32-bit column
        // and -9000000000 for a 64-bit one arrive unchanged.
        if (number->NumberType() == ntFloat)
            number->SetValue(Value.toDouble());
        else
            number->SetValue(QVariant::fromValue(Value.toLongLong()));
    } else if (auto* edit = dynamic_cast<QLineEdit*>(control)) {
        // The line edit comes last and takes the text as it is, with no parsing.
        edit->setText(Value);
    } else {
        ADD_FAILURE() << "no control in row " << Row;
    }
}

// Answers the input dialogs shown while it lives, in order: each answer
// gives the values of the rows ("|" between rows) and OK, or Cancel when it
// is "<cancel>". Every dialog is recorded as its caption and its rows.
class TPrompts
{
public:
    // Used up from the front, one entry per dialog. They must be queued before the action that
    // opens the dialog, because the hook runs inside it.
    std::deque<QString> Answers;
    // One line per dialog in the form "caption|row|row", such as "Datum|od dne:date=5.3.2026".
    QStringList Shown;

    // Keeps the hook that was set before, so that objects of this class can nest and the
    // destructor gives it back.
    TPrompts() : FPrevious(TInputEditDlg::OnShownForTest)
    {
        // Captures this, so the object must stay where it is as long as the hook is set.
        TInputEditDlg::OnShownForTest = [this](TInputEditDlg& d) {
            QStringList rows;
            for (int i = 0; i < d.RowCount(); ++i)
                rows << DescribeRow(d, i);
            // Recorded before any answer is typed, so the line shows the values the dialog opened
            // with.
            Shown << d.windowTitle() + u'|' + rows.join(u'|');
            // An empty queue counts as a cancel. An unexpected dialog is thus closed and still
            // recorded, and its modal loop can't hold up the test.
            const QString a = Answers.empty() ? QStringLiteral("<cancel>") : Answers.front();
            if (!Answers.empty())
                Answers.pop_front();
            if (a == QStringLiteral("<cancel>")) {
                d.CancelBtn()->click();
                return;
            }
            // One value per row: "5.3.2026|7:15:00" fills the date row and then the time row. The
            // loop stops at the shorter of the two counts, so rows without a value keep what they
            // show.
            const QStringList values = a.split(u'|');
            for (int i = 0; i < values.size() && i < d.RowCount(); ++i)
                Answer(d, i, values[i]);
            d.OkBtn()->click();
        };
    }
    ~TPrompts() { TInputEditDlg::OnShownForTest = FPrevious; }
    // The hook stays bound to the first object, so the destructor of a copy would unhook that one
    // too early.
    TPrompts(const TPrompts&) = delete;
    TPrompts& operator=(const TPrompts&) = delete;

private:
    std::function<void(TInputEditDlg&)> FPrevious;
};

// The defaults leave the column's own type in force and its node visible, so a test names only
// what differs.
TWizardField Wizard(const QString& Name, TWizardDataType Type = wtUnchanged, TWizardVisible Visible = wvShow)
{
    TWizardField w;
    w.Name = Name;
    w.DataType = Type;
    w.Visible = Visible;
    return w;
}

TidaField FieldOf(const IidaTablePtr& Table, const QString& Name)
{
    for (const TidaField& f : Table->GetFieldList())
        if (f.Name == Name)
            return f;
    // An empty field goes back to the caller after the failure is recorded.
    ADD_FAILURE() << "no field " << Name.toStdString();
    return TidaField();
}

// Base of the case structs; gtest prints and names a case by it. As a base it needs its own braces
// in the tables, as in {{"Byte"}, ...}.
struct TNamedCase
{
    const char* Name;
};

// The constraint keeps this overload to the case structs, so gtest goes on printing other types
// its own way.
template <class T>
    requires std::derived_from<T, TNamedCase>
void PrintTo(const T& c, std::ostream* os)
{
    *os << c.Name;
}

template <class T>
std::string CaseName(const testing::TestParamInfo<T>& i)
{
    return i.param.Name;
}

// ---------------------------------------------------------------- fixture

class FilterWizardTest
{
protected:
    // Called from SetUp of the fixtures below. This class doesn't derive from testing::Test, since
    // the parameterised fixtures already bring that base through TestWithParam.
    void Start()
    {
        World = std::make_unique<FilterWizardWorld>();
        Map->SetLayers(Layers);
    }
    void Finish()
    {
        Layers.reset();
        World.reset();
    }

    // A dialog over the fields, filled from Data as the show fills it.
    static std::unique_ptr<TFilterWizardDlg> Dialog(const TidaFields& Fields, const TWizardFields& Wizards,
                                                    const QString& Data = QString())
    {
        // The fields are set first, because loading the data builds the nodes from them; empty
        // data gives a tree with nothing ticked.
        auto d = std::make_unique<TFilterWizardDlg>();
        d->SetFields(Fields, Wizards);
        d->LoadTemplateData(Data);
        return d;
    }
    // The dialog over the accidents, all five columns shown.
    std::unique_ptr<TFilterWizardDlg> AccidentsDialog(const QString& Data = QString())
    {
        return Dialog(World->Accidents()->GetFieldList(), AccidentWizards(), Data);
    }
    static TWizardFields AccidentWizards()
    {
        return {Wizard(QStringLiteral("Id")), Wizard(QStringLiteral("Datum")), Wizard(QStringLiteral("Popis")),
                Wizard(QStringLiteral("Skoda")), Wizard(QStringLiteral("Obec"))};
    }
    static void Tick(TFilterWizardDlg& D, const char* Field, const char* Key, bool Checked = true)
    {
        // Setting the check state runs the dialog's own handling, so prompts and questions open
        // inside this call and their answers must be queued by then.
        PVirtualNode n = D.FindNode(QString::fromUtf8(Field), QString::fromUtf8(Key));
        ASSERT_TRUE(n) << Field << "/" << Key;
        D.Tree->SetCheckState(n, Checked ? csCheckedNormal : csUncheckedNormal);
    }
    static bool Ticked(TFilterWizardDlg& D, const char* Field, const char* Key)
    {
        PVirtualNode n = D.FindNode(QString::fromUtf8(Field), QString::fromUtf8(Key));
        // The null check comes first: a condition that has no node counts as not ticked.
        return n && D.Tree->CheckState(n) == csCheckedNormal;
    }
    static const TFilterNodeData& Data(TFilterWizardDlg& D, const char* Field, const char* Key)
    {
        // Static, because a reference to it is returned when the node isn't found.
        static const TFilterNodeData none;
        const TFilterNode* n = D.NodeData(D.FindNode(QString::fromUtf8(Field), QString::fromUtf8(Key)));
        return n ? n->Data : none;
    }
    static QString Text(TFilterWizardDlg& D) { return D.FilterEdi->toPlainText(); }
    static QStringList RootTexts(TFilterWizardDlg& D)
    {
        QStringList texts;
        for (PVirtualNode n = D.Tree->GetFirstChild(D.Tree->RootNode()); n; n = D.Tree->GetNextSibling(n))
            texts << D.Tree->Text(n, 0);
        return texts;
    }

    std::unique_ptr<FilterWizardWorld> World;
    std::shared_ptr<TLayers> Layers = std::make_shared<TLayers>();
};

class FilterWizardDlgTest : public testing::Test, protected FilterWizardTest
{
protected:
    void SetUp() override { Start(); }
    void TearDown() override { Finish(); }
};

// ---------------------------------------------------------------- the tree

TEST_F(FilterWizardDlgTest, NodesOnlyForEligibleFieldsInTheirOrder)
{
    TidaFields fields = World->Accidents()->GetFieldList();
    TWizardFields wizards = AccidentWizards();
    // Adds a field and its wizard entry together, so that each added column is known to both
    // lists.
    auto add = [&](const char* Name, TidaFieldType Type, TidaFieldMode Mode, const char* Caption,
                   TWizardDataType WizardType, TWizardVisible Visible = wvShow) {
        fields << TidaField::Make(QString::fromUtf8(Name), QString(), Type, 0, Mode, QString::fromUtf8(Caption));
        wizards << Wizard(QString::fromUtf8(Name), WizardType, Visible);
    };
    // The first three must give no node: one is calculated, one is never visible and one is the
    // specif field, which the mode hides.
    add("Vypocet", idaInt32, fmCalculated, "Výpočet", wtUnchanged);
    add("Skryte", idaInt32, fmData, "Skryté", wtUnchanged, wvNever);
    add("Specif", idaInt32, fmData, "Specifikace", wtGrfSpecif);
    // The four corner fields together make one node, captioned "Meze objektu", which is found
    // under the first of them, Y1.
    add("Y1", idaInt32, fmData, "Y1", wtRectY1);
    add("X1", idaInt32, fmData, "X1", wtRectX1);
    add("Y2", idaInt32, fmData, "Y2", wtRectY2);
    add("X2", idaInt32, fmData, "X2", wtRectX2);
    // Captions that start with numbers check the sorting: "2 Typ" must come before "10 Druh",
    // though a plain text comparison would put 10 first, and both follow the captions that start
    // with letters.
    add("Druh", idaInt32, fmData, "10 Druh", wtUnchanged);
    add("Typ", idaInt32, fmData, "2 Typ", wtUnchanged);
    Layers->Grf->App->Mode = gsmHide;
    auto d = Dialog(fields, wizards);
    EXPECT_EQ(RootTexts(*d), (QStringList{"Číslo", "Datum", "Meze objektu", "Obec", "Popis", "Škoda", "2 Typ",
                                          "10 Druh"}));
    // The field's type follows its text; conditions keep the catalogue's order.
    PVirtualNode popis = d->FindNode(QStringLiteral("Popis"));
    EXPECT_EQ(d->Tree->DoGetText(popis, 0, ttStatic), QStringLiteral("- ") + FieldTypeCaptions[idaUniString]);
    PVirtualNode bounds = d->FindNode(QStringLiteral("Y1"));
    EXPECT_EQ(d->Tree->DoGetText(bounds, 0, ttStatic), QStringLiteral("- ") + WizardDataTypeCaptions[wtRectY1]);
    QStringList keys;
    for (PVirtualNode n = d->Tree->GetFirstChild(bounds); n; n = d->Tree->GetNextSibling(n))
        keys << d->NodeData(n)->Data.Key;
    EXPECT_EQ(keys, (QStringList{"InsideActiveWindow", "TrenchActiveWindow", "InsideWorkingRect",
                                 "OutsideWorkingRect"}));
    EXPECT_EQ(d->Tree->CheckType(d->FindNode(QStringLiteral("Y1"), QStringLiteral("InsideWorkingRect"))),
              ctTriStateCheckBox);
    // The field's own node has no box; the conditions under it are what the user ticks.
    EXPECT_EQ(d->Tree->CheckType(bounds), vt::ctNone);

    // With the specif shown as numbers its field comes back.
    Layers->Grf->App->Mode = gsmNumber;
    // Loading again rebuilds the tree, and the mode is asked anew.
    d->LoadTemplateData(QString());
    EXPECT_TRUE(RootTexts(*d).contains(QStringLiteral("Specifikace")));
}

TEST_F(FilterWizardDlgTest, AnActiveFieldIsBlueAndBoldAndItsTypeItalic)
{
    TPrompts prompts;
    prompts.Answers = {QStringLiteral("3")};
    auto d = AccidentsDialog();
    PVirtualNode id = d->FindNode(QStringLiteral("Id"));
    QImage image(10, 10, QImage::Format_ARGB32);
    // Each call gets a fresh painter with a black pen, so the colour and font in the result are
    // what DoPaintText set.
    auto paint = [&](TVSTTextType Type) {
        QPainter p(&image);
        p.setPen(Qt::black);
        d->Tree->DoPaintText(id, p, 0, Type);
        return std::make_tuple(p.pen().color(), p.font().bold(), p.font().italic());
    };
    EXPECT_EQ(paint(ttNormal), std::make_tuple(QColor(Qt::black), false, false));
    // The tick takes the queued 3 and makes the condition active, which the field above it shows
    // by its colour and weight.
    Tick(*d, "Id", "Equal");
    EXPECT_EQ(paint(ttNormal), std::make_tuple(QColor(Qt::blue), true, false));
    EXPECT_EQ(paint(ttStatic), std::make_tuple(QColor(Qt::blue), true, true));
    // The condition shows its value in place of the placeholder.
    EXPECT_EQ(d->Tree->Text(d->FindNode(QStringLiteral("Id"), QStringLiteral("Equal")), 0), QStringLiteral("= 3"));
}

// ---------------------------------------------------------------- typed text

TEST_F(FilterWizardDlgTest, TypedTextIsReplacedOnlyWhenTheUserAgrees)
{
    TScriptedMessages answers;
    TPrompts prompts;
    auto d = AccidentsDialog();
    EXPECT_FALSE(d->OKBtn->isEnabled());
    // Text set in the editor counts as typed by the user: Original becomes true, and from now on
    // the tree must ask before it replaces the text.
    d->FilterEdi->setPlainText(QStringLiteral("\"Id\" = 99"));
    EXPECT_TRUE(d->Original());
    EXPECT_TRUE(d->OKBtn->isEnabled());

    // Yes: the text built from the tree replaces the typed one.
    answers.Script = {'Y'};
    prompts.Answers = {QStringLiteral("3")};
    Tick(*d, "Id", "Equal");
    EXPECT_EQ(answers.Texts, QStringList{QStringLiteral("Vepsané změny ve filtrovacím dotazu budou smazány.")});
    EXPECT_EQ(Text(*d), QStringLiteral("\"Id\"=3"));
    // The text comes from the tree again, so it no longer counts as typed.
    EXPECT_FALSE(d->Original());

    // No: the tick is undone and the typed text stays.
    d->FilterEdi->setPlainText(QStringLiteral("\"Id\" < 5"));
    answers.Script = {'N'};
    answers.Texts.clear();
    // Queued so that a value can be entered at all; after the No neither the value nor the tick
    // may remain.
    prompts.Answers = {QStringLiteral("Sr")};
    Tick(*d, "Popis", "Start");
    EXPECT_EQ(answers.Texts.size(), 1);
    EXPECT_FALSE(Ticked(*d, "Popis", "Start"));
    EXPECT_FALSE(Data(*d, "Popis", "Start").Active);
    EXPECT_EQ(Data(*d, "Popis", "Start").Value, QString());
    EXPECT_EQ(Text(*d), QStringLiteral("\"Id\" < 5"));
    EXPECT_TRUE(d->Original());

    // Unticking an active condition and answering No: it stays active and
    // its box is ticked again.
    answers.Script = {'N'};
    Tick(*d, "Id", "Equal", false);
    EXPECT_TRUE(Ticked(*d, "Id", "Equal"));
    EXPECT_TRUE(Data(*d, "Id", "Equal").Active);
    EXPECT_EQ(Data(*d, "Id", "Equal").Value, QStringLiteral("3"));
    EXPECT_EQ(Text(*d), QStringLiteral("\"Id\" < 5"));

    // OK only while there is a text.
    d->FilterEdi->clear();
    EXPECT_FALSE(d->OKBtn->isEnabled());
    answers.Script = {'Y'};
    // "Id" = 3 was the last active condition, so the rebuilt text is empty and OK is off again.
    Tick(*d, "Id", "Equal", false);
    EXPECT_FALSE(Ticked(*d, "Id", "Equal"));
    EXPECT_EQ(Text(*d), QString());
    EXPECT_FALSE(d->OKBtn->isEnabled());
}

// ---------------------------------------------------------------- asking again

TEST_F(FilterWizardDlgTest, ADoubleClickAsksAgainAndACancelKeepsTheValue)
{
    TScopedTimeZone zone("Europe/Prague");
    // Together with the zone this fixes today as 10.3.2026, the date that a prompt without an
    // earlier value starts from.
    TScopedClock clock(QDateTime(QDate(2026, 3, 10), QTime(12, 0), QTimeZone("Europe/Prague")));
    TPrompts prompts;
    auto d = AccidentsDialog();
    prompts.Answers = {QStringLiteral("5.3.2026")};
    Tick(*d, "Datum", "AfterDate");
    EXPECT_EQ(Data(*d, "Datum", "AfterDate").Value, QStringLiteral("5.3.2026"));
    // Kept to prove that a cancel leaves the query unchanged to the letter and that a new answer
    // alters it.
    const QString built = Text(*d);
    EXPECT_TRUE(built.startsWith(QStringLiteral("\"Datum\">="))) << built.toStdString();

    // Asked again from the stored date; Cancel keeps it.
    d->Tree->SetFocusedNode(d->FindNode(QStringLiteral("Datum"), QStringLiteral("AfterDate")));
    prompts.Answers = {QStringLiteral("<cancel>")};
    d->TreeDblClick();
    ASSERT_EQ(prompts.Shown.size(), 2);
    EXPECT_EQ(prompts.Shown[1], QStringLiteral("Datum|od dne:date=5.3.2026"));
    EXPECT_TRUE(Ticked(*d, "Datum", "AfterDate"));
    EXPECT_EQ(Data(*d, "Datum", "AfterDate").Value, QStringLiteral("5.3.2026"));
    EXPECT_EQ(Data(*d, "Datum", "AfterDate").Text, QStringLiteral("od 5.3.2026"));
    EXPECT_EQ(Text(*d), built);

    // And a new answer replaces it.
    prompts.Answers = {QStringLiteral("7.3.2026")};
    d->TreeDblClick();
    EXPECT_EQ(Data(*d, "Datum", "AfterDate").Value, QStringLiteral("7.3.2026"));
    EXPECT_NE(Text(*d), built);

    // A cancelled first tick leaves nothing behind; an unticked condition
    // double-clicked is ticked and asked.
    const QString before = Text(*d);
    d->Tree->SetFocusedNode(d->FindNode(QStringLiteral("Datum"), QStringLiteral("BeforeDate")));
    prompts.Answers = {QStringLiteral("<cancel>")};
    d->TreeDblClick();
    EXPECT_EQ(prompts.Shown.last(), QStringLiteral("Datum|do dne:date=10.3.2026"));
    EXPECT_FALSE(Ticked(*d, "Datum", "BeforeDate"));
    EXPECT_FALSE(Data(*d, "Datum", "BeforeDate").Active);
    EXPECT_EQ(Data(*d, "Datum", "BeforeDate").Value, QString());
    // The text is back to its template with the placeholder, so no half-entered value shows in the
    // tree.
    EXPECT_EQ(Data(*d, "Datum", "BeforeDate").Text, QStringLiteral("do%VDS%"));
    EXPECT_EQ(Text(*d), before);
}

TEST_F(FilterWizardDlgTest, SpaceTogglesTheOtherSelectedConditions)
{
    TPrompts prompts;
    // The answers are taken in order: 2 goes to More, 6 to Less.
    prompts.Answers = {QStringLiteral("2"), QStringLiteral("6")};
    auto d = AccidentsDialog();
    PVirtualNode more = d->FindNode(QStringLiteral("Id"), QStringLiteral("More"));
    PVirtualNode less = d->FindNode(QStringLiteral("Id"), QStringLiteral("Less"));
    PVirtualNode focused = d->FindNode(QStringLiteral("Id"), QStringLiteral("Equal"));
    d->Tree->SetSelected(more, true);
    d->Tree->SetSelected(less, true);
    d->Tree->SetFocusedNode(focused);
    // Selected once more after the focus has moved, so both are in the selection at the key press
    // whatever the move did to it.
    d->Tree->SetSelected(more, true);
    d->Tree->SetSelected(less, true);
    d->TreeKeyUp(Qt::Key_Space);
    EXPECT_TRUE(Ticked(*d, "Id", "More"));
    EXPECT_TRUE(Ticked(*d, "Id", "Less"));
    // The key handler leaves the focused condition alone, so two answers are enough.
    EXPECT_FALSE(Ticked(*d, "Id", "Equal"));
    // Two conditions on the same field are joined by OR; conditions on different fields are joined
    // by AND.
    EXPECT_EQ(Text(*d), QStringLiteral("(\"Id\">2) OR (\"Id\"<6)"));
}

// ---------------------------------------------------------------- prompts of every type

struct PromptCase : TNamedCase
{
    const char* Field;
    TWizardDataType Type;
    // Key of the condition; together with the field name it finds the node.
    const char* Key;
    const char* Answer;
    // The prompt as caption|rows, "" for none.
    const char* Prompt;
    // The value as stored in the node, which may be rounded: 12.3456 becomes 12.346.
    const char* Value;
};

class FilterWizardPrompts : public testing::TestWithParam<PromptCase>, protected FilterWizardTest
{
protected:
    void SetUp() override { Start(); }
    void TearDown() override { Finish(); }
};

TEST_P(FilterWizardPrompts, AskAndEnter)
{
    const PromptCase& c = GetParam();
    const QString field = QString::fromUtf8(c.Field);
    // Without this mode the specif field would have no node to tick.
    Layers->Grf->App->Mode = gsmNumber;
    TPrompts prompts;
    prompts.Answers = {QString::fromUtf8(c.Answer)};
    // One column alone, so the query can come only from the condition under test.
    auto d = Dialog({FieldOf(World->Types(), field)}, {Wizard(field, c.Type)});
    Tick(*d, c.Field, c.Key);
    const QString prompt = QString::fromUtf8(c.Prompt);
    // A condition without a prompt must open no dialog; the unused answer then just stays in the
    // queue.
    EXPECT_EQ(prompts.Shown, prompt.isEmpty() ? QStringList() : QStringList{prompt});
    EXPECT_TRUE(Ticked(*d, c.Field, c.Key));
    EXPECT_EQ(Data(*d, c.Field, c.Key).Value, QString::fromUtf8(c.Value));
    EXPECT_FALSE(Text(*d).isEmpty());
}

// Each row follows one column type from its prompt to its stored value. Byte, for example, offers
// 0..255 and keeps "200". An Int32 column offers its full range by default but 0..2147483647 once
// the wizard type is wtGrfNumber, so the limits follow both types.
const PromptCase PromptCases[] = {
    {{"Byte"}, "Byte", wtUnchanged, "Equal", "200", "Byte|= :num w50 0..255", "200"},
    {{"Word16"}, "Word16", wtUnchanged, "More", "60000", "Word16|> :num w50 0..65535", "60000"},
    // The whole unsigned range, above the signed 32-bit one.
    {{"Word32"}, "Word32", wtUnchanged, "Equal", "3000000000", "Word32|= :num w50 0..4294967295", "3000000000"},
    {{"Int8"}, "Int8", wtUnchanged, "Less", "-5", "Int8|< :num w50 -128..127", "-5"},
    {{"Int16"}, "Int16", wtUnchanged, "Equal", "-30000", "Int16|= :num w50 -32768..32767", "-30000"},
    {{"Int32"}, "Int32", wtUnchanged, "Different", "70000", "Int32|<> :num w100 -2147483648..2147483647", "70000"},
    {{"Int64"}, "Int64", wtUnchanged, "Equal", "-9000000000",
     "Int64|= :num w100 -9223372036854775808..9223372036854775807", "-9000000000"},
    {{"Single"}, "Single", wtUnchanged, "More", "1.25",
     "Single|> :num w100 -3.4028234663852886e+38..3.4028234663852886e+38 d6", "1.25"},
    {{"Double"}, "Double", wtUnchanged, "LessEqual", "2.5",
     "Double|<= :num w100 -1.7976931348623157e+308..1.7976931348623157e+308 d6", "2.5"},
    // A positive value: the range of a double, not up to 0.
    {{"Extended"}, "Extended", wtUnchanged, "MoreEqual", "12.3456",
     "Extended|>= :num w100 -1.7976931348623157e+308..1.7976931348623157e+308 d6", "12.346"},
    {{"UniChar"}, "UniChar", wtUnchanged, "Equal", "A", "UniChar|= :text w20 max1 req", "A"},
    {{"AnsiChar"}, "AnsiChar", wtUnchanged, "Equal", "B", "AnsiChar|= :text w20 max1 req", "B"},
    {{"UniString"}, "UniString", wtUnchanged, "Start", "Sr", "UniString|začíná :text w200 max0 req", "Sr"},
    {{"AnsiString"}, "AnsiString", wtUnchanged, "NotContain", "x", "AnsiString|neobsahuje :text w200 max0 req",
     "x"},
    {{"MemoContain"}, "UniText", wtUnchanged, "Contain", "led", "UniText|obsahuje :text w200 max0 req", "led"},
    {{"MemoNonContain"}, "AnsiText", wtUnchanged, "NonContain", "sníh", "AnsiText|neobsahuje :text w200 max0 req",
     "sníh"},
    {{"MemoExistAsksNothing"}, "UniText", wtUnchanged, "Exist", "", "", ""},
    {{"BooleanAsksNothing"}, "Boolean", wtUnchanged, "True", "", "", ""},
    {{"Currency"}, "Double", wtCurrency, "More", "99.5",
     "Double|> :num w120 -1.7976931348623157e+308..1.7976931348623157e+308 d2", "99.5"},
    {{"StreetName"}, "UniString", wtStreetName, "Equal", "Hlavní", "UniString|= :text w200 max0 req", "Hlavní"},
    {{"Crossing"}, "Int32", wtCrossing1, "Equal", "42", "Int32|= :num w100 -2147483648..2147483647", "42"},
    {{"Junction"}, "Int32", wtJunction2, "Different", "-7", "Int32|<> :num w100 -2147483648..2147483647", "-7"},
    {{"GrfNumber"}, "Int32", wtGrfNumber, "Equal", "12", "Int32|= :num w50 0..2147483647", "12"},
    {{"GrfSpecifNumber"}, "Int32", wtGrfSpecif, "MoreEqual", "4", "Int32|>= :num w50 0..2147483647", "4"},
    {{"DateNull"}, "Date", wtUnchanged, "NullDate", "", "", "0"},
    {{"CompanyUndefined"}, "Int32", wtCompany, "undefined", "", "", "0"},
};
INSTANTIATE_TEST_SUITE_P(Types, FilterWizardPrompts, testing::ValuesIn(PromptCases), CaseName<PromptCase>);

// ---------------------------------------------------------------- date conditions

struct DateCase : TNamedCase
{
    const char* Field;
    const char* Key;
    // Values for the rows of the prompt, with "|" between date and time or between days and hours.
    const char* Answer;
    const char* Prompt;
    const char* Value;
    // The condition's display text after the answer; a zero offset leaves the number out, as in
    // "do teď".
    const char* Text;
};

class FilterWizardDates : public testing::TestWithParam<DateCase>, protected FilterWizardTest
{
protected:
    void SetUp() override { Start(); }
    void TearDown() override { Finish(); }
};

TEST_P(FilterWizardDates, EditDateCondition)
{
    const DateCase& c = GetParam();
    TScopedTimeZone zone("Europe/Prague");
    // Gives the prompts their start values, 10.3.2026 and 14:30:00.
    TScopedClock clock(QDateTime(QDate(2026, 3, 10), QTime(14, 30), QTimeZone("Europe/Prague")));
    const QString field = QString::fromUtf8(c.Field);
    auto d = Dialog({FieldOf(World->Types(), field)}, {Wizard(field)});
    // The node is taken from a real dialog, then handed to EditDateCondition directly. No box is
    // ticked, so the test sees just the node's value and text.
    TFilterNode* node = d->NodeData(d->FindNode(field, QString::fromUtf8(c.Key)));
    ASSERT_TRUE(node);
    TPrompts prompts;
    prompts.Answers = {QString::fromUtf8(c.Answer)};
    EXPECT_TRUE(d->EditDateCondition(QStringLiteral("Kdy"), *node));
    const QString prompt = QString::fromUtf8(c.Prompt);
    EXPECT_EQ(prompts.Shown, prompt.isEmpty() ? QStringList() : QStringList{prompt});
    EXPECT_EQ(node->Data.Value, QString::fromUtf8(c.Value));
    EXPECT_EQ(node->Data.Text, QString::fromUtf8(c.Text));

    // Cancelled: false, and the answer asked for again starts from the value.
    if (prompt.isEmpty())
        return;
    // The prompt opens again on a node that has a value by now, and the cancel must come back as
    // false.
    prompts.Answers = {QStringLiteral("<cancel>")};
    EXPECT_FALSE(d->EditDateCondition(QStringLiteral("Kdy"), *node));
}

// A combined offset is stored in hours: 2 days and 5 hours give 2 * 24 + 5 = 53, and -1 day with
// -3 hours gives -24 - 3 = -27. Single offsets are kept as entered, and the null conditions store
// 0 without a prompt.
const DateCase DateCases[] = {
    {{"NullDate"}, "Date", "NullDate", "", "", "0", "= nezadáno"},
    {{"NullTime"}, "Time", "NullTime", "", "", "0", "= nezadáno"},
    {{"NullDateTime"}, "DateTime", "NullDateTime", "", "", "0", "= nezadáno"},
    {{"AfterDate"}, "Date", "AfterDate", "5.3.2026", "Kdy|od dne:date=10.3.2026", "5.3.2026", "od 5.3.2026"},
    {{"BeforeDate"}, "Date", "BeforeDate", "6.3.2026", "Kdy|do dne:date=10.3.2026", "6.3.2026", "do 6.3.2026"},
    {{"AfterTime"}, "Time", "AfterTime", "7:15:00", "Kdy|od hodiny:time=14:30:00", "7:15:00", "od 7:15:00"},
    {{"BeforeTime"}, "Time", "BeforeTime", "8:00:00", "Kdy|do hodiny:time=14:30:00", "8:00:00", "do 8:00:00"},
    {{"AfterDateTime"}, "DateTime", "AfterDateTime", "5.3.2026|7:15:00",
     "Kdy|od dne:date=10.3.2026|:time=14:30:00", "5.3.2026 7:15:00", "od 5.3.2026 7:15:00"},
    {{"BeforeDateTime"}, "DateTime", "BeforeDateTime", "6.3.2026|23:00:00",
     "Kdy|do dne:date=10.3.2026|:time=14:30:00", "6.3.2026 23:00:00", "do 6.3.2026 23:00:00"},
    {{"AfterCurrentDate"}, "Date", "AfterCurrentDate", "-3", "Kdy|od dnes +/- dny:num w60", "-3", "od dnes -3 dny"},
    {{"BeforeCurrentDate"}, "Date", "BeforeCurrentDate", "2", "Kdy|do dnes +/- dny:num w60", "2", "do dnes +2 dny"},
    {{"AfterCurrentTime"}, "Time", "AfterCurrentTime", "-1", "Kdy|od teď +/- hodiny:num w60", "-1",
     "od teď -1 hodiny"},
    {{"BeforeCurrentTime"}, "Time", "BeforeCurrentTime", "0", "Kdy|do teď +/- hodiny:num w60", "0", "do teď"},
    {{"AfterCurrentDateTime"}, "DateTime", "AfterCurrentDateTime", "2|5",
     "Kdy|od teď +/- :num w60 -1000..1000 step1 dny|:num w60 -23..23 step1 hodiny", "53",
     "od teď + 2 dny + 5 hodiny"},
    {{"BeforeCurrentDateTime"}, "DateTime", "BeforeCurrentDateTime", "-1|-3",
     "Kdy|do teď +/- :num w60 -1000..1000 step1 dny|:num w60 -23..23 step1 hodiny", "-27",
     "do teď - 1 dny - 3 hodiny"},
    {{"AfterCurrentDay"}, "DateTime", "AfterCurrentDay", "-7", "Kdy|od dnes +/- dny:num w60 step1", "-7",
     "od dneška -7 dny"},
    {{"BeforeCurrentDay"}, "DateTime", "BeforeCurrentDay", "1", "Kdy|do dnes +/- dny:num w60 step1", "1",
     "do dneška +1 dny"},
    {{"AfterCurrentWorkDay"}, "DateTime", "AfterCurrentWorkDay", "-2", "Kdy|od dnes +/- prac. dny:num w60 step1",
     "-2", "od dneška %VDS% prac. dny"},
    {{"BeforeCurrentWorkDay"}, "DateTime", "BeforeCurrentWorkDay", "0",
     "Kdy|do dnes +/- prac. dny:num w60 step1", "0", "do dneška (prac. dny)"},
};
INSTANTIATE_TEST_SUITE_P(Keys, FilterWizardDates, testing::ValuesIn(DateCases), CaseName<DateCase>);

// ---------------------------------------------------------------- stored filters and captions

TEST_F(FilterWizardDlgTest, AStoredFilterComesBackWithItsTicksValuesAndText)
{
    // Outlives the first dialog, so the second one has nothing but this string to restore from.
    QString stored;
    {
        TPrompts prompts;
        // One answer per tick below: 3 for Id, then Sr and Ná for the two conditions on Popis.
        prompts.Answers = {QStringLiteral("3"), QStringLiteral("Sr"), QStringLiteral("Ná")};
        auto d = AccidentsDialog();
        Tick(*d, "Id", "More");
        Tick(*d, "Popis", "Start");
        Tick(*d, "Popis", "Contain");
        EXPECT_EQ(Text(*d), QStringLiteral("(\"Id\">3) AND ((\"Popis\" like 'Sr%' ignore case) OR (\"Popis\" like "
                                           "'%Ná%' ignore case))"));
        // A text that the tree would not build: it comes back as stored.
        d->FilterEdi->setPlainText(QStringLiteral("\"Id\">3"));
        // Taken after the text was edited by hand, so the data holds three ticks and a query that
        // names just one of them.
        d->GetTemplateData(stored);
    }
    // The prompts object is gone by now, so the values can come only from the stored data.
    auto d = AccidentsDialog(stored);
    EXPECT_TRUE(Ticked(*d, "Id", "More"));
    EXPECT_TRUE(Ticked(*d, "Popis", "Start"));
    EXPECT_TRUE(Ticked(*d, "Popis", "Contain"));
    EXPECT_FALSE(Ticked(*d, "Popis", "Equal"));
    EXPECT_EQ(Data(*d, "Id", "More").Value, QStringLiteral("3"));
    EXPECT_EQ(Data(*d, "Popis", "Contain").Value, QStringLiteral("Ná"));
    EXPECT_EQ(d->Tree->Text(d->FindNode(QStringLiteral("Popis"), QStringLiteral("Start")), 0),
              QStringLiteral("začíná Sr"));
    // A field with an active condition opens unfolded, so its ticks are in view; one without stays
    // folded.
    EXPECT_TRUE(d->Tree->Expanded(d->FindNode(QStringLiteral("Popis"))));
    EXPECT_FALSE(d->Tree->Expanded(d->FindNode(QStringLiteral("Skoda"))));
    EXPECT_TRUE(d->NodeData(d->FindNode(QStringLiteral("Id")))->Data.Active);
    EXPECT_EQ(Text(*d), QStringLiteral("\"Id\">3"));
    // Loading keeps the mark of a typed text as well as the text itself.
    EXPECT_TRUE(d->Original());
    QString again;
    d->GetTemplateData(again);
    // Saving what was just loaded must give the same string, which shows that nothing is lost or
    // added on the way.
    EXPECT_EQ(again, stored);
}

TEST_F(FilterWizardDlgTest, CaptionsNameTheFilterAndItsAccess)
{
    TScriptedMessages questions;
    TPrompts prompts;
    const TidaFields fields = World->Accidents()->GetFieldList();
    QStringList captions;
    // Registered before Execute, which blocks until the dialog closes; the handler runs while the
    // dialog is open and must close it itself.
    karbo::test::WhileModal<TFilterWizardDlg>([&](TFilterWizardDlg& d) {
        captions << d.windowTitle();
        // Two prompts follow: the value for the tick, then the name for the save.
        prompts.Answers = {QStringLiteral("2"), QStringLiteral("Veřejný")};
        Tick(d, "Id", "Equal");
        d.SaveTemplateAsCommonMnu->trigger();
        captions << d.windowTitle();
        prompts.Answers = {QStringLiteral("Můj")};
        d.SaveTemplateAsPrivateMnu->trigger();
        captions << d.windowTitle();
        d.NewTemplateMnu->trigger();
        captions << d.windowTitle();
        d.CancelBtn->click();
    });
    TTemplateCfg cfg;
    // Cancel ends it with false, though two filters were saved on the way; those are in the store
    // already.
    EXPECT_FALSE(TFilterWizardDlg::Execute(Group, fields, AccidentWizards(), cfg));
    // Nothing was left unsaved: no question came.
    EXPECT_EQ(questions.Texts, QStringList());
    EXPECT_EQ(captions, (QStringList{"Vytváření nového filtru", "Editace společného filtru Veřejný",
                                     "Editace soukromého filtru Můj", "Vytváření nového filtru"}));
    QString data;
    // Read back from the store itself, not from the dialog, which proves the save.
    ASSERT_TRUE(World->Templates()->Read(tmFilter, Group, tacCommon, QStringLiteral("Veřejný"), data));
    QString text, description;
    ReadTemplateText(data, text, description);
    EXPECT_EQ(text, QStringLiteral("\"Id\"=2"));
    // The description uses the field's caption and the condition's text, where the query uses the
    // column name.
    EXPECT_EQ(description, QStringLiteral("Číslo = 2"));
}

// ---------------------------------------------------------------- pickers

struct LayerCase : TNamedCase
{
    TWizardDataType Type;
    // A special filter has its symbol as the key; the other pickers use "equal" in lower case,
    // unlike the "Equal" of the plain conditions.
    const char* Key;
    const char* Caption;
};

class FilterWizardLayers : public testing::TestWithParam<LayerCase>, protected FilterWizardTest
{
protected:
    void SetUp() override { Start(); }
    void TearDown() override { Finish(); }
};

TEST_P(FilterWizardLayers, AMissingLayerWarnsAndTicksNothing)
{
    const LayerCase& c = GetParam();
    TScriptedMessages messages;
    const TidaField parcel = TidaField::Make(QStringLiteral("Parcela"), QString(), idaInt32, 0, fmData,
                                             QStringLiteral("Parcela"));
    auto d = Dialog({parcel}, {Wizard(QStringLiteral("Parcela"), c.Type)});
    Tick(*d, "Parcela", c.Key);
    // One warning and nothing else: the tick is undone and no text is built.
    EXPECT_EQ(messages.Texts,
              QStringList{QStringLiteral("Mapová vrstva ") + QString::fromUtf8(c.Caption) +
                          QStringLiteral(" není povolena!")});
    EXPECT_FALSE(Ticked(*d, "Parcela", c.Key));
    EXPECT_FALSE(Data(*d, "Parcela", c.Key).Active);
    EXPECT_EQ(Text(*d), QString());
}

// No layer is registered in these cases, so the warning names the layer that the type needs. Two
// types can share one, as ward and district do.
const LayerCase LayerCases[] = {
    {{"Ward"}, wtWard, "equal", "Městské části"},
    {{"District"}, wtDistrict, "equal", "Městské části"},
    {{"Street"}, wtStreet, "equal", "Uliční síť"},
    {{"StreetNumber"}, wtStreetNumber, "equal", "Uliční síť"},
    {{"Road"}, wtRoad, "equal", "Silniční síť"},
    {{"Cadaster"}, wtCadaster, "equal", "Katastry"},
    {{"Sector"}, wtSector, "equal", "Oblasti vlivu"},
    {{"Lighting"}, wtLgtCodeFile, "equal", "Světelná zařízení"},
    {{"Region"}, wtRegion, "equal", "Kraje"},
    {{"Township"}, wtTownship, "equal", "Okresy"},
    {{"Village"}, wtVillage, "equal", "Obce"},
    {{"Parcels"}, wtIskn, "Parcel", "Parcely"},
};
INSTANTIATE_TEST_SUITE_P(Pickers, FilterWizardLayers, testing::ValuesIn(LayerCases), CaseName<LayerCase>);

TEST_F(FilterWizardDlgTest, APickerTakesTheCurrentChoiceAndGivesIdsAndNames)
{
    auto villages = std::make_shared<TVillages>();
    // With this layer present the picker opens instead of the warning.
    Layers->Layers[ltVlg] = villages;
    auto d = Dialog(World->Accidents()->GetFieldList(),
                    {Wizard(QStringLiteral("Id")), Wizard(QStringLiteral("Datum"), wtUnchanged, wvNever),
                     Wizard(QStringLiteral("Popis"), wtUnchanged, wvNever),
                     Wizard(QStringLiteral("Skoda"), wtUnchanged, wvNever), Wizard(QStringLiteral("Obec"), wtVillage)});
    villages->Chosen = {2, 1};
    Tick(*d, "Obec", "equal");
    // The order of the choice is kept: 2,1 in the value, Brno before Praha in the text, and the
    // same order in the query.
    EXPECT_EQ(Data(*d, "Obec", "equal").Value, QStringLiteral("2,1"));
    EXPECT_EQ(Data(*d, "Obec", "equal").Text, QStringLiteral("= Brno, Praha"));
    EXPECT_EQ(Text(*d), QStringLiteral("\"Obec\" in (2,1)"));
    // Asked again, the picker starts from the current choice.
    villages->Chosen = {1};
    d->Tree->SetFocusedNode(d->FindNode(QStringLiteral("Obec"), QStringLiteral("equal")));
    d->TreeDblClick();
    // The stored value "2,1" was turned back into the numbers that the layer receives.
    EXPECT_EQ(villages->Offered, (QList<uint32_t>{2, 1}));
    EXPECT_EQ(Data(*d, "Obec", "equal").Text, QStringLiteral("= Praha"));
}

TEST_F(FilterWizardDlgTest, TheUsersPickerNamesTheChosenUsers)
{
    TCardinalDynArray offered;
    // Puts a function in place of the user picker and returns the one that was there.
    const auto previous = TbrwUsersInfo::SetMultiSelect([&](TUserInfoKind Kind, TCardinalDynArray& IDs) {
        EXPECT_EQ(Kind, uikUser);
        offered = IDs;
        IDs = {5, 6};
        return true;
    });
    // Put back by a guard, so it happens on an early return too; the functions set here refer to
    // locals of this test.
    const auto restore = qScopeGuard([&] { TbrwUsersInfo::SetMultiSelect(previous); });
    auto d = Dialog({FieldOf(World->Types(), QStringLiteral("Int32"))},
                    {Wizard(QStringLiteral("Int32"), wtCreationUser)});
    Tick(*d, "Int32", "equal");
    // Nothing was chosen before, so the picker starts empty.
    EXPECT_TRUE(offered.isEmpty());
    EXPECT_EQ(Data(*d, "Int32", "equal").Value, QStringLiteral("5,6"));
    EXPECT_EQ(Data(*d, "Int32", "equal").Text, QStringLiteral("= user5, user6"));
    // Cancelled: the earlier choice stays.
    TbrwUsersInfo::SetMultiSelect([&](TUserInfoKind, TCardinalDynArray& IDs) {
        offered = IDs;
        return false;
    });
    d->Tree->SetFocusedNode(d->FindNode(QStringLiteral("Int32"), QStringLiteral("equal")));
    d->TreeDblClick();
    // The cancelled picker was given the earlier choice, and its false leaves the node untouched.
    EXPECT_EQ(offered, (TCardinalDynArray{5, 6}));
    EXPECT_TRUE(Ticked(*d, "Int32", "equal"));
    EXPECT_EQ(Data(*d, "Int32", "equal").Value, QStringLiteral("5,6"));
}

TEST_F(FilterWizardDlgTest, TheCompanyPickerGivesTheChosenCompaniesAndTheirNames)
{
    // Gives the numbers of the three companies; the expected value and query are built from them
    // instead of from fixed numbers.
    const QList<uint32_t> ids = World->Companies(QStringLiteral("Pojistovny"),
                                                 {QStringLiteral("Alfa pojišťovna"), QStringLiteral("Beta pojišťovna"),
                                                  QStringLiteral("Gama pojišťovna")});
    ASSERT_EQ(ids.size(), 3);
    QStringList numbers;
    for (uint32_t id : ids)
        numbers << QString::number(id);
    TWizardField firm = Wizard(QStringLiteral("Int32"), wtCompany);
    // Params names the company book, so the browser opens on the right one.
    firm.Params = QStringLiteral("Pojistovny");
    auto d = Dialog({FieldOf(World->Types(), QStringLiteral("Int32"))}, {firm});
    int browsers = 0;
    // The handler plays the user: it selects all rows and presses OK, which closes the browser
    // that the tick opened.
    karbo::test::WhileModal<TBrwCompanyFile>([&](TBrwCompanyFile& f) {
        ++browsers;
        EXPECT_EQ(f.CodeBookName(), QStringLiteral("Pojistovny"));
        EXPECT_FALSE(f.Editable());
        f.mniSelectAllClick();
        f.OkBtn->click();
    });
    Tick(*d, "Int32", "equal");
    EXPECT_EQ(browsers, 1);
    EXPECT_TRUE(Ticked(*d, "Int32", "equal"));
    // The three numbers in the order of the names given above, joined by commas.
    EXPECT_EQ(Data(*d, "Int32", "equal").Value, numbers.join(u','));
    EXPECT_EQ(Data(*d, "Int32", "equal").Text,
              QStringLiteral("= Alfa pojišťovna, Beta pojišťovna, Gama pojišťovna"));
    EXPECT_EQ(Text(*d), QStringLiteral("\"Int32\" in (") + numbers.join(u',') + u')');
}

// ---------------------------------------------------------------- end to end

// The rows of the accidents that the browser form shows under the filter.
QList<int> BrowsedIds(const IidaTablePtr& Table, const QString& Filter, bool& Applied)
{
    // Filled inside the handler, the one place where the open form can be reached; Execute returns
    // after the form is closed.
    QList<int> ids;
    karbo::test::WhileModal<TBrowserDlg>([&](TBrowserDlg& f) {
        // The result is handed out through Applied. The rows are read either way, so a refused
        // filter still shows what is left in the view.
        Applied = f.ApplyFilter(Filter);
        // Column 0 is Id, the first of the columns passed below, and each child of the root is one
        // shown row.
        for (const auto& node : f.IdaBrowser->RootNode()->Children)
            ids << f.IdaBrowser->DataSource()->GetValue(f.IdaBrowser->Row(node.get())->Record.data(), 0).toInt();
    });
    TBrowserDlg::Execute(Table, {karbo::test::Column("Id"), karbo::test::Column("Datum"),
                                 karbo::test::Column("Popis"), karbo::test::Column("Skoda"),
                                 karbo::test::Column("Obec")},
                         Group, QString(), Group);
    return ids;
}

TEST_F(FilterWizardDlgTest, AFilterSavedByOneUserGivesAnotherTheSameRows)
{
    const TidaFields fields = World->Accidents()->GetFieldList();
    TPrompts prompts;
    // User 5 builds the filter and saves it as a common template.
    karbo::test::WhileModal<TFilterWizardDlg>([&](TFilterWizardDlg& d) {
        // Used in this order: Popis, Skoda and the name of the template. The save comes before OK,
        // so Execute returns the access and name of the common filter.
        prompts.Answers = {QStringLiteral("Sr"), QStringLiteral("3000"), QStringLiteral("Srážky")};
        Tick(d, "Popis", "Start");
        Tick(d, "Skoda", "More");
        d.SaveTemplateAsCommonMnu->trigger();
        d.OKBtn->click();
    });
    TTemplateCfg saved;
    ASSERT_TRUE(TFilterWizardDlg::Execute(Group, fields, AccidentWizards(), saved));
    EXPECT_EQ(saved.Access, tacCommon);
    EXPECT_EQ(saved.Name, QStringLiteral("Srážky"));
    QString savedText, description;
    ReadTemplateText(saved.Data, savedText, description);
    EXPECT_EQ(savedText,
              QStringLiteral("(\"Popis\" like 'Sr%' ignore case) AND (\"Skoda\">3000)"));

    // User 6 opens it.
    World->LogInAs(6);
    QString caption;
    bool restored = false;
    karbo::test::WhileModal<TFilterWizardDlg>([&](TFilterWizardDlg& d) {
        // Fills the menu as its popup would, so the search below finds the saved filter by name.
        d.OpenTemplateMnuPopup();
        QAction* item = nullptr;
        for (QAction* a : d.OpenTemplateMnu->actions())
            if (a->text() == QStringLiteral("Srážky"))
                item = a;
        ASSERT_TRUE(item);
        item->trigger();
        caption = d.windowTitle();
        // Read before OK, while the tree of the dialog can still be asked.
        restored = Ticked(d, "Popis", "Start") && Ticked(d, "Skoda", "More");
        d.OKBtn->click();
    });
    TTemplateCfg opened;
    ASSERT_TRUE(TFilterWizardDlg::Execute(Group, fields, AccidentWizards(), opened));
    EXPECT_EQ(caption, QStringLiteral("Editace společného filtru Srážky"));
    EXPECT_TRUE(restored);
    QString openedText;
    ReadTemplateText(opened.Data, openedText, description);
    EXPECT_EQ(openedText, savedText);

    // The browser applies both to the same rows: the odd accidents ("Srážka")
    // whose damage is above 3000.
    QList<int> expected;
    // Damage is id * 1000.5: 1 gives 1000.5 and falls out, 3 gives 3001.5 and stays, so 3, 5 and 7
    // are expected.
    for (int id = 1; id <= 8; ++id)
        if (id % 2 == 1 && id * 1000.5 > 3000)
            expected << id;
    bool applied = false;
    EXPECT_EQ(BrowsedIds(World->Accidents(), savedText, applied), expected);
    EXPECT_TRUE(applied);
    // Reset, so a true left from the first run can't pass for the second.
    applied = false;
    EXPECT_EQ(BrowsedIds(World->Accidents(), openedText, applied), expected);
    EXPECT_TRUE(applied);
}

TEST_F(FilterWizardDlgTest, ATypedTextReachesTheTableOnlyAsOneCondition)
{
    const TidaFields fields = World->Accidents()->GetFieldList();
    // Two statements in one text: the browser must refuse the whole of it rather than run the part
    // after the semicolon.
    const QString typed = QStringLiteral("\"Id\" > 0; DELETE FROM \"Nehody\"");
    karbo::test::WhileModal<TFilterWizardDlg>([&](TFilterWizardDlg& d) {
        d.FilterEdi->setPlainText(typed);
        d.OKBtn->click();
    });
    TTemplateCfg cfg;
    ASSERT_TRUE(TFilterWizardDlg::Execute(Group, fields, AccidentWizards(), cfg));
    QString text, description;
    ReadTemplateText(cfg.Data, text, description);
    // The wizard hands typed text on as it is; with no tick behind it the description is the same
    // text.
    EXPECT_EQ(text, typed);
    EXPECT_EQ(description, typed);
    TScriptedMessages messages;
    // Starts as true, so the false below must come from ApplyFilter.
    bool applied = true;
    const QList<int> ids = BrowsedIds(World->Accidents(), text, applied);
    EXPECT_FALSE(applied);
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_TRUE(messages.Texts[0].startsWith(QStringLiteral("Chybný filtr: "))) << messages.Texts[0].toStdString();
    // All eight rows are shown and the table still counts eight, so nothing was filtered and
    // nothing deleted.
    EXPECT_EQ(ids.size(), 8);
    EXPECT_EQ(World->Accidents()->GetRecordCount(), 8);
}

} // namespace

} // namespace filterwizarddlgtest
