// The field editors of the bulk update's level pages: one row per editable
// field with its state box, caption and an editor chosen by the field's
// wizard type (pickers over the other layers and registers among them), and
// the copy of the changed rows into a record.
#include "kernel/tools/DbUpdateDlg.h"

#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/SmallRecords.h"
#include "kernel/base/StringRoutines.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/base/services/LayerBackground.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/browsers/CodeBookMgr.h"
#include "kernel/browsers/CompanyFile.h"
#include "kernel/browsers/gui/BrwCompanyFile.h"
#include "kernel/browsers/gui/CrCodeBook.h"
#include "kernel/browsers/gui/CrCodeSet.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/CrTimeEdit.h"
#include "kernel/controls/ValueState.h"
#include "kernel/definitions/StreetLapRoutines.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaDataSource.h"
#include "kernel/layers/roads/RoadTypes.h"
#include "kernel/objects/ObjLevelsIntf.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QScrollArea>

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

// Captions start at x = 28 and editors at x = 150, so 110 pixels of text end at 138 and leave 12
// pixels between the two columns.
constexpr int LabelWidth = 110;

// The longest prefix of Text not wider than Width, with "..." when cut.
QString FittedCaption(const QString& Text, const QFontMetrics& Metrics, int Width)
{
    // Characters are dropped from the end until the rest fits. An empty text, or one where not
    // even a single character fits, ends the loop through the isEmpty test.
    QString shown = Text;
    while (!shown.isEmpty() && Metrics.horizontalAdvance(shown) > Width)
        shown.chop(1);
    // A cut is recognised by the shorter length. The dots are added after the measuring, so they
    // come on top of Width.
    return shown.size() < Text.size() ? shown + QStringLiteral("...") : shown;
}

template <size_t N>
QStringList NameList(const std::array<QString, N>& Names, int First = 0, int Count = int(N))
{
    // First to First + Count must lie within the array, as nothing clamps the range. With the
    // defaults the whole array is taken, and a name's position in the list equals its index in the
    // array, which the ekItemIndex combos rely on to use the position as the stored code.
    QStringList out;
    for (int i = First; i < First + Count; ++i)
        out << Names[size_t(i)];
    return out;
}

// Kinds of editor, kept in the editor's "kind" property: the value is read
// back by it.
enum TEditorKind {
    // The order matters: RecordFromEditors sends each kind from ekTag onwards to PickerToRecord
    // and reads the earlier ones itself, so a new picker belongs after ekTag and a plain editor
    // before it. ekNone is 0, which is also what an editor without the kind property yields.
    ekNone,
    ekBool,
    ekNumber,
    ekDate,
    ekTime,
    ekDateTime,
    ekText,
    ekItemIndex,
    ekItemName,
    // Pickers: the number in the "Tag" property, or the index of a register
    // entry there.
    ekTag,
    ekStreet,
    ekCodeBook,
    ekCodeSet,
    ekCodeText,
    ekCrossing,
    ekJunction,
    ekLgtCode,
    ekSpecial,
    ekCompany
};

// These are dynamic widget properties. The builders set them and the copying code reads them back
// by the same names, so an editor carries all that is needed to read it.
const char* KindProperty = "DbUpdateKind";
const char* TagProperty = "Tag";
// The code book of a code-text picker and its stored code text.
const char* CodeBookProperty = "CodeBook";
// This property holds the value that gets written for a code text. The visible text of that picker
// is just the names of the codes.
const char* CodeTextProperty = "CodeText";

// An editor without the property gives 0, because an invalid variant converts to 0.
qint64 Tag(const QWidget* Editor)
{
    return Editor->property(TagProperty).toLongLong();
}

// name=value items of a comma text: an item whose name is all digits is
// shown as the name, ". " and the value, any other as the value alone.
void ItemLists(const QStringList& Pairs, QStringList& Shown, QStringList& Names)
{
    // Both lists grow by one entry per pair, so the same position serves for the shown text and
    // for the stored name. "12=Oak" gives "12. Oak" and "12", while "R=Red" gives "Red" and "R".
    for (const QString& pair : Pairs) {
        // Only the first "=" divides the item, so a value may contain further ones: "A=b=c" has
        // the name "A" and the value "b=c".
        const qsizetype eq = pair.indexOf(u'=');
        const QString n = eq < 0 ? pair : pair.left(eq);
        const QString v = eq < 0 ? QString() : pair.mid(eq + 1);
        bool digits = !n.isEmpty();
        for (const QChar ch : n)
            digits = digits && ch.isDigit();
        Shown << (digits ? n + QStringLiteral(". ") + v : v);
        Names << n;
    }
}

// A picker opened by a click into its text as well as by its button.
class TClickComboEdit : public TcrComboEdit
{
public:
    using TcrComboEdit::TcrComboEdit;

protected:
    // The base class handles the press first, so the edit's usual mouse behaviour stays. Other
    // buttons than the left one do not open the picker.
    void mousePressEvent(QMouseEvent* e) override
    {
        TcrComboEdit::mousePressEvent(e);
        if (e->button() == Qt::LeftButton && isEnabled())
            ButtonClick();
    }
};

// Null while there is no map. Callers test the result, and then the single layer they need, before
// use.
ILayerMgrPtr Layers()
{
    return Map ? Map->GetLayers() : nullptr;
}

// Why a picker is disabled: shown as its hint and in its empty text.
QString MissingLayer(const QString& What)
{
    return What + QStringLiteral(" není k dispozici");
}

// The default text names the street network, which is what the remaining users of this function,
// such as streets, crossings, providers and road classes, depend on.
QString TypeMissing(TWizardDataType Type)
{
    switch (Type) {
    case wtWard:
    case wtDistrict: return MissingLayer(QStringLiteral("Vrstva městských částí"));
    case wtCadaster: return MissingLayer(QStringLiteral("Vrstva katastrálních území"));
    case wtSector: return MissingLayer(QStringLiteral("Vrstva oblastí působnosti"));
    case wtLgtCodeFile: return MissingLayer(QStringLiteral("Vrstva veřejného osvětlení"));
    case wtRegion: return MissingLayer(QStringLiteral("Vrstva krajů"));
    case wtTownship: return MissingLayer(QStringLiteral("Vrstva okresů"));
    case wtVillage: return MissingLayer(QStringLiteral("Vrstva obcí"));
    case wtCompany: return MissingLayer(QStringLiteral("Registr firem"));
    case wtCreationUser:
    case wtUpdateUser:
    case wtUser: return MissingLayer(QStringLiteral("Správa uživatelů"));
    case wtSpecial: return MissingLayer(QStringLiteral("Vrstva grafických souborů"));
    default: return MissingLayer(QStringLiteral("Vrstva uliční sítě"));
    }
}

