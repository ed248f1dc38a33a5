/*
 * Offers two rows of bounds, one for area and one for length, and turns the ticked row into a new
 * selection. The work is split in two: SizeKindCondition narrows the reading to the kinds that
 * have the measure, and SizeAccepted then measures each object that comes back. Bounds takes a
 * snapshot of the controls that feeds both. OkBtnClick collects the accepted identifiers, builds
 * the set from them, adds the current selection when asked to, and hands the set to
 * SelectResultStep, whose answer decides whether the dialog closes.
 */
#include "kernel/attributes/SelectBySize.h"

#include "kernel/attributes/SelectCombine.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/objects/GrfObject.h"
#include "platform/engine/SqlLiterals.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <limits>

namespace {

const QString ReadCaption = QStringLiteral("Výběr objektů podle velikosti");
// A group smaller than this has no area (or length) of its own to compare.
constexpr double GroupSizeFloor = 0.0001;
// This kind stands in both lists of SizeKindCondition, so a group can be found by area as well as
// by length.
constexpr uint8_t GroupKind = 8;

// An editor without a valid value counts as 0, which the size test takes as no bound.
double EditorValue(TcrNumericEdit* Edit)
{
    const QVariant v = Edit->Value();
    return v.isValid() ? v.toDouble() : 0.0;
}

} // namespace

// Area picks the kinds 3, 4, 5, 7 and 8, length the kinds 2, 6, 8 and 9. With Table "source" the
// quoted column gets the prefix "source."; with an empty Table it stands alone.
QString SizeKindCondition(bool Area, const QString& Table)
{
    const QString column = (Table.isEmpty() ? QString() : Table + u'.') + SqlQuotedIdent(QStringLiteral("Kind"));
    return column + (Area ? QStringLiteral(" in (3,4,5,7,8)") : QStringLiteral(" in (2,6,8,9)"));
}

// Both bounds are inclusive, and a bound of 0 is skipped. With Min 10 and Max 0 a size of 10 or
// 2500 passes and 9.5 fails; with Min 10 and Max 20 a size of 20 still passes.
bool SizeAccepted(IGrfObject& Obj, const TSizeBounds& Bounds)
{
    const double q = Bounds.Area ? Obj.AreaSize() : Obj.LineLength();
    // This has to be tested apart from the bounds: with Min 0 and Max 50 a group measuring 0 would
    // otherwise pass as a small object.
    if (Obj.GetIdt().Kind == GroupKind && q < GroupSizeFloor)
        return false;
    if (Bounds.Min > 0 && q < Bounds.Min)
        return false;
    if (Bounds.Max > 0 && q > Bounds.Max)
        return false;
    return true;
}

TSelectBySizeDlg::TSelectBySizeDlg(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("SelectBySizeDlg"));
    setWindowTitle(QStringLiteral("Výběr podle velikosti objektů"));
    auto* main = new QVBoxLayout(this);

    // These three radio buttons have Panel2 as their parent and the two measures below have
    // Panel3, so Qt keeps the two choices independent of each other.
    NewSelectCombineRadios(this, QStringLiteral("Panel2"), QString(), QStringLiteral("Rad"), Panel2, NewRad,
                           DisjunctionRad, ConjunctionRad);
    main->addWidget(Panel2);

    Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto* grid = new QGridLayout(Panel3);
    SizeChk = new QRadioButton(QStringLiteral("Výměra"), Panel3);
    SizeChk->setObjectName(QStringLiteral("SizeChk"));
    SizeChk->setChecked(true);
    LengthChk = new QRadioButton(QStringLiteral("Délka"), Panel3);
    LengthChk->setObjectName(QStringLiteral("LengthChk"));
    AreaSizeMinEdi = newEditor("AreaSizeMinEdi",
                               QStringLiteral("Minimální velikost výměry plochy, textu, elipsy, obrázku a skupiny"), Panel3);
    AreaSizeMaxEdi = newEditor("AreaSizeMaxEdi",
                               QStringLiteral("Maximální velikost výměry plochy, textu, elipsy, obrázku a skupiny\n"
                                              "(0 .. bez omezení)"),
                               Panel3);
    LineLengthMinEdi =
        newEditor("LineLengthMinEdi", QStringLiteral("Minimální velikost délky čáry, oblouku, kóty a skupiny"), Panel3);
    LineLengthMaxEdi = newEditor("LineLengthMaxEdi",
                                 QStringLiteral("Maximální velikost délky čáry, oblouku, kóty a skupiny\n"
                                                "(0 .. bez omezení)"),
                                 Panel3);
    grid->addWidget(SizeChk, 0, 0);
    grid->addWidget(AreaSizeMinEdi, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("-"), Panel3), 0, 2);
    grid->addWidget(AreaSizeMaxEdi, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("m²"), Panel3), 0, 4);
    grid->addWidget(LengthChk, 1, 0);
    grid->addWidget(LineLengthMinEdi, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("-"), Panel3), 1, 2);
    grid->addWidget(LineLengthMaxEdi, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("m"), Panel3), 1, 4);
    main->addWidget(Panel3);
    // Typing a bound ticks the radio button of its own row, so the measure follows the last edited
    // editor. The handlers are connected only after the editors got their start values, because
    // UpdateOkButton needs OkBtn, which is created further down.
    for (TcrNumericEdit* e : {AreaSizeMinEdi, AreaSizeMaxEdi})
        connect(e, &QLineEdit::textChanged, this, [this] {
            if (!FLoading)
                SizeChk->setChecked(true);
            UpdateOkButton();
        });
    for (TcrNumericEdit* e : {LineLengthMinEdi, LineLengthMaxEdi})
        connect(e, &QLineEdit::textChanged, this, [this] {
            if (!FLoading)
                LengthChk->setChecked(true);
            UpdateOkButton();
        });

    NewOkCancelPanel(*this, Panel1, OkBtn, CancelBtn);
    main->addWidget(Panel1);
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    FormStorage.Section = QStringLiteral("TSelectBySizeDlg");
}

