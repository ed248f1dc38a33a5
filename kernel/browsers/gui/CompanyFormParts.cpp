/*
 * Gives dialogs their shared input rules, pickers, web opener and layout helpers as free functions
 * that work on the edits passed in. A picker takes the text in the field as its starting point,
 * runs the selection and writes the result back only when the user confirms. Services are looked
 * up through Map on each call and may be absent; pickers then leave the field alone, and the
 * availability tests answer false. The one lasting state is the replaceable web opener.
 */
#include "kernel/browsers/gui/CompanyFormParts.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerBackground.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/browsers/CodeFile.h"
#include "kernel/browsers/CompanyFile.h"
#include "kernel/browsers/gui/BrowserDlg.h"
#include "kernel/browsers/gui/BrwCodeFile.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/ida/IdaFile.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRecordBuffer.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QToolButton>
#include <QUrl>

namespace companyform {

namespace {

// The longest address handed to the desktop, as the shell took it.
constexpr int MaxUrlLength = 2047;

// A static inside the function exists from the first call on, whatever the order of static
// initialisation. It is returned by reference so that SetOpenUrl can exchange it; while empty, the
// desktop's own opener is used.
TOpenUrlProc& OpenUrlProc()
{
    static TOpenUrlProc proc;
    return proc;
}

ILayerMgrPtr Layers()
{
    return Map ? Map->GetLayers() : nullptr;
}

// The number goes into Select as the starting place and comes back as the choice, which is then
// turned into a name. A cancelled selection leaves the edit as it was.
void PickArea(const std::shared_ptr<ILayerAreaSelect>& Layer, TcrEdit* Edit)
{
    if (!Layer)
        return;
    int32_t number = Layer->GetNumber(Edit->text());
    if (Layer->Select(number))
        ShowPicked(Edit, Layer->GetName(number, QString()));
}

} // namespace

TPositionEdit::TPositionEdit(TRule Rule, QWidget* Parent) : TcrEdit(Parent), FRule(std::move(Rule))
{
    SetKeyboardFilter(kfCustom);
}

bool TPositionEdit::KeyAccepted(QChar Key)
{
    if (IsControlKey(Key))
        return true;
    // A typed character replaces the selection, so it lands at the selection's start: with CZ123
    // wholly selected the rule is asked about position 0, not 5.
    const int position = hasSelectedText() ? selectionStart() : cursorPosition();
    return FRule(position, Key);
}

bool IsDigit(QChar c)
{
    // Only ASCII digits count here, whereas QChar::isDigit would also take the digits of other
    // scripts.
    return c >= u'0' && c <= u'9';
}

bool DicKeyAccepted(int Position, QChar Key)
{
    // Positions count from 0: C at 0, Z at 1 and 1 at 2 pass, while a digit at 1 or a letter at 2
    // is refused.
    return Position < 2 ? Key.isLetter() : IsDigit(Key);
}

bool PhoneKeyAccepted(int Position, QChar Key)
{
    if (Position == 0)
        return Key == u'+' || IsDigit(Key);
    return IsDigit(Key) || Key == u' ' || Key == u'(' || Key == u')' || Key == u'-';
}

QString DigitsOf(const QString& Text)
{
    QString r;
    for (QChar c : Text)
        if (IsDigit(c))
            r += c;
    return r;
}

// Counted by digits: the mask's own test takes its blank for a digit.
void BeepWhenPartial(QObject* Sender, int Digits)
{
    // Sender must be a TcrMaskEdit, as the cast does not check it. With Digits 8, three typed
    // digits beep, while none or all eight stay silent.
    const int typed = int(DigitsOf(static_cast<TcrMaskEdit*>(Sender)->displayText()).size());
    if (typed > 0 && typed < Digits)
        SystemBeep();
}

void ShowPicked(TcrEdit* Edit, const QString& Name)
{
    Edit->setText(Name);
    Edit->setCursorPosition(int(Name.size()));
    Edit->setFocus();
}

void PickStreet(TcrEdit* Edit)
{
    const ILayerMgrPtr layers = Layers();
    const std::shared_ptr<ILayerStn> stn = layers ? layers->GetStn() : nullptr;
    if (!stn)
        return;
    int32_t number = stn->StreetNumber(Edit->text());
    if (stn->SelectStreet(number))
        ShowPicked(Edit, stn->StreetName(number, QString()));
}

void PickVillage(TcrEdit* Edit)
{
    const ILayerMgrPtr layers = Layers();
    PickArea(layers ? layers->GetVlg() : nullptr, Edit);
}

void PickDistrict(TcrEdit* Edit)
{
    const ILayerMgrPtr layers = Layers();
    PickArea(layers ? layers->GetCad() : nullptr, Edit);
}

bool StreetsAvailable()
{
    const ILayerMgrPtr layers = Layers();
    const std::shared_ptr<ILayerStn> stn = layers ? layers->GetStn() : nullptr;
    return stn && stn->ExistsStreetFile();
}

bool VillagesAvailable()
{
    const ILayerMgrPtr layers = Layers();
    const std::shared_ptr<ILayerVlg> vlg = layers ? layers->GetVlg() : nullptr;
    return vlg && vlg->ExistsDataFile();
}

bool DistrictsAvailable()
{
    const ILayerMgrPtr layers = Layers();
    const std::shared_ptr<ILayerCad> cad = layers ? layers->GetCad() : nullptr;
    return cad && cad->ExistsDataFile();
}

bool TableAvailable(const QString& Database, const QString& Table)
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    return ida && !Database.isEmpty() && ida->TableExists(ida->GetDefaultSession(), Database, Table);
}