// A disabled editor says why.
void MarkMissing(QWidget* Editor, const QString& Reason)
{
    // Disabling does more than block input: RecordFromEditors passes over disabled editors, so
    // such a row is not written even when its state box says changed.
    Editor->setEnabled(false);
    Editor->setToolTip(Reason);
    if (auto* e = qobject_cast<QLineEdit*>(Editor))
        e->setPlaceholderText(Reason);
    else if (auto* c = qobject_cast<QComboBox*>(Editor))
        c->setPlaceholderText(Reason);
}

double DateOf(const QVariant& Value)
{
    return std::floor(Value.toDouble());
}

} // namespace

// Builds the hidden page of one level. Each field that passes the filters gets a state box, a
// caption and whatever BuildEditor makes for it, placed on a grid of 24 pixels. The widgets are
// named by level and field index, and RecordFromEditors later finds them by those names alone. The
// result is null when the database, the application or the data source is missing.
QScrollArea* TDbUpdateDlg::CreateLevelPage(uint16_t Level, int DatabaseIndex, const IDbFilePtr& Database,
                                           const QList<QVariant>& Values, const QList<bool>& Differs)
{
    if (!Database)
        return nullptr;
    const ILayerGRFPtr layer = GrfLayer();
    const IGrfAppInterfacePtr app = layer ? layer->GetApp() : nullptr;
    const IidaDataSourcePtr source = Database->GetDataSource();
    if (!app || !source)
        return nullptr;
    auto* page = new QScrollArea(Panel);
    // The scroll area must not resize the box, since the box gets its fixed size at the end, after
    // the number of rows is known.
    page->setObjectName(QStringLiteral("Page_") + QString::number(Level));
    page->setFrameShape(QFrame::NoFrame);
    page->setWidgetResizable(false);
    page->hide();
    // Made inside the dialog, so that captions are measured in its font.
    auto* box = new QWidget(page);
    Panel->layout()->addWidget(page);

    // The position in WizardDef is also the field's index in the data source, in Values and in
    // Differs. The whole class counts on this shared numbering.
    const TGrfAppDatabaseRec def = app->GetDatabaseRec(DatabaseIndex);
    // An empty list means that no values were read. The editors then start blank, and no row is
    // shown as having one common value.
    const bool read = !Values.isEmpty();
    // Pairs of fields show the value of the field after theirs.
    FPageValues = Values;
    // Row counts grid lines and i counts fields. They drift apart as fields are skipped or take
    // several lines, so positions come from row and names from i.
    int row = 0;
    for (int i = 0; i < def.WizardDef.size(); ++i) {
        const TWizardField& wizard = def.WizardDef[i];
        if (!Editable(def, i) || i >= source->GetFieldCount())
            continue;
        // These fields get no row of their own because another row's picker fills them: the street
        // name comes from the street or the crossing, the second crossing or junction from the
        // field just before it. PickerToRecord does that writing.
        if (wizard.DataType == wtStreetName || wizard.DataType == wtCrossing2 || wizard.DataType == wtJunction2)
            continue;
        if (wizard.DataType == wtGrfSpecif && app->GrfSpecifMode() == gsmHide)
            continue;
        const TidaField field = source->GetFields(i);
        // The message does not end the step; the field still gets its row.
        if (field.Mode == fmCalculated)
            MessageError(QStringLiteral("Položka ") + field.Name + QStringLiteral(" v databázi ") +
                         Database->GetTableName() + QStringLiteral(" je kalkulovaná a není zakázaná"));
        auto* state = new TValueState(box);
        state->setObjectName(EditorName(QStringLiteral("VS"), Level, i));
        state->setGeometry(8, 24 * row + 10, 16, 16);
        // The box shows a common value only when the values were read and this field's flag says
        // that the records agree. A field beyond the end of Differs counts as not agreeing.
        state->SetEquivalent(read && i < Differs.size() && !Differs[i]);
        state->SetChanged(false);
        // A click on the box itself changes which rows are to be written, so the start button has
        // to be judged again.
        state->OnClick = [this](QObject*) { UpdateStartButton(); };

        auto* label = new QLabel(box);
        const QString caption = field.Caption.isEmpty() ? field.Name : field.Caption;
        label->setText(FittedCaption(caption, label->fontMetrics(), LabelWidth));
        // The tooltip has the uncut caption, as the label may show just its beginning.
        label->setToolTip(caption);
        label->move(28, 24 * row + 10);
        label->adjustSize();

        // Row goes in by reference, because an editor may need more than one line. BuildEditor
        // adds the extra lines and the increment below adds the first. A date with time on row 2
        // has its date at y = 56 and its time at y = 80, and the next field starts on row 4.
        BuildEditor(page, box, Level, i, wizard, field, read && i < Values.size() ? Values[i] : QVariant(), read,
                    row);
        ++row;
    }
    // An empty label marks the line below the last row, and the height of the box takes in that
    // line too: 5 rows give 24 * 5 + 24 = 144 pixels.
    auto* end = new QLabel(box);
    end->move(0, 24 * row);
    box->resize(std::max(Panel->width(), 150 + Panel->width() - 186 + 8), 24 * row + 24);
    // From here the scroll area owns the box with all its editors, and the box goes away with the
    // page.
    page->setWidget(box);
    return page;
}