TSelectBySizeDlg::~TSelectBySizeDlg() = default;

// Makes an editor for a bound with four decimals and no negative values. It starts at 0, thus
// without a bound, and FLoading is raised around that assignment so that it does not count as a
// change by the user.
TcrNumericEdit* TSelectBySizeDlg::newEditor(const char* Name, const QString& Hint, QWidget* Parent)
{
    auto* e = new TcrNumericEdit(Parent);
    e->setObjectName(QString::fromLatin1(Name));
    e->setToolTip(Hint);
    e->SetMinValue(0.0);
    e->SetDecimal(4);
    FLoading = true;
    e->SetValue(0.0);
    FLoading = false;
    return e;
}

bool TSelectBySizeDlg::Execute()
{
    return TxForm::Execute<TSelectBySizeDlg>();
}

bool TSelectBySizeDlg::DoExecute()
{
    BeforeExecute();
    return ExecuteResult(TAplikRes::ExecDialog(*this));
}

void TSelectBySizeDlg::showEvent(QShowEvent* e)
{
    TxForm::showEvent(e);
    FormShow();
}

void TSelectBySizeDlg::FormShow()
{
    UpdateOkButton();
}

// OK needs at least one bound above 0 among the four editors, the ticked row or not.
void TSelectBySizeDlg::UpdateOkButton()
{
    bool any = false;
    for (TcrNumericEdit* e : {AreaSizeMinEdi, AreaSizeMaxEdi, LineLengthMinEdi, LineLengthMaxEdi})
        any = any || EditorValue(e) > 0;
    OkBtn->setEnabled(any);
}

// Only the row of the ticked measure is read; numbers left in the other row have no effect on the
// result.
TSizeBounds TSelectBySizeDlg::Bounds()
{
    TSizeBounds b;
    b.Area = SizeChk->isChecked();
    b.Min = EditorValue(b.Area ? AreaSizeMinEdi : LineLengthMinEdi);
    b.Max = EditorValue(b.Area ? AreaSizeMaxEdi : LineLengthMaxEdi);
    return b;
}

// Without an active graphic layer or a database manager nothing happens and the dialog stays open.
// The bounds are read once, before the reading starts, so the condition and the measuring agree.
void TSelectBySizeDlg::OkBtnClick()
{
    const ILayerGRFPtr layer = GrfLayer();
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    if (!layer || !ida)
        return;
    // The set is bound to the database, table and password of the active file before it is filled,
    // since the identifiers found belong to that table.
    const TSelectFilePtr set = TSelectFile::Create();
    set->Assign(ida->GetDefaultSession(), layer->ActiveDatabaseName(), layer->ActiveTableName(),
                layer->ActivePassword(), true);
    FS = set;
    const TSizeBounds bounds = Bounds();
    const QString condition = SizeKindCondition(bounds.Area);
    // A selection is read joined with its file: the kind is the file's row's.
    const QString selectionCondition = SizeKindCondition(bounds.Area, QStringLiteral("source"));
    // The objects found go into the new set in one write.
    TGrfIdts found;
    // The lambda holds references to the local bounds and list, so it may be used only while this
    // method runs. Both ways of reading below share it.
    const auto test = [&](const IGrfObjectPtr& Obj) {
        if (Obj && SizeAccepted(*Obj, bounds))
            found << Obj->GetIdt();
    };
    // Intersecting reads just the objects of the current selection, so what passes the test is
    // already the intersection. Without a current selection the list stays empty. The warning
    // about a clipped selection does not stop the reading.
    const ISelectFilePtr current = layer->SelectFile();
    if (ConjunctionRad->isChecked()) {
        if (current && current->GetClipped())
            OptionalWarningMsg(ClipWarningKey, ConjunctionClipWarning);
        if (current)
            current->ReadObjects(pmProgress, ReadCaption, selectionCondition, test);
    } else {
        const IGrfFilePtr file = layer->ActiveFile(true);
        if (!file)
            return;
        // The lower limit is the negated maximum, -2147483647, so the limits are symmetrical
        // around 0. Together with kinds 0 to 255 and levels 0 to 65535 they leave the choice of
        // objects to the condition and the size test.
        constexpr int32_t low = -std::numeric_limits<int32_t>::max();
        constexpr int32_t high = std::numeric_limits<int32_t>::max();
        file->ReadObjects(pmProgress, ReadCaption, TGrfIdt::Make(0, 0, low, low), TGrfIdt::Make(255, 65535, high, high),
                          condition, TGrfReadProc(test));
    }
    // The found objects must be in the set before the union, which joins the current selection to
    // them.
    set->Make(found);
    if (DisjunctionRad->isChecked())
        set->Disjunction(current);
    // The set already holds the combined result, so the step gets scNew with combining switched
    // off; otherwise the choice would be applied a second time.
    TSelectResultStyle style;
    style.Combine = false;
    if (SelectResultStep(*layer, set, scNew, style) != srKeepOpen)
        accept();
}

void TSelectBySizeDlg::Register()
{
    RegisterClassCreator(QStringLiteral("TSelectBySizeDlg"), [](QVariantMap&) { return Execute(); });
}