bool PickCountry(const QString& Database, TcrEdit* Edit)
{
    TIdaError error;
    // The opened file is not kept; this call serves to report an unusable table before the
    // selection starts.
    if (!TCodeFile::Open(ftCountries, Database, CountryTable, false, error)) {
        MessageOpenError(QStringLiteral("číselník států"), Database, CountryTable, error);
        return false;
    }
    QString name = Edit->text();
    if (!TBrwCodeFile::Select(ftCountries, Database, CountryTable, QStringLiteral("Country"), name))
        return false;
    ShowPicked(Edit, name);
    return true;
}

bool PickBank(const QString& Database, TcrEdit* Code, TcrEdit* Name)
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const IidaSessionPtr session = ida ? ida->GetSession(ida->GetDefaultSession()) : nullptr;
    TIdaError error;
    std::shared_ptr<TIdaFile> file;
    if (session)
        file = TIdaFile::Open(session, Database, BankTable, QString(), BankFields(), BankIndices(), BankTableInfo(),
                              {ooTestVersion, ooTestRecordSize}, error);
    // A missing session also ends here, with the error still blank, so both failures give the same
    // message.
    if (!file) {
        MessageOpenError(QStringLiteral("číselník bank"), Database, BankTable, error);
        return false;
    }
    const IidaDataSourcePtr source = file->GetDataSource();
    // One record buffer carries the typed code into the selection and the chosen record out of it.
    // Both edits are written only after a confirmed choice, so name and code change together.
    TidaRecordBuffer rec(source);
    rec.Set(QStringLiteral("Code"), Code->text());
    if (!TBrowserDlg::Select(source, BankWizards(), QStringLiteral("Bank"), QString(), QStringLiteral("Číselník bank"),
                             rec.Data()))
        return false;
    Name->setText(rec.Get(QStringLiteral("Name")).toString());
    Code->setText(rec.Get(QStringLiteral("Code")).toString());
    return true;
}

bool OpenWebAddress(const QString& Text)
{
    QString text = Text.trimmed();
    text.truncate(MaxUrlLength);
    // Only web addresses leave the program: a scheme of its own must be http
    // or https, anything without one is taken as a web address. A local file
    // or program never starts from here.
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+\\-]*):"));
    // A dot cannot be part of the matched scheme, so a.b:8080 counts as an address without one and
    // gets the http prefix. In localhost:8080 the part before the colon is taken as a scheme and
    // refused below.
    if (!scheme.match(text).hasMatch())
        text.prepend(QStringLiteral("http://"));
    // Strict parsing rejects malformed text instead of repairing it, and the scheme is checked on
    // the parsed result, the same object that is handed to the opener.
    const QUrl url(text, QUrl::StrictMode);
    const QString s = url.scheme().toLower();
    const bool web =
        url.isValid() && (s == QLatin1String("http") || s == QLatin1String("https")) && !url.host().isEmpty();
    bool opened = false;
    if (web)
        opened = OpenUrlProc() ? OpenUrlProc()(url) : QDesktopServices::openUrl(url);
    if (!opened)
        SystemBeep();
    return opened;
}

TOpenUrlProc SetOpenUrl(TOpenUrlProc Proc)
{
    // Returning the previous opener lets a caller put it back later.
    return std::exchange(OpenUrlProc(), std::move(Proc));
}

QString NameFromPerson(const TUserName& Person)
{
    const QString last = Person.Last.trimmed();
    const QString first = Person.First.trimmed();
    // Both parts are already trimmed, so a name made of blanks counts as missing and leaves no
    // stray space in the result.
    if (!last.isEmpty() && !first.isEmpty())
        return last + u' ' + first;
    return !last.isEmpty() ? last : first;
}

QString UserNameOf(uint32_t UserID)
{
    if (UserID == 0 || !Map || !Map->GetSysAdmin())
        return QString();
    return Map->GetSysAdmin()->GetUserName(UserID);
}

QLabel* AddLabel(QGridLayout* Grid, const QString& Caption, int Row, int Column, QWidget* Buddy)
{
    auto* label = new QLabel(Caption);
    label->setBuddy(Buddy);
    Grid->addWidget(label, Row, Column);
    return label;
}

QToolButton* SelectionButton(const QString& Name, QWidget* Parent)
{
    auto* button = new QToolButton(Parent);
    button->setObjectName(Name);
    button->setText(QStringLiteral("..."));
    // Clicking the button leaves the focus in the edit, and Tab passes the button by.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QWidget* WithButton(QWidget* Edit, QToolButton* Button)
{
    // The box has no parent yet, so the caller must place it in a layout. Edit and button become
    // its children through the row layout and are deleted with it.
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(Edit, 1);
    row->addWidget(Button);
    return box;
}

} // namespace companyform