// Makes the editor of one row. The helpers below each create a widget, load the value if there is
// one, note its kind and connect its change signal to EditorChanged. The switch then picks a
// helper by the wizard type, or by the storage type when the wizard type is wtUnchanged. Types
// left over go to BuildPicker.
void TDbUpdateDlg::BuildEditor(QScrollArea*, QWidget* Box, uint16_t Level, int Index, const TWizardField& Wizard,
                               const TidaField& Field, const QVariant& Value, bool HasValue, int& Row)
{
    // Full-width editors start at 150 and leave 36 pixels at the right edge: in a panel 500 wide
    // they are 314 wide and end at 464.
    const int w = Panel->width() - 186;
    const int top = 24 * Row + 8;
    const QString name = EditorName(QStringLiteral("ED"), Level, Index);
    QWidget* editor = nullptr;
    const auto changed = [this](QObject* Sender) { EditorChanged(Sender); };

    // The type, decimals and limits are set before the value, so the value enters an edit that is
    // already configured.
    const auto numeric = [&](int Width, int Decimals, const QVariant& Min, const QVariant& Max, TNumberType Type) {
        auto* e = new TcrNumericEdit(Box);
        e->SetNumberType(Type);
        e->SetDecimal(Decimals);
        e->SetMinValue(Min);
        e->SetMaxValue(Max);
        e->setGeometry(150, top, Width, 21);
        if (HasValue)
            e->SetValue(Value);
        else
            e->clear();
        e->setProperty(KindProperty, ekNumber);
        // textEdited reports typing by the user and not values set by the program, so loading a
        // value does not mark the row as changed.
        QObject::connect(e, &QLineEdit::textEdited, this, [e, changed] { changed(e); });
        editor = e;
    };
    // A MaxLength of 0 means no limit, which the long text types use.
    const auto text = [&](int Width, int MaxLength) {
        auto* e = new TcrEdit(Box);
        e->setGeometry(150, top, Width, 21);
        if (MaxLength > 0)
            e->SetMaxLength(MaxLength);
        if (HasValue)
            e->setText(Value.toString());
        e->setProperty(KindProperty, ekText);
        QObject::connect(e, &QLineEdit::textEdited, this, [e, changed] { changed(e); });
        editor = e;
    };
    // Makes a date edit, a time edit or both. With both, the date edit is the row's main editor
    // and the time edit goes on the next line.
    const auto dateTime = [&](bool WithTime, bool WithDate) {
        if (WithDate) {
            auto* d = new TcrDateEdit(Box);
            d->setGeometry(150, top, 120, 21);
            if (HasValue)
                d->SetDate(DateOf(Value));
            d->setProperty(KindProperty, WithTime ? ekDateTime : ekDate);
            // textChanged also fires when the program sets the text. Connecting after SetDate
            // keeps the loaded date from marking the row as changed.
            QObject::connect(d, &QLineEdit::textChanged, this, [d, changed] { changed(d); });
            editor = d;
        }
        if (WithTime) {
            auto* t = new TcrTimeEdit(Box);
            // Next to a date, the time edit gets the "TI" name, under which RecordFromEditors
            // looks for the second half of the value. Alone it is the row's editor and takes the
            // "ED" name.
            t->setObjectName(WithDate ? EditorName(QStringLiteral("TI"), Level, Index) : name);
            t->setGeometry(150, WithDate ? 24 * (Row + 1) + 8 : top, 100, 21);
            if (HasValue)
                t->SetTime(Value.toDouble() - DateOf(Value));
            t->setProperty(KindProperty, ekTime);
            // Both notifications are connected, so that typing as well as a change the control
            // reports through OnChange marks the row.
            t->OnChange = [t, changed](QObject*) { changed(t); };
            QObject::connect(t, &QLineEdit::textEdited, this, [t, changed] { changed(t); });
            if (WithDate)
                ++Row;
            else
                editor = t;
        }
    };
    // Names are what the user sees, and Values are kept as item data. The ekItemIndex lists pass
    // no Values, because there the position itself is the code.
    const auto items = [&](int Width, const QStringList& Names, TEditorKind Kind, const QStringList& Values) {
        auto* c = new QComboBox(Box);
        c->setGeometry(150, top, Width, 21);
        for (int k = 0; k < Names.size(); ++k)
            c->addItem(Names[k], Values.value(k));
        // Nothing is selected at first. It stays so when no value was read or when the value is
        // not in the list, as findData then returns -1.
        c->setCurrentIndex(-1);
        if (HasValue) {
            // The code is taken from the low byte: 259 & 0xFF selects position 3.
            if (Kind == ekItemIndex)
                c->setCurrentIndex(Value.toInt() & 0xFF);
            else
                c->setCurrentIndex(c->findData(Value.toString()));
        }
        c->setProperty(KindProperty, Kind);
        // activated comes from a choice by the user, even of the item already shown. The common
        // value can therefore be picked again to have it written, while setCurrentIndex above
        // raises no signal.
        QObject::connect(c, &QComboBox::activated, this, [c, changed] { changed(c); });
        editor = c;
    };

    switch (Wizard.DataType) {
    // Without a special wizard type the storage type decides, and the limits are those of the
    // stored type, so a value that cannot be held is kept out by the editor.
    case wtUnchanged:
        switch (Field.DataType) {
        case idaBoolean: {
            auto* b = new QCheckBox(Box);
            b->setGeometry(150, top + 2, 20, 17);
            // Without a value the box starts unticked. Its state is then just a default, and the
            // state box of the row tells whether it is to be written.
            b->setChecked(HasValue && Value.toBool());
            b->setProperty(KindProperty, ekBool);
            QObject::connect(b, &QCheckBox::clicked, this, [b, changed] { changed(b); });
            editor = b;
            break;
        }
        case idaByte: numeric(30, 0, 0, 255, ntInteger); break;
        case idaWord16: numeric(50, 0, 0, 65535, ntInteger); break;
        // The upper limit 4294967295 does not fit a signed 32-bit integer, hence the 64-bit number
        // type.
        case idaWord32: numeric(100, 0, qint64(0), qint64(4294967295LL), ntInt64); break;
        case idaInt8: numeric(30, 0, -128, 127, ntInteger); break;
        case idaInt16: numeric(50, 0, -32768, 32767, ntInteger); break;
        // The lowest value is written as a subtraction because 2147483648 is too big for an int
        // literal.
        case idaInt32: numeric(100, 0, -2147483647 - 1, 2147483647, ntInteger); break;
        case idaInt64:
            numeric(100, 0, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), ntInt64);
            break;
        // Zero and negative values must be settable in bulk: the ranges are
        // symmetric around zero.
        case idaSingle: numeric(100, 3, -double(FLT_MAX), double(FLT_MAX), ntFloat); break;
        case idaDouble:
        case idaExtended: numeric(100, 3, -DBL_MAX, DBL_MAX, ntFloat); break;
        case idaDate: dateTime(false, true); break;
        case idaTime: dateTime(true, false); break;
        case idaDateTime: dateTime(true, true); break;
        case idaUniChar:
        case idaAnsiChar: text(20, 1); break;
        case idaUniString:
        // Short strings get 16 pixels per character and longer ones a fixed width: a size of 5
        // gives 80, 9 gives 144, and from 10 on it is 160. The field size also limits the typed
        // length.
        case idaAnsiString: text(Field.DataSize > 9 ? 160 : 16 * Field.DataSize, Field.DataSize); break;
        case idaUniText:
        case idaAnsiText: text(w, 0); break;
        default: break;
        }
        break;
    // The list comes from the wizard's parameters. The name before the "=" is stored and compared,
    // not the shown text.
    case wtItems: {
        QStringList shown, names;
        ItemLists(CommaTextToList(Wizard.Params), shown, names);
        items(w, shown, ekItemName, names);
        break;
    }
    // The combo's position is the stored code, so the order of the names array must match the
    // codes.
    case wtTrafficDirection: items(w, NameList(TrafficDirectionNames), ekItemIndex, {}); break;
    case wtStnFunctionalClass: items(w, NameList(FunctionalClassNames), ekItemIndex, {}); break;
    case wtStnCommunicationClass:
    case wtRdnRoadClass:
    case wtRdnJunctionCharacter: {
        const QStringList names = Wizard.DataType == wtStnCommunicationClass ? NameList(RoadClassNames)
                                  : Wizard.DataType == wtRdnRoadClass        ? NameList(RdnRoadClassNames)
                                                                             : NameList(JunctionCharacterNames);
        // The codes are the street network's: without its layer they are not offered.
        const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
        // The map, its layers and the street network may each be absent, and any of them missing
        // disables the combo.
        const bool network = layers && layers->GetStn();
        items(w, names, ekItemIndex, {});
        auto* c = qobject_cast<QComboBox*>(editor);
        if (!network) {
            // The selection is cleared because a combo shows its placeholder, here the reason,
            // only while nothing is selected.
            c->setCurrentIndex(-1);
            MarkMissing(c, TypeMissing(Wizard.DataType));
        }
        break;
    }
    case wtGrfKind: {
        QStringList shown, values;
        // Kinds run from 1 to 9, so entry 0 of the names is left out. The number is kept as item
        // data, since position and kind differ by one.
        for (int k = 1; k <= 9; ++k) {
            values << QString::number(k);
            shown << QString::number(k) + QStringLiteral(". ") + GrfKindNames[size_t(k)];
        }
        items(100, shown, ekItemName, values);
        // The search is repeated with the low byte of the value, because the items carry plain
        // numbers from "1" to "9": a value of 258 finds "2".
        if (auto* c = qobject_cast<QComboBox*>(editor); c && HasValue)
            c->setCurrentIndex(c->findData(QString::number(Value.toInt() & 0xFF)));
        break;
    }
    case wtGrfLevel: {
        QStringList shown, values;
        // Without levels the list stays empty and the combo offers nothing to choose.
        if (const std::shared_ptr<IObjLevels> levels = FileLevels(FGrfFile))
            for (const uint16_t l : levels->AllLevels()) {
                values << QString::number(l);
                shown << QString::number(l) + QStringLiteral(". ") + levels->GetLevelName(l);
            }
        items(160, shown, ekItemName, values);
        // Level numbers have 16 bits, so the value is cut to that width before it is looked up
        // among the item data.
        if (auto* c = qobject_cast<QComboBox*>(editor); c && HasValue)
            c->setCurrentIndex(c->findData(QString::number(Value.toInt() & 0xFFFF)));
        break;
    }
    case wtGrfNumber: numeric(100, 0, qint64(0), qint64(4294967295LL), ntInt64); break;
    case wtCreationTime:
    case wtUpdateTime: dateTime(true, true); break;
    case wtStnStreetState: {
        // The states the login chose, "n=text" lines in the order of their codes.
        QStringList names;
        // The text after the first "=" is shown, or the whole line when there is none. The stored
        // code is the position of the line, not the number written in front of the "=".
        for (const QString& line : StreetLapStateTexts)
            names << (line.contains(u'=') ? line.mid(line.indexOf(u'=') + 1) : line);
        items(w, names, ekItemIndex, {});
        break;
    }
    case wtStnProvider:
    case wtStnCommunicationType:
    case wtStnBuildingType: {
        const ILayerMgrPtr layers = Layers();
        const std::shared_ptr<ILayerStn> stn = layers ? layers->GetStn() : nullptr;
        QStringList shown, names;
        // Without the street network both lists stay empty, and the combo is still made so that
        // the row can tell the reason.
        if (stn)
            ItemLists(Wizard.DataType == wtStnProvider            ? stn->ProviderList()
                      : Wizard.DataType == wtStnCommunicationType ? stn->CommunicationTypeList()
                                                                  : stn->BuildingTypeList(),
                      shown, names);
        items(w, shown, ekItemName, names);
        if (!stn)
            MarkMissing(editor, TypeMissing(Wizard.DataType));
        break;
    }
    case wtGrfSpecif:
        // In number mode the specification is typed as a plain number. Otherwise the picker shows
        // it as text and lets the application offer the choice.
        if (const IGrfAppInterfacePtr app = GrfLayer() ? GrfLayer()->GetApp() : nullptr;
            app && app->GrfSpecifMode() == gsmNumber) {
            numeric(100, 0, qint64(0), qint64(4294967295LL), ntInt64);
            break;
        }
        BuildPicker(Box, Level, Index, Wizard, Field, Value, HasValue, top, w, editor);
        break;
    case wtCodeSet:
        // The list is 92 pixels high and fits into 4 * 24 = 96. Three lines are added here and the
        // fourth by CreateLevelPage.
        BuildPicker(Box, Level, Index, Wizard, Field, Value, HasValue, top, w, editor);
        // The check list takes four rows.
        Row += 3;
        break;
    default:
        // Pickers over other registers and layers; every other type has no
        // editor, and its row is never copied.
        BuildPicker(Box, Level, Index, Wizard, Field, Value, HasValue, top, w, editor);
        break;
    }
    // A time edit standing alone already has its name. A row whose type has no editor leaves this
    // pointer null, and RecordFromEditors then finds no "ED" widget and skips it.
    if (editor && editor->objectName().isEmpty())
        editor->setObjectName(name);
}

