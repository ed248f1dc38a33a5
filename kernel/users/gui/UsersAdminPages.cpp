/*
 * Builds and drives the record browsers of the user administration pages. MakeBrowser wraps the
 * grid's own image, text and hint handlers, so that one Image function decides what a cell draws,
 * whether its text shows and what its hint says. LoadBrowserState and SaveBrowserState are a pair:
 * they share the ActiveIndex and RecordXml entries of a section, and the record travels between
 * them as its key in XML. RereadAt positions a browser in the same way from plain values. The
 * other functions make actions, switch their short-cuts and prepare texts.
 */
#include "kernel/users/gui/UsersAdminPages.h"

#include "kernel/base/Xml.h"
#include "kernel/controls/ImageListIcons.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaBrowser.h"

#include <QAction>
#include <QWidget>

namespace usersadmin {

// The action is a child of Owner and dies with it. Run is copied into the connection, so whatever
// it captures must stay alive until Owner or the action is destroyed.
QAction* MakeAction(QWidget* Owner, const QString& Name, const QString& Caption, const QString& Hint,
                    const std::function<void()>& Run)
{
    auto* a = new QAction(Caption, Owner);
    a->setObjectName(Name);
    a->setToolTip(Hint);
    a->setStatusTip(Hint);
    // The short-cuts reach the page and its browser only, never another page.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Being the action's parent does not attach it to the widget. The short-cut context set above
    // works through the widgets an action was added to, so without this call a key pressed in the
    // page would not reach it.
    Owner->addAction(a);
    QObject::connect(a, &QAction::triggered, Owner, [Run] { Run(); });
    return a;
}

// Image must hold a callable, since the handlers call it without a test. A handler assigned to the
// grid later has to chain to the one set here, or the pictures are lost.
TidaBrowser* MakeBrowser(QWidget* Owner, const QString& Name,
                         std::function<int(const IidaDataSourcePtr&, const void*, int, const QString&)> Image)
{
    auto* grid = new TidaBrowser(Owner);
    grid->setObjectName(Name);
    grid->SetImages(GuiImageIcons());
    const auto base = grid->OnGetImageIndex;
    grid->OnGetImageIndex = [grid, base, Image](TCustomVirtualStringTree* Sender, PVirtualNode Node, TVTImageKind Kind,
                                                int Column, bool& Ghosted, int& ImageIndex) {
        if (base)
            base(Sender, Node, Kind, Column, Ghosted, ImageIndex);
        if (Kind != ikState && Kind != ikNormal)
            return;
        const IidaDataSourcePtr source = grid->DataSource();
        const TidaBrowserRow* row = grid->Row(Node);
        // A row whose record could not be read has no image of ours.
        if (!source || !row || !row->Record.data() || Column < 0 || Column >= source->GetFieldCount())
            return;
        // The base has already had its say in ImageIndex: a negative result leaves that in place,
        // while 0 and above replace it.
        if (const int image = Image(source, row->Record.data(), Column, source->GetFields(Column).Name); image >= 0)
            ImageIndex = image;
    };
    // A column whose value its picture shows is only as wide as the picture
    // (its column set's width): beside it the text would be cut to a letter
    // or two, so the picture stands alone and the text is its hint.
    const auto imageColumn = [grid, Image](PVirtualNode Node, int Column) {
        // Zero counts as a picture too: an Image result of 0 hides the text of the cell just as 70
        // does, and a negative one keeps it.
        const IidaDataSourcePtr source = grid->DataSource();
        const TidaBrowserRow* row = grid->Row(Node);
        return source && row && row->Record.data() && Column >= 0 && Column < source->GetFieldCount() &&
               Image(source, row->Record.data(), Column, source->GetFields(Column).Name) >= 0;
    };
    const auto baseText = grid->OnGetText;
    grid->OnGetText = [baseText, imageColumn](TCustomVirtualStringTree* Sender, PVirtualNode Node, int Column,
                                              TVSTTextType Type, QString& Text) {
        if (baseText)
            baseText(Sender, Node, Column, Type, Text);
        // Cleared after the base has run; in the other order the base would write the text back.
        if (imageColumn(Node, Column))
            Text.clear();
    };
    const auto baseHint = grid->OnGetHint;
    grid->OnGetHint = [grid, baseHint, imageColumn](TCustomVirtualStringTree* Sender, PVirtualNode Node, int Column,
                                                    QString& Hint) {
        if (baseHint)
            baseHint(Sender, Node, Column, Hint);
        const IidaDataSourcePtr source = grid->DataSource();
        // A hint from the base wins. Once imageColumn is true, the source, the row and its record
        // are known to be there, so the next line uses them untested.
        if (Hint.isEmpty() && imageColumn(Node, Column))
            Hint = source->GetValueAsString(grid->Row(Node)->Record.data(), Column).trimmed();
    };
    return grid;
}

// Switching off overwrites the key in the action, so the caller must keep the pairs to switch it
// on again. Null actions are passed over.
void SetShortcuts(const QList<QPair<QAction*, QKeySequence>>& Shortcuts, bool On)
{
    for (const auto& [action, key] : Shortcuts)
        if (action)
            action->setShortcut(On ? key : QKeySequence());
}

// Without a configuration or a data source nothing happens, not even a reread. Otherwise the
// reread comes last, so that it runs in the restored index.
void LoadBrowserState(TidaBrowser* Browser, const IMapCfgStoragePtr& Cfg, const QString& Section,
                      const QString& DefaultIndex)
{
    const IidaDataSourcePtr source = Browser ? Browser->DataSource() : nullptr;
    if (!Cfg || !source)
        return;
    Browser->LoadHeaderLayout(Cfg->GetIniFileObject(), Section);
    const QString fallback = DefaultIndex.isEmpty() ? Browser->GetDefaultIndex() : DefaultIndex;
    Browser->ChangeIndex(Cfg->ReadString(Section, QStringLiteral("ActiveIndex"), fallback));
    TidaRecordBuffer stored(source);
    // An empty value means no record was chosen: nothing to read.
    const IXmlDocumentPtr xml = Cfg->ReadString(Section, QStringLiteral("RecordXml"), QString()).isEmpty()
                                    ? nullptr
                                    : Cfg->ReadXml(Section, QStringLiteral("RecordXml"), QString());
    bool at = false;
    if (xml && xml->DocumentElement()) {
        try {
            source->RecordFromXML(stored.Data(), xml);
            // A record that comes out null holds no key to look for, so it is treated like a
            // missing one.
            at = !source->RecordIsNull(stored.Data());
        } catch (const Exception&) {
            // A record of another layout: the browser starts at the top.
        }
    }
    if (at)
        Browser->RereadFromRecord(stored.Data());
    else
        Browser->RereadRecords();
}

void SaveBrowserState(TidaBrowser* Browser, const IMapCfgStoragePtr& Cfg, const QString& Section,
                      const QStringList& Key)
{
    const IidaDataSourcePtr source = Browser ? Browser->DataSource() : nullptr;
    if (!Cfg || !source)
        return;
    Browser->SaveHeaderLayout(Cfg->GetIniFileObject(), Section);
    Cfg->WriteString(Section, QStringLiteral("ActiveIndex"), source->GetActiveIndex());
    TidaRecordBuffer selected(source);
    if (!Browser->GetSelected(selected.Data())) {
        // Overwrites the key of an earlier save, which would otherwise bring the browser back to a
        // record that is no longer selected.
        Cfg->WriteString(Section, QStringLiteral("RecordXml"), QString());
        return;
    }
    // Only the key goes into the configuration, nothing else of the record.
    TidaRecordBuffer key(source);
    // Starting from a null record keeps the fields outside Key without a value in the XML.
    source->RecordNull(key.Data());
    for (const QString& field : Key)
        source->SetValue(key.Data(), field, source->GetTrueValue(selected.Data(), field));
    Cfg->WriteXml(Section, QStringLiteral("RecordXml"), source->RecordToXML(key.Data(), false, false));
}

// Values pair with Key by position and the shorter list sets the end: two key fields with one
// value fill the first and leave the second null.
void RereadAt(TidaBrowser* Browser, const QStringList& Key, const QVariantList& Values)
{
    const IidaDataSourcePtr source = Browser ? Browser->DataSource() : nullptr;
    if (!source)
        return;
    TidaRecordBuffer rec(source);
    source->RecordNull(rec.Data());
    for (int i = 0; i < Key.size() && i < Values.size(); ++i)
        source->SetValue(rec.Data(), Key[i], Values[i]);
    Browser->RereadFromRecord(rec.Data());
}

// Each bad character becomes one underscore, so the length stays: "a/b:c" gives "a_b_c" and ".."
// gives "__". Different names can meet in one result, as "a/b" and "a:b" do.
QString SafeFileName(const QString& Name)
{
    QString name = Name;
    // A login or a group's name may hold characters no file name can; the
    // file must never land in another folder.
    for (QChar& c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c == u'*' || c == u'?' || c == u'"' || c == u'<' || c == u'>' ||
            c == u'|' || c.unicode() < 32)
            c = u'_';
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        name.fill(u'_');
    return name;
}

QString SystemLoginHint()
{
    return QStringLiteral("Účet se přihlašuje účtem operačního systému, což program neumí: přihlásit se nemůže, "
                          "dokud mu administrátor nezruší „Přihlásit pomocí účtu operačního systému“ a nevymaže heslo.");
}

QString ImportedLoginNotice(int Count)
{
    return QStringLiteral("Importovaní uživatelé (%1) se přihlašují účtem operačního systému, což program neumí: "
                          "přihlásit se nemohou, dokud jim administrátor v údajích uživatele nezruší „Přihlásit "
                          "pomocí účtu operačního systému“ a nevymaže heslo („Vymazat heslo“).")
        .arg(Count);
}

} // namespace usersadmin