// Copies the rows marked as changed into one record and returns whether any field was set. It
// works purely from the widgets' names and properties, so the level and the field indexes must be
// the ones the page was built with. False also comes back when the application or the data source
// is missing.
bool TDbUpdateDlg::RecordFromEditors(void* Rec, uint16_t Level, const IDbFilePtr& Database, int DatabaseIndex)
{
    const ILayerGRFPtr layer = GrfLayer();
    const IGrfAppInterfacePtr app = layer ? layer->GetApp() : nullptr;
    const IidaDataSourcePtr source = Database ? Database->GetDataSource() : nullptr;
    if (!app || !source)
        return false;
    const TGrfAppDatabaseRec def = app->GetDatabaseRec(DatabaseIndex);
    bool result = false;
    for (int i = 0; i < def.WizardDef.size() && i < source->GetFieldCount(); ++i) {
        // Fields that got no row have no state box, so the null test covers them as well as the
        // unchanged rows.
        auto* box = dynamic_cast<TValueState*>(Component(EditorName(QStringLiteral("VS"), Level, i)));
        if (!box || !box->Changed())
            continue;
        QWidget* editor = Component(EditorName(QStringLiteral("ED"), Level, i));
        // A disabled editor offers no value to copy.
        if (!editor || !editor->isEnabled())
            continue;
        const TidaFieldType type = source->GetFields(i).DataType;
        // With this box ticked, a field that already holds something in the record is kept and
        // just the empty ones are filled. A number or date of 0 counts as empty: a record with 0
        // takes the new value, one with 7 keeps its 7.
        if (OnlyNotNillChk->isChecked()) {
            const QVariant current = source->GetTrueValue(Rec, i);
            bool filled = false;
            // The range test depends on the order of the field types between idaByte and
            // idaExtended. A type that none of these tests covers counts as empty and is written.
            if ((type >= idaByte && type <= idaExtended) || type == idaDate || type == idaTime ||
                type == idaDateTime)
                filled = current.toDouble() != 0;
            else if (type == idaUniChar || type == idaAnsiChar)
                filled = !current.toString().isEmpty() && current.toString() != QString(QChar(0));
            else if (type == idaUniString || type == idaAnsiString || type == idaUniText || type == idaAnsiText)
                filled = !current.toString().isEmpty();
            if (filled)
                continue;
        }
        const auto kind = TEditorKind(editor->property(KindProperty).toInt());
        // Pickers may set several fields of the record, so they write for themselves and skip the
        // single SetValue below.
        if (kind >= ekTag) {
            PickerToRecord(Rec, editor, i, def, source);
            result = true;
            continue;
        }
        QVariant value;
        switch (kind) {
        case ekBool: value = qobject_cast<QCheckBox*>(editor)->isChecked(); break;
        case ekNumber: {
            // The static casts are right only because the kind property says which class was
            // created. Kind and class must be changed together.
            auto* e = static_cast<TcrNumericEdit*>(static_cast<TcrCustomEdit*>(qobject_cast<QLineEdit*>(editor)));
            value = e->Value();
            // A cleared number edit has no valid value and is written as 0, so emptying the edit
            // is a way to reset the field.
            if (!value.isValid())
                value = 0;
            break;
        }
        case ekDate: value = static_cast<TcrDateEdit*>(qobject_cast<QLineEdit*>(editor))->Date(); break;
        case ekTime:
            value = static_cast<TcrCustomTimeEdit*>(qobject_cast<QLineEdit*>(editor))->Time();
            break;
        // The value is put together from two widgets: day 45000 and time 0.5 give 45000.5. If
        // there is no "TI" widget, the time is 0.
        case ekDateTime: {
            double time = 0;
            if (auto* t = dynamic_cast<TcrCustomTimeEdit*>(Component(EditorName(QStringLiteral("TI"), Level, i))))
                time = t->Time();
            value = static_cast<TcrDateEdit*>(qobject_cast<QLineEdit*>(editor))->Date() + time;
            break;
        }
        case ekText: value = qobject_cast<QLineEdit*>(editor)->text(); break;
        // With nothing selected the index is -1, and it is written as code 0.
        case ekItemIndex: value = std::max(0, qobject_cast<QComboBox*>(editor)->currentIndex()); break;
        // The item data is written, not the shown text. With nothing selected this is an empty
        // string.
        case ekItemName: value = qobject_cast<QComboBox*>(editor)->currentData().toString(); break;
        // This continues the loop over the fields, so an editor of unknown kind neither writes nor
        // counts as a change.
        default: continue;
        }
        source->SetValue(Rec, i, value);
        result = true;
    }
    // The user and time of the update are stamped only on a record that really received a value. A
    // record whose fields were all skipped keeps its old stamp.
    if (result) {
        const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
        const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
        // All fields are searched here, also those without a row. As this runs after the copying,
        // the stamp replaces whatever a row may have put into such a field.
        for (int i = 0; i < def.WizardDef.size() && i < source->GetFieldCount(); ++i) {
            if (def.WizardDef[i].DataType == wtUpdateUser && admin)
                source->SetValue(Rec, i, qint64(admin->ActiveUser()));
            else if (def.WizardDef[i].DataType == wtUpdateTime && asc)
                source->SetValue(Rec, i, asc->ServerTime());
        }
    }
    return result;
}

// Makes the editor for types whose value is chosen elsewhere, in a layer, register or code book.
// Editor receives the widget, and false means the type has no picker and Editor is left as it was.
// The value lives in the widget's "Tag", in its text, in a property or in a register entry, and
// the kind tells PickerToRecord which of these to read.
bool TDbUpdateDlg::BuildPicker(QWidget* Box, uint16_t Level, int Index, const TWizardField& Wizard,
                               const TidaField& Field, const QVariant& Value, bool HasValue, int Top, int Width,
                               QWidget*& Editor)
{
    (void)Level;
    const ILayerMgrPtr layers = Layers();
    const ILayerGRFPtr grf = GrfLayer();
    const IGrfAppInterfacePtr app = grf ? grf->GetApp() : nullptr;
    const TWizardDataType type = Wizard.DataType;
    // Without a read value the pickers start from 0. Text fields do not use this number; they take
    // their value as a string.
    const qint64 number = HasValue ? Value.toLongLong() : 0;

    // A combo edit whose button runs Pick; a successful pick marks the row.
    const auto picker = [&](bool Available, TEditorKind Kind, const QString& Text,
                            std::function<bool(TcrComboEdit*)> Pick, bool ClickOpens = false,
                            int EditorWidth = -1) -> TcrComboEdit* {
        TcrComboEdit* e = ClickOpens ? new TClickComboEdit(Box) : new TcrComboEdit(Box);
        e->setGeometry(150, Top, EditorWidth > 0 ? EditorWidth : Width, 21);
        e->setProperty(KindProperty, Kind);
        // The tag starts as the field's number. The pickers backed by a register replace it with
        // the index of their entry once they have been made.
        e->setProperty(TagProperty, number);
        if (HasValue && Available)
            e->setText(Text);
        // The closure keeps its own copy of Pick, and with it the shared pointer to the layer, for
        // as long as the editor exists.
        e->OnButtonClick = [this, e, Pick](QObject*) {
            // Pick returns false when the user chose nothing, and the row then stays unmarked. A
            // picker disabled for a missing layer does not get as far as Pick, which is why the
            // Pick functions can use their layer without testing it.
            if (e->isEnabled() && Pick && Pick(e))
                EditorChanged(e);
        };
        if (!Available)
            MarkMissing(e, TypeMissing(type));
        Editor = e;
        return e;
    };
    // A picker of a number over a layer: its text the name of the number.
    const auto numbered = [&](bool Available, const std::function<QString(int32_t)>& Name,
                              const std::function<bool(int32_t&)>& Select) {
        // Name uses the layer, so it must not be called when the layer is missing.
        picker(Available, ekTag, Available ? Name(int32_t(number)) : QString(), [Name, Select](TcrComboEdit* e) {
            // The choice starts from the number currently in the tag. Select changes n, and tag
            // and text are updated together after a successful choice, so they keep describing the
            // same item.
            int32_t n = int32_t(Tag(e));
            if (!Select(n))
                return false;
            e->setProperty(TagProperty, qint64(n));
            e->setText(Name(n));
            return true;
        });
    };

    switch (type) {
    case wtCodeBook: {
        auto* c = new TcrCodeBook(Box);
        c->setGeometry(150, Top, Width, c->height());
        c->SetCodeBookName(Wizard.Params);
        c->SetCode(HasValue ? int64_t(number) : 0);
        c->setProperty(KindProperty, ekCodeBook);
        // The handler is set after the code has been loaded, so the loading itself cannot mark the
        // row.
        c->OnChange = [this, c](QObject*) { EditorChanged(c); };
        Editor = c;
        return true;
    }
    case wtCodeSet: {
        auto* s = new TcrCodeSet(Box);
        s->setGeometry(150, Top, Width, 92);
        s->SetCodeBookName(Wizard.Params);
        if (HasValue)
            s->SetCodeSet(int64_t(number));
        s->setProperty(KindProperty, ekCodeSet);
        // As with the code book, the ticks of the loaded set are made before the handler is there,
        // and just later ones reach EditorChanged.
        s->OnChecked = [this, s](TCustomVirtualStringTree*, PVirtualNode) { EditorChanged(s); };
        Editor = s;
        return true;
    }
    case wtCodeText: {
        // Pick returns false on purpose: CodeTextPick reports the change itself when its dialog is
        // confirmed, and a true here would report it again.
        TcrComboEdit* e = picker(true, ekCodeText, QString(), [this](TcrComboEdit* e) {
            CodeTextPick(e);
            return false;
        });
        e->setProperty(CodeBookProperty, Wizard.Params);
        const QString stored = HasValue ? Value.toString() : QString();
        e->setProperty(CodeTextProperty, stored);
        if (IReadCodeBookMgr* books = CodeBookThreadMgr.get(); books && !stored.isEmpty()) {
            QStringList names;
            // The stored text is resolved into codes and each code into its name, joined by "; "
            // for display. The stored form stays in the property.
            for (const int64_t code : books->GetCodesOfTextSet(Wizard.Params, stored))
                names << books->GetText(Wizard.Params, code);
            e->setText(names.join(QStringLiteral("; ")));
        }
        return true;
    }
    case wtWard: {
        const std::shared_ptr<ILayerDst> dst = layers ? layers->GetDst() : nullptr;
        picker(bool(dst), ekTag, dst ? dst->GetWardName(int16_t(number), QString()) : QString(),
               [dst](TcrComboEdit* e) {
                   // Ward numbers are 16-bit, unlike the 32-bit numbers of the other layers, so
                   // this picker does not go through the shared helper.
                   int16_t ward = int16_t(Tag(e));
                   if (!dst->SelectWard(ward))
                       return false;
                   e->setProperty(TagProperty, qint64(ward));
                   e->setText(dst->GetWardName(ward, QString()));
                   return true;
               });
        return true;
    }
    case wtStreet:
    case wtStreetNumber: {
        const std::shared_ptr<ILayerStn> stn = layers ? layers->GetStn() : nullptr;
        // The separate kind is what makes PickerToRecord fill in the street name along with the
        // number.
        picker(bool(stn), ekStreet, stn ? stn->StreetName(int32_t(number), QString()) : QString(),
               [stn](TcrComboEdit* e) {
                   int32_t street = int32_t(Tag(e));
                   if (!stn->SelectStreet(street))
                       return false;
                   e->setProperty(TagProperty, qint64(street));
                   e->setText(stn->StreetName(street, QString()));
                   return true;
               });
        return true;
    }
    case wtCadaster: {
        const std::shared_ptr<ILayerCad> cad = layers ? layers->GetCad() : nullptr;
        numbered(bool(cad), [cad](int32_t n) { return cad->GetName(n, QString()); },
                 [cad](int32_t& n) { return cad->Select(n); });
        return true;
    }
    case wtDistrict: {
        const std::shared_ptr<ILayerDst> dst = layers ? layers->GetDst() : nullptr;
        numbered(bool(dst), [dst](int32_t n) { return dst->GetName(n, QString()); },
                 [dst](int32_t& n) { return dst->Select(n); });
        return true;
    }
    case wtSector: {
        const std::shared_ptr<ILayerSec> sec = layers ? layers->GetSec() : nullptr;
        numbered(bool(sec), [sec](int32_t n) { return sec->Name(n, QString()); },
                 [sec](int32_t& n) { return sec->Select(n); });
        return true;
    }
    case wtRegion: {
        const std::shared_ptr<ILayerReg> reg = layers ? layers->GetReg() : nullptr;
        numbered(bool(reg), [reg](int32_t n) { return reg->GetName(n, QString()); },
                 [reg](int32_t& n) { return reg->Select(n); });
        return true;
    }
    case wtTownship: {
        const std::shared_ptr<ILayerTws> tws = layers ? layers->GetTws() : nullptr;
        numbered(bool(tws), [tws](int32_t n) { return tws->GetName(n, QString()); },
                 [tws](int32_t& n) { return tws->Select(n); });
        return true;
    }
    case wtVillage: {
        const std::shared_ptr<ILayerVlg> vlg = layers ? layers->GetVlg() : nullptr;
        numbered(bool(vlg), [vlg](int32_t n) { return vlg->GetName(n, QString()); },
                 [vlg](int32_t& n) { return vlg->Select(n); });
        return true;
    }
    case wtCreationUser:
    case wtUpdateUser:
    case wtUser: {
        const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
        // User numbers are unsigned. They go into the tag as 64-bit values, so large ones do not
        // turn negative.
        picker(bool(admin), ekTag, admin ? admin->GetUserName(uint32_t(number)) : QString(),
               [admin](TcrComboEdit* e) {
                   uint32_t user = uint32_t(Tag(e));
                   if (!admin->SelectUser(user))
                       return false;
                   e->setProperty(TagProperty, qint64(user));
                   e->setText(admin->GetUserName(user));
                   return true;
               });
        return true;
    }
    case wtCrossing1: {
        // The pair of this field and the next one, "5 - 6".
        const std::shared_ptr<ILayerStn> stn = layers ? layers->GetStn() : nullptr;
        QString text;
        if (stn && HasValue) {
            // The second crossing is read from the values of the page, at the next field index.
            // Past the end of the list, value gives an invalid variant and the text shows 0.
            text = QString::number(number) + QStringLiteral(" - ") +
                   QString::number(FPageValues.value(Index + 1).toLongLong());
        }
        TcrComboEdit* e = picker(bool(stn), ekCrossing, text, [stn](TcrComboEdit* e) {
            // The text is the value here: it is parsed to start the choice, and PickerToRecord
            // parses it again when writing. That is why typing can be allowed below, and the tag
            // plays no part.
            TStreetLap lap = StrToStreetLap(e->text());
            if (!stn->SelectStreetLap(lap))
                return false;
            e->setText(QString::number(lap.Crossing1) + QStringLiteral(" - ") + QString::number(lap.Crossing2));
            return true;
        });
        e->SetAllowUserInput(true);
        return true;
    }
    case wtJunction1: {
        const std::shared_ptr<ILayerStn> stn = layers ? layers->GetStn() : nullptr;
        const std::shared_ptr<ILayerRdn> rdn = layers ? layers->GetRdn() : nullptr;
        QString text;
        if (rdn && HasValue) {
            // As with crossings, the pair consists of this field and the next one, and the text
            // made from it is what is later parsed and written.
            TRoadLap lap;
            lap.Junction1 = int32_t(number);
            lap.Junction2 = FPageValues.value(Index + 1).toInt();
            text = RoadLapToStr(lap);
        }
        TcrComboEdit* e = picker(bool(stn), ekJunction, text, [rdn](TcrComboEdit* e) {
            if (!rdn)
                return false;
            TRoadLap lap = StrToRoadLap(e->text());
            if (!rdn->SelectRoadLap(lap))
                return false;
            e->setText(RoadLapToStr(lap));
            return true;
        });
        e->SetAllowUserInput(true);
        if (stn && !rdn) {
            // Typed pairs are still taken; only the choice needs the road network.
            e->setToolTip(MissingLayer(QStringLiteral("Vrstva silniční sítě")));
            // Just the button is switched off. The edit stays enabled, so RecordFromEditors still
            // accepts the row.
            e->SetEnabledButton(false);
        }
        return true;
    }
    case wtGrfSpecif: {
        // The text form: a picker opened by a click into its text.
        // Only the application names a specification: asked only for a value read.
        picker(bool(app), ekTag, app && HasValue ? app->GrfSpecifAsText(number) : QString(),
               [app](TcrComboEdit* e) {
                   int32_t specif = int32_t(Tag(e));
                   if (!app->SelectGrfSpecif(specif))
                       return false;
                   e->setProperty(TagProperty, qint64(specif));
                   e->setText(app->GrfSpecifAsText(specif));
                   return true;
               },
               true, 160);
        return true;
    }
    case wtLgtCodeFile: {
        const std::shared_ptr<ILayerLgt> lgt = layers ? layers->GetLgt() : nullptr;
        // The code name has to travel with the number, so both go into a register entry.
        FLgtCodeFile.push_back({Wizard.Params, int32_t(number)});
        const size_t entry = FLgtCodeFile.size() - 1;
        TcrComboEdit* e = picker(bool(lgt), ekLgtCode, lgt ? lgt->GetCodeText(Wizard.Params, int32_t(number)) : QString(),
                                 [this, lgt, entry](TcrComboEdit* e) {
                                     // The entry is looked up by index at each click. A reference
                                     // taken while the pages are being built could dangle, since
                                     // later push_back calls may move the vector's contents.
                                     TDbUpdateLgtEntry& item = FLgtCodeFile[entry];
                                     int32_t n = item.Number;
                                     if (!lgt->SelectCodeNumber(item.CodeName, n))
                                         return false;
                                     item.Number = n;
                                     e->setText(lgt->GetCodeText(item.CodeName, n));
                                     return true;
                                 },
                                 true);
        // This overwrites the number that the helper stored: from now on the tag is an index into
        // FLgtCodeFile.
        e->setProperty(TagProperty, qint64(entry));
        return true;
    }
    case wtSpecial: {
        const QString value = HasValue ? Value.toString() : QString();
        // The value is a string, which the numeric tag cannot carry, so the entry holds it with
        // the field name and parameters the application needs for the choice.
        FSpecial.push_back({Field.Name, Wizard.Params, value});
        const size_t entry = FSpecial.size() - 1;
        const QString equal = QStringLiteral("Equal");
        TcrComboEdit* e = picker(bool(grf && app), ekSpecial,
                                 app && HasValue ? app->SpecialDescription(Field.Name, equal, value) : QString(),
                                 [this, app, entry, equal](TcrComboEdit* e) {
                                     TDbUpdateSpecialEntry& item = FSpecial[entry];
                                     // The application works on a copy, and the entry is changed
                                     // only after a confirmed choice.
                                     QString v = item.Value;
                                     if (!app->SelectSpecial(item.FieldName, item.Params, equal, v))
                                         return false;
                                     item.Value = v;
                                     e->setText(app->SpecialDescription(item.FieldName, equal, v));
                                     return true;
                                 });
        e->setProperty(TagProperty, qint64(entry));
        return true;
    }
    case wtCompany: {
        const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
        const ICompanyFilePtr companies = tools ? tools->GetCompanyFile() : nullptr;
        FCompany.push_back({Wizard.Params, uint32_t(number)});
        const size_t entry = FCompany.size() - 1;
        TcrComboEdit* e = picker(bool(companies), ekCompany,
                                 companies ? companies->GetName(Wizard.Params, uint32_t(number),
                                                                QStringLiteral("??? (%d)"))
                                           : QString(),
                                 [this, entry](TcrComboEdit* e) {
                                     TDbUpdateCompanyEntry& item = FCompany[entry];
                                     // The record is filled with the current company first, so
                                     // that the browser is given the present choice, and it brings
                                     // back the new one.
                                     TCompanyRec rec;
                                     rec.CodeBookName = item.CodeBookName;
                                     rec.Id = item.Id;
                                     if (!TBrwCompanyFile::Select(item.CodeBookName, rec, false, QString()))
                                         return false;
                                     item.Id = rec.Id;
                                     e->setText(rec.Name);
                                     return true;
                                 });
        e->setProperty(TagProperty, qint64(entry));
        return true;
    }
    // Editor is not touched, so the row shows a caption and a state box but has nothing to copy.
    default:
        return false;
    }
}

// Lets the user tick the codes of a code text and stores the result in the picker. Without a
// picker, a code book manager, a book name or any items it returns with nothing changed.
void TDbUpdateDlg::CodeTextPick(QObject* Sender)
{
    auto* e = dynamic_cast<TcrComboEdit*>(Sender);
    const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
    const ICodeBookMgrPtr books = tools ? tools->GetCodeBook() : nullptr;
    const QString name = e ? e->property(CodeBookProperty).toString() : QString();
    if (!e || !books || name.isEmpty())
        return;
    TCodeBookRecs items;
    if (!books->Read(name, items) || items.empty())
        return;
    const QString stored = e->property(CodeTextProperty).toString();
    // An empty stored text means no codes, and the manager is not asked to parse it.
    const std::vector<int64_t> current =
        stored.isEmpty() ? std::vector<int64_t>() : books->GetCodesOfTextSet(name, stored);
    // std::vector<bool> gives no references to bind the rows to.
    std::unique_ptr<bool[]> ticked(new bool[items.size()]);
    TInputEditDlg dialog;
    for (size_t k = 0; k < items.size(); ++k) {
        // The row is bound to this array element, and the dialog's ticks are read back from it
        // afterwards. The array must therefore outlive the dialog's run.
        ticked[k] = std::find(current.begin(), current.end(), items[k].Code) != current.end();
        dialog.AddCheck(items[k].Text, ticked[k], 0);
    }
    // When the dialog is cancelled, the stored codes, the text and the row's state all stay as
    // they were.
    if (!dialog.Execute(items.front().CodeBookCaption))
        return;
    TInt64DynArray codes;
    QStringList names;
    // Codes and names are gathered in the order of the code book, whatever order the stored text
    // had. A stored code that the book no longer lists has no row and drops out here.
    for (size_t k = 0; k < items.size(); ++k)
        if (ticked[k]) {
            codes.push_back(items[k].Code);
            names << items[k].Text;
        }
    // The property is what gets written to the record, so it must be set together with the visible
    // names.
    e->setProperty(CodeTextProperty, CodeSetToStr(codes));
    e->setText(names.join(QStringLiteral("; ")));
    EditorChanged(e);
}

// Writes the value of one picker into the record, reading it from where the kind says it is kept.
// Streets and crossings also update the fields that depend on them, so that number, name and
// crossings in a record agree.
void TDbUpdateDlg::PickerToRecord(void* Rec, QWidget* Editor, int Index, const TGrfAppDatabaseRec& Def,
                                  const IidaDataSourcePtr& Source)
{
    const ILayerMgrPtr layers = Layers();
    const std::shared_ptr<ILayerStn> stn = layers ? layers->GetStn() : nullptr;
    // The first field of the definition of that type, -1 for none.
    const auto first = [&Def, &Source](TWizardDataType Type) {
        for (int k = 0; k < Def.WizardDef.size() && k < Source->GetFieldCount(); ++k)
            if (Def.WizardDef[k].DataType == Type)
                return k;
        return -1;
    };
    const auto set = [&](int Field, const QVariant& Value) {
        // Indexes out of range are ignored. This lets the callers pass the -1 of a missing field,
        // or the index after the last field, without a test of their own.
        if (Field >= 0 && Field < Source->GetFieldCount())
            Source->SetValue(Rec, Field, Value);
    };
    switch (TEditorKind(Editor->property(KindProperty).toInt())) {
    case ekTag: set(Index, Tag(Editor)); break;
    case ekStreet:
        set(Index, Tag(Editor));
        // The name needs the street network. Without it just the number would be written and the
        // name field left alone.
        if (stn)
            set(first(wtStreetName), stn->StreetName(int32_t(Tag(Editor)), QString()));
        break;
    case ekCodeBook: set(Index, qint64(dynamic_cast<TcrCodeBook*>(Editor)->Code())); break;
    case ekCodeSet: set(Index, qint64(dynamic_cast<TcrCodeSet*>(Editor)->CodeSet())); break;
    case ekCodeText: set(Index, Editor->property(CodeTextProperty).toString()); break;
    case ekCrossing: {
        // "5 - 6" puts 5 into this field and 6 into the next, so the definition must have the
        // second crossing directly after the first.
        const TStreetLap lap = StrToStreetLap(qobject_cast<QLineEdit*>(Editor)->text());
        set(Index, lap.Crossing1);
        set(Index + 1, lap.Crossing2);
        if (stn) {
            // The street is derived from the pair of crossings and goes to the first field of
            // either street type, and its name to the name field. Types that the definition lacks
            // are skipped.
            const int32_t street = stn->StreetNumber(lap);
            set(first(wtStreet), street);
            set(first(wtStreetNumber), street);
            set(first(wtStreetName), stn->StreetName(lap, QString()));
        }
        break;
    }
    case ekJunction: {
        // The text may have been typed by hand, so the pair is parsed from it even when no road
        // network layer is there.
        const TRoadLap lap = StrToRoadLap(qobject_cast<QLineEdit*>(Editor)->text());
        set(Index, lap.Junction1);
        set(Index + 1, lap.Junction2);
        break;
    }
    // For this kind and the two below, the tag is an index into the matching register, and the
    // value comes from the entry as the last confirmed choice left it.
    case ekLgtCode: set(Index, FLgtCodeFile[size_t(Tag(Editor))].Number); break;
    case ekSpecial: set(Index, FSpecial[size_t(Tag(Editor))].Value); break;
    case ekCompany: set(Index, qint64(FCompany[size_t(Tag(Editor))].Id)); break;
    default: break;
    }
}
