/*
 * Imports points from a text file into the active graphic file and, if asked, joins them into one
 * line or area. btnStartClick checks the fields, opens the file and calls ImportPoints, which
 * sends each line through ImportLine and CreatePointObject to InsertObject. Coordinates gather in
 * Cara on the way, and the joined object is built from them after the last line. F, Txt, Cara and
 * FSeparator belong to one run and must be set before the lines are read. Display attributes come
 * from the templates in ObjS, which are stored with the dialog's settings.
 */
#include "kernel/exchange/txt/ImportGrfFromTxtDlg.h"

#include "kernel/attributes/GrfAttributesDlg.h"
#include "kernel/base/AnsiText.h"
#include "kernel/base/DbActions.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/Format.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/IniFile.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Sjtsk.h"
#include "kernel/base/StreamAdapters.h"
#include "kernel/base/services/ArchiveMgr.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerGrfStoring.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/exchange/ExchangeDialogs.h"
#include "kernel/exchange/StoredMapCoords.h"
#include "kernel/exchange/import/ActiveFileImport.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLevelsIntf.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/objects/ObjectFactory.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

const QString TImportGrfFromTxtDlg::Caption = QStringLiteral("Import bodového pole z textového souboru");
const QString TImportGrfFromTxtDlg::ArchiveCaption = QStringLiteral("Import bodového pole");
const QString TImportGrfFromTxtDlg::Description =
    QStringLiteral("Očekává se vstupní soubor, který má nejméně 3 sloupce:\r\n1.sloupec - identifkátor bodu\r\n"
                   "2.sloupec - souřadnice Y ( nebo X )\r\n3.sloupec - souřadnice X ( nebo Y )");

// When set, this is called in place of the attribute dialog in EditTemplate.
std::function<bool(const QString&, const QString&, const IGrfObjectPtr&)>
    TImportGrfFromTxtDlg::OnEditAttributesForTest;
std::function<void(TImportGrfFromTxtDlg&)> TImportGrfFromTxtDlg::OnShownForTest;

namespace {

// The leading backslash joins this to a section name; where it serves as a key prefix, mid(1)
// drops it.
const QString sectionSuffix = QStringLiteral("\\ImportBodovehoPole");
const QString itemNone = QStringLiteral("nezadáno");

IGrfAppInterfacePtr grfApp()
{
    const auto layer = GrfLayer();
    return layer ? layer->GetApp() : nullptr;
}

// The point, line and area kinds the templates of the tags 0, 1 and 2 are of.
uint8_t kindOfTag(int Tag) { return uint8_t(Tag + 1); }

} // namespace

// ObjS starts empty: a template comes into being when its attributes are first edited or when
// stored settings are read.
TImportGrfFromTxtDlg::TImportGrfFromTxtDlg(QWidget* Owner) : TxForm(Owner), ObjS(std::make_shared<TObjectsGrf>())
{
    setObjectName(QStringLiteral("ImportGrfFromTxtDlg"));
    setWindowTitle(Caption);
    FormStorage.Section = QStringLiteral("TImportGrfFromTxtDlg");
    // The placement hands over its own section only: the settings' section
    // below it travels as keys prefixed with its name, which the stored
    // settings nest as that section again.
    FormStorage.OnRestorePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        // RestoreSettings expects a section of its own, so the prefixed keys are first moved into
        // one in memory. In section "S" the key "ImportBodovehoPole\FileName" becomes "FileName"
        // in section "S\ImportBodovehoPole".
        TMemIniFile settings;
        QStringList keys;
        Ini.ReadSection(Section, keys);
        const QString prefix = sectionSuffix.mid(1) + u'\\';
        for (const QString& key : keys)
            if (key.startsWith(prefix))
                settings.WriteString(Section + sectionSuffix, key.mid(prefix.size()),
                                     Ini.ReadString(Section, key, QString()));
        RestoreSettings(settings, Section);
    };
    FormStorage.OnSavePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        TMemIniFile settings;
        SaveSettings(settings, Section);
        QStringList values;
        settings.ReadSectionValues(Section + sectionSuffix, values);
        for (const QString& line : values) {
            // Split at the first equals sign only, so a value may contain one: "Separator==" is
            // the key "Separator" with the value "=".
            const qsizetype eq = line.indexOf(u'=');
            Ini.WriteString(Section, sectionSuffix.mid(1) + u'\\' + line.left(eq), line.mid(eq + 1));
        }
    };

    auto* root = new QVBoxLayout(this);
    const auto named = [](QWidget* W, const char* Name) {
        W->setObjectName(QString::fromLatin1(Name));
        return W;
    };
    const auto newEdit = [this](const char* Name, const QString& Text, bool Integer) {
        auto* e = new TcrEdit(this);
        e->setObjectName(QString::fromLatin1(Name));
        e->setText(Text);
        // The filter concerns typing only. Text can also be set from code, so the numbers are
        // parsed again when they are used.
        if (Integer)
            e->SetKeyboardFilter(kfNumInteger);
        return e;
    };

    // The input file and its description.
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(named(new QLabel(QStringLiteral("Vstupní soubor :"), this), "lblVstup"));
    fneVstup = new TcrComboEdit(this);
    named(fneVstup, "fneVstup");
    fneVstup->SetAllowUserInput(true);
    fileRow->addWidget(fneVstup, 1);
    root->addLayout(fileRow);
    odlVstup = new TFileDialog(QFileDialog::AcceptOpen, TOpenOptions{ofFileMustExist});
    // Passing the window flags along keeps the file dialog a separate window; setParent with the
    // parent alone would reset them and embed it in the form.
    odlVstup->setParent(this, odlVstup->windowFlags());
    odlVstup->setObjectName(QStringLiteral("odlVstup"));
    odlVstup->SetFilter(QStringLiteral("Textový soubor (*.TXT)|*.txt|Vše soubory (*.*)|*.*"));
    // The dialog starts from the name already typed, and cancelling it leaves that name alone.
    fneVstup->OnButtonClick = [this](QObject*) {
        odlVstup->SetFileName(fneVstup->text());
        if (odlVstup->Execute())
            fneVstup->setText(odlVstup->FileName());
    };
    // The constant carries CR LF pairs; the label gets plain line feeds.
    lblPopis = new QLabel(QString(Description).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), this);
    named(lblPopis, "lblPopis");
    root->addWidget(lblPopis);

    // Columns: the separator, the decimal mark, the coordinates.
    auto* grid = new QGridLayout;
    int row = 0;
    grid->addWidget(named(new QLabel(QStringLiteral("Oddělovač sloupců :"), this), "lblSepar"), row, 0);
    rbtZnak = new QRadioButton(QStringLiteral("znak"), this);
    named(rbtZnak, "rbtZnak");
    rbtZnak->setChecked(true);
    grid->addWidget(rbtZnak, row, 1);
    edtSepar = newEdit("edtSepar", QStringLiteral(" "), false);
    edtSepar->setToolTip(QStringLiteral("standardně mezera"));
    grid->addWidget(edtSepar, row, 2);
    ++row;
    rbtAscii = new QRadioButton(QStringLiteral("ASCII kód"), this);
    named(rbtAscii, "rbtAscii");
    grid->addWidget(rbtAscii, row, 1);
    edtAscii = newEdit("edtAscii", QStringLiteral("9"), true);
    grid->addWidget(edtAscii, row, 2);
    grid->addWidget(named(new QLabel(QStringLiteral("( TAB = 9 )"), this), "lblTab"), row, 3);
    ++row;
    grid->addWidget(named(new QLabel(QStringLiteral("Oddělovač desetinných míst :"), this), "lblDecimal"), row, 0,
                    1, 2);
    edtDecimal = newEdit("edtDecimal", QStringLiteral("."), false);
    edtDecimal->setMaxLength(1);
    grid->addWidget(edtDecimal, row, 2);
    ++row;
    grid->addWidget(named(new QLabel(QStringLiteral("Typ souřadnic :"), this), "lblTypSour"), row, 0);
    cmbTypSour = new QComboBox(this);
    named(cmbTypSour, "cmbTypSour");
    // Index 1 is tested for as WGS84 in FillPresnost and ImportLine, and the index itself is what
    // the settings store, so the order must stay.
    cmbTypSour->addItems({QStringLiteral("J-TSK"), QStringLiteral("WGS84")});
    grid->addWidget(cmbTypSour, row, 1);
    cmbPresnost = new QComboBox(this);
    named(cmbPresnost, "cmbPresnost");
    grid->addWidget(cmbPresnost, row, 2);
    ++row;
    chbXY = new QCheckBox(QStringLiteral(" prohodit souřadnice X <--> Y"), this);
    named(chbXY, "chbXY");
    grid->addWidget(chbXY, row, 0, 1, 3, Qt::AlignLeft);
    ++row;
    chbOprID = new QCheckBox(QStringLiteral("  použít pouze poslední znaky ID bodu ... počet znaků :"), this);
    named(chbOprID, "chbOprID");
    grid->addWidget(chbOprID, row, 0, 1, 2, Qt::AlignLeft);
    edtPocID = newEdit("edtPocID", QStringLiteral("0"), true);
    grid->addWidget(edtPocID, row, 2);
    ++row;
    grid->addWidget(named(new QLabel(QStringLiteral("Vrstva :"), this), "lblLevel"), row, 0);
    cmbLevel = new QComboBox(this);
    named(cmbLevel, "cmbLevel");
    grid->addWidget(cmbLevel, row, 1, 1, 3);
    ++row;
    lblSpecifikace = new QLabel(QStringLiteral("Specifikace :"), this);
    named(lblSpecifikace, "lblSpecifikace");
    grid->addWidget(lblSpecifikace, row, 0);
    edtSpecifikace = newEdit("edtSpecifikace", QStringLiteral("0"), true);
    grid->addWidget(edtSpecifikace, row, 1);
    root->addLayout(grid);

    // The joined object and the attribute templates.
    chbSpojit = new QCheckBox(QStringLiteral(" spojit body"), this);
    named(chbSpojit, "chbSpojit");
    // Check boxes as wide as their captions: a click beside one does nothing.
    root->addWidget(chbSpojit, 0, Qt::AlignLeft);
    grbSpojit = new QGroupBox(this);
    named(grbSpojit, "grbSpojit");
    auto* join = new QHBoxLayout(grbSpojit);
    // The group box as parent makes these two an exclusive pair of their own. Under the dialog
    // they would join rbtZnak and rbtAscii, and choosing a line would clear the choice of
    // separator.
    rbtLinie = new QRadioButton(QStringLiteral(" Linie"), grbSpojit);
    named(rbtLinie, "rbtLinie");
    rbtLinie->setToolTip(QStringLiteral("Vytvoří z bodů liniový objekt"));
    rbtLinie->setChecked(true);
    rbtPlocha = new QRadioButton(QStringLiteral("Plocha"), grbSpojit);
    named(rbtPlocha, "rbtPlocha");
    rbtPlocha->setToolTip(QStringLiteral("Vytvoří z bodů plošný objekt"));
    chbNevytvaretBody = new QCheckBox(QStringLiteral("nevytvářet body"), grbSpojit);
    named(chbNevytvaretBody, "chbNevytvaretBody");
    chbNevytvaretBody->setToolTip(QStringLiteral("Při zapnutí této volby nevytváří jednotlivé bodové objekty z "
                                                 "bodového pole,\r\nale pouze linii nebo plochu."));
    join->addWidget(rbtLinie);
    join->addWidget(rbtPlocha);
    join->addWidget(chbNevytvaretBody);
    root->addWidget(grbSpojit);
    auto* attrs = new QHBoxLayout;
    sbtBod = new QPushButton(QStringLiteral("Atributy bodu"), this);
    named(sbtBod, "sbtBod");
    sbtLinie = new QPushButton(QStringLiteral("Atributy linie"), this);
    named(sbtLinie, "sbtLinie");
    sbtPlocha = new QPushButton(QStringLiteral("Atributy plochy"), this);
    named(sbtPlocha, "sbtPlocha");
    for (QPushButton* b : {sbtBod, sbtLinie, sbtPlocha})
        attrs->addWidget(b);
    root->addLayout(attrs);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnStart = new QPushButton(QStringLiteral("Start"), this);
    named(btnStart, "btnStart");
    btnKonec = new QPushButton(QStringLiteral("Návrat"), this);
    named(btnKonec, "btnKonec");
    buttons->addWidget(btnStart);
    buttons->addWidget(btnKonec);
    root->addLayout(buttons);

    // The units are filled once by hand, since the connection below reacts only to later changes
    // of the coordinate type.
    FillPresnost();
    connect(cmbTypSour, &QComboBox::currentIndexChanged, this, [this](int) { FillPresnost(); });
    // One handler serves these buttons because the enabled states depend on combinations of them,
    // and UpdateEnabling works them all out afresh.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{rbtZnak, rbtAscii, chbOprID, chbSpojit, rbtLinie,
                                                                      rbtPlocha, chbNevytvaretBody})
        connect(b, &QAbstractButton::toggled, this, [this](bool) { UpdateEnabling(); });
    // The tags 0, 1 and 2 stand for the object kinds 1, 2 and 3; kindOfTag adds the one.
    connect(sbtBod, &QPushButton::clicked, this, [this] { EditTemplate(0); });
    connect(sbtLinie, &QPushButton::clicked, this, [this] { EditTemplate(1); });
    connect(sbtPlocha, &QPushButton::clicked, this, [this] { EditTemplate(2); });
    connect(btnStart, &QPushButton::clicked, this, [this] { btnStartClick(); });
    // Esc closes the dialog too, as QDialog's reject does.
    connect(btnKonec, &QPushButton::clicked, this, &QDialog::reject);
    UpdateEnabling();
}

TImportGrfFromTxtDlg::~TImportGrfFromTxtDlg() = default;

bool TImportGrfFromTxtDlg::Execute(bool aTestovatExistenciPrimarniDB, bool aZakazVrstvySPrimarniDB)
{
    ExecuteWith<TImportGrfFromTxtDlg>(
        [&](TImportGrfFromTxtDlg& D) { D.SetPrimaryDbChecks(aTestovatExistenciPrimarniDB, aZakazVrstvySPrimarniDB); },
        [](TImportGrfFromTxtDlg&) {});
    // The dialog ends only with "Návrat": what its runs did is in the file.
    return true;
}

void TImportGrfFromTxtDlg::Register()
{
    // Whoever runs the import by its name needs the right its command asks.
    RegisterClassCreator(QStringLiteral("TImportGrfFromTxtDlg"), [](QVariantMap& Params) {
        // A refused right returns false without creating the dialog. A missing parameter counts as
        // true, so a caller that names neither gets both checks on the primary database.
        if (!ExchangeRightHeld(QStringLiteral("Tools\\Grf\\ActiveFile\\Import\\PointArray"), Caption))
            return false;
        return Execute(Params.value(QStringLiteral("aTestovatExistenciPrimarniDB"), true).toBool(),
                       Params.value(QStringLiteral("aZakazVrstvySPrimarniDB"), true).toBool());
    });
}

void TImportGrfFromTxtDlg::showEvent(QShowEvent* e)
{
    TxForm::showEvent(e);
    // Levels are loaded at the first showing only. FillLevels goes back to the "nezadáno" item, so
    // repeating it would drop the level the user has chosen.
    if (!FShownOnce) {
        FShownOnce = true;
        FillLevels();
        const IGrfAppInterfacePtr app = grfApp();
        // A specification can be entered only where the application uses a numeric one; in other
        // modes SpecifValue gives 0 whatever the field holds.
        const bool specif = app && app->GrfSpecifMode() == gsmNumber;
        lblSpecifikace->setEnabled(specif);
        edtSpecifikace->setEnabled(specif);
        UpdateEnabling();
    }
    // The hook runs from the event loop, after this handler has returned. It is tested again there
    // because it may have been cleared in the meantime.
    if (OnShownForTest)
        QTimer::singleShot(0, this, [this] {
            if (OnShownForTest)
                OnShownForTest(*this);
        });
}

void TImportGrfFromTxtDlg::FillLevels()
{
    cmbLevel->clear();
    FLevels.clear();
    // This first item has no entry in FLevels, so combo index i belongs to FLevels[i - 1]: index 3
    // is FLevels[2]. Both lists must be filled in step.
    cmbLevel->addItem(itemNone);
    const auto layer = GrfLayer();
    const std::shared_ptr<IObjLevels> levels = layer ? layer->ActiveLevelObj() : nullptr;
    if (levels)
        for (int i = 0; i < levels->LevelCount(); ++i) {
            const tGrfLevelRec rec = levels->GetLevelRec(i);
            FLevels << TLevelMem{rec.Number};
            cmbLevel->addItem(QString::number(rec.Number) + QStringLiteral(" .. ") + rec.Name);
        }
    // No level is preselected, which forces a deliberate choice; btnStartClick refuses index 0.
    cmbLevel->setCurrentIndex(0);
}

// Rebuilds the units for the chosen coordinate type and selects the first one. ImportLine turns
// the index into a divisor, so the order metre, centimetre, millimetre matters.
void TImportGrfFromTxtDlg::FillPresnost()
{
    cmbPresnost->clear();
    if (cmbTypSour->currentIndex() == 1)
        cmbPresnost->addItem(QStringLiteral("stupně"));
    else
        cmbPresnost->addItems({QStringLiteral("[ m ]"), QStringLiteral("[ cm ]"), QStringLiteral("[ mm ]")});
    cmbPresnost->setCurrentIndex(0);
}

// Derives the enabled states from the current check marks and changes no setting, so it can be
// repeated after any change. A line's attributes, for example, are open only while joining is on
// and the line is selected.
void TImportGrfFromTxtDlg::UpdateEnabling()
{
    const bool join = chbSpojit->isChecked();
    grbSpojit->setEnabled(join);
    rbtLinie->setEnabled(join);
    rbtPlocha->setEnabled(join);
    chbNevytvaretBody->setEnabled(join);
    sbtLinie->setEnabled(join && rbtLinie->isChecked());
    sbtPlocha->setEnabled(join && rbtPlocha->isChecked());
    edtSepar->setEnabled(rbtZnak->isChecked());
    edtAscii->setEnabled(rbtAscii->isChecked());
    edtPocID->setEnabled(chbOprID->isChecked());
}

// Finds a template by its kind, not its position, because the order in ObjS depends on which
// button was used first. Null means the user has set nothing for that kind, and NewObject then
// keeps the object's own defaults.
IGrfObjectPtr TImportGrfFromTxtDlg::Template(int Tag) const
{
    for (int i = 0; i < ObjS->GetCount(); ++i) {
        const IGrfObjectPtr obj = ObjS->GetGrfObject(i);
        if (obj && obj->GetKind() == kindOfTag(Tag))
            return obj;
    }
    return nullptr;
}

void TImportGrfFromTxtDlg::EditTemplate(int Tag)
{
    IGrfObjectPtr obj = Template(Tag);
    if (!obj) {
        // The first use of a button creates the template and puts it in the list; later uses find
        // it there through Template.
        obj = std::dynamic_pointer_cast<IGrfObject>(CreateMapObjectByKind(kindOfTag(Tag)));
        if (!obj)
            return;
        obj->SetLayerType(ltGrf);
        ObjS->Add(obj);
    }
    const auto layer = GrfLayer();
    const QString database = layer ? layer->ActiveDatabaseName() : QString();
    const QString table = layer ? layer->ActiveTableName() : QString();
    if (OnEditAttributesForTest)
        OnEditAttributesForTest(database, table, obj);
    else
        TGrfAttributeDlg::Execute(database, table, obj, false);
}

// Decides whether the level can take everything this run would create. The outright refusals come
// first and the question last, so the user is not asked to confirm an import that would then be
// refused.
bool TImportGrfFromTxtDlg::CheckLevel(uint16_t Level)
{
    const IGrfAppInterfacePtr app = grfApp();
    // Level 0 allows no kind; without an application every level has the
    // default record.
    TGrfAppLevelRec rec;
    if (Level != 0)
        rec = app ? app->GetLevel(Level) : GrfAppDefaultLevelRec(Level);
    // Only an application can report a primary database, so without one neither of the two checks
    // on it applies.
    const bool primary = app && Level != 0 && app->GetPrimaryDatabaseExists(Level);
    if (FZakazVrstvySPrimarniDB && primary) {
        MessageWarning(QStringLiteral("Zvolená vrstva obsahuje primární databázi!\rImport není povolen!"));
        return false;
    }
    const bool join = chbSpojit->isChecked();
    // The point kind is not needed when only the joined object is created. Joining into a line
    // with "nevytvářet body" therefore asks for kind 2 alone.
    if (!rec.Kinds.Contains(1) && !(join && chbNevytvaretBody->isChecked())) {
        MessageWarning(QStringLiteral("Zvolená vrstva nemá povolen druh bod !"));
        return false;
    }
    if (join && rbtLinie->isChecked() && !rec.Kinds.Contains(2)) {
        MessageWarning(QStringLiteral("Zvolená vrstva nemá povolen druh linie !"));
        return false;
    }
    if (join && rbtPlocha->isChecked() && !rec.Kinds.Contains(3)) {
        MessageWarning(QStringLiteral("Zvolená vrstva nemá povolen druh plocha !"));
        return false;
    }
    // Reached only if a primary database is not forbidden outright; answering no refuses the level
    // without a further message.
    if (FTestovatExistenciPrimarniDB && primary &&
        !MessageQuestion(QStringLiteral("Zvolená vrstva obsahuje primární databázi!\rSkutečně chcete provést import?")))
        return false;
    return true;
}

// Checks the input field by field, each failure ending with its own warning before the file is
// opened, then sets up the state of the run and starts it.
void TImportGrfFromTxtDlg::btnStartClick()
{
    const QString fileName = fneVstup->text().trimmed();
    if (fileName.isEmpty()) {
        MessageWarning(QStringLiteral("Vstupní soubor není zadán !"));
        return;
    }
    if (!QFileInfo(fileName).isFile()) {
        MessageWarning(QStringLiteral("Neplatný vstupní soubor !"));
        return;
    }
    const int levelIndex = cmbLevel->currentIndex();
    // Index 0 is the "nezadáno" item and -1 an empty selection; the upper bound protects the
    // lookup below.
    if (levelIndex <= 0 || levelIndex > FLevels.size()) {
        MessageWarning(QStringLiteral("Vrstva není zadána !"));
        return;
    }
    const uint16_t level = FLevels[levelIndex - 1].Number;
    if (!CheckLevel(level))
        return;
    // The separator is not trimmed, because a blank is its usual value and trimming would make it
    // look missing.
    if (rbtZnak->isChecked()) {
        if (edtSepar->text().isEmpty()) {
            MessageWarning(QStringLiteral("Oddělovač sloupců vstupního souboru není zadán !"));
            return;
        }
        FSeparator = edtSepar->text();
    } else {
        // A code is a byte of the system's code page; 0 and anything that is
        // no byte are refused alike.
        bool ok = false;
        const int code = edtAscii->text().trimmed().toInt(&ok);
        if (!ok || code <= 0 || code > 255) {
            MessageWarning(QStringLiteral("Chybný kód ASCII !"));
            return;
        }
        // Code 9 gives a tab. Decoding with the function also used for the lines makes a code
        // above 127 compare equal to the same byte in the file.
        const char byte = char(code);
        FSeparator = AnsiDecode(QByteArrayView(&byte, 1));
    }
    // An empty text or one that is no number parses as 0 and is refused here too.
    if (chbOprID->isChecked() && edtPocID->text().trimmed().toInt() <= 0) {
        MessageWarning(QStringLiteral("Není zadán počet znaků ID !"));
        return;
    }
    if (FOpened) {
        Txt.reset();
        FOpened = false;
    }
    // Opened without text translation, so carriage returns reach ImportPoints, which strips them.
    Txt = std::make_unique<QFile>(fileName);
    if (!Txt->open(QIODevice::ReadOnly)) {
        Txt.reset();
        MessageError(QStringLiteral("Chyba otevření vstupního souboru !"));
        return;
    }
    FOpened = true;
    // Coordinates of an earlier run would otherwise become part of this run's line or area.
    Cara.clear();
    PocBodu = 0;
    // The decimal field changes nothing process-wide: coordinates are read
    // with "." or "," whatever it holds.
    SetControlsEnabled(false);
    // Runs however the import ends, an exception included, so the form cannot stay disabled nor
    // the source stay open.
    const auto enable = qScopeGuard([this] {
        SetControlsEnabled(true);
        Txt.reset();
        FOpened = false;
    });
    // Anything but a line's own failure ends the run; what it created stays.
    try {
        // EAbort ends the run without a message; another kernel exception is shown to the user.
        ImportPoints();
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        MessageError(e.Message());
    }
}

void TImportGrfFromTxtDlg::SetControlsEnabled(bool Enabled)
{
    // Direct children are enough, since disabling the group box disables the buttons inside it.
    // Dialogs are passed over because odlVstup is also a child of this form.
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!qobject_cast<QDialog*>(w))
            w->setEnabled(Enabled);
    // The loop has just enabled everything, including controls that must stay off, so the rules
    // are applied again after it.
    if (Enabled) {
        UpdateEnabling();
        const IGrfAppInterfacePtr app = grfApp();
        const bool specif = app && app->GrfSpecifMode() == gsmNumber;
        lblSpecifikace->setEnabled(specif);
        edtSpecifikace->setEnabled(specif);
    }
}

// Keeps the first separator of a run and drops the rest by comparing with the last character
// written: "A;;10;20" becomes "A;10;20". An empty column between separators therefore disappears
// and the later ones move left.
QString TImportGrfFromTxtDlg::CollapseSeparators(const QString& Line, QChar Separator)
{
    QString out;
    out.reserve(Line.size());
    for (qsizetype i = 0; i < Line.size(); ++i) {
        const QChar c = Line.at(i);
        if (c == Separator && !out.isEmpty() && out.back() == Separator)
            continue;
        out.append(c);
    }
    return out;
}

QStringList TImportGrfFromTxtDlg::SplitColumns(const QString& Line, const QString& Separator)
{
    // Without a separator the line is a single column, which ImportLine then skips as too short.
    if (Separator.isEmpty())
        return {Line};
    // Trimming first keeps leading blanks from producing an empty first column, which would shift
    // the identifier and both coordinates.
    const QString collapsed = CollapseSeparators(Line.trimmed(), Separator.at(0));
    QStringList columns = collapsed.split(Separator, Qt::KeepEmptyParts);
    // A separator at the end of the line leaves an empty last part: "1;2;3;" splits into four and
    // comes back as three.
    if (!columns.isEmpty() && columns.last().isEmpty())
        columns.removeLast();
    return columns;
}

// Accepts a point or a comma as the decimal mark and returns the magnitude: "-743120,50" gives
// 743120.5. On failure Value is 0 and the result false, which lets the caller tell bad text from a
// real zero.
bool TImportGrfFromTxtDlg::ReadCoordinate(const QString& Text, double& Value)
{
    QString t = Text.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v)) {
        Value = 0;
        return false;
    }
    Value = std::fabs(v);
    return true;
}

// Does the whole run over the file that btnStartClick opened. The order of the scope guards
// matters: they run in reverse, so the layer lets go of the file first, then unused numbers are
// released, and only then does the finish guard report and reset F.
void TImportGrfFromTxtDlg::ImportPoints()
{
    const uint16_t level = FLevels.value(cmbLevel->currentIndex() - 1).Number;
    const auto layer = GrfLayer();
    F = layer ? layer->ActiveFile(false) : nullptr;
    if (!F) {
        MessageWarning(QStringLiteral("Není k dispozici aktivní grafický soubor!"));
        return;
    }
    PocBodu = 0;
    TvorBodu = 0;
    FInserted = 0;
    FFailures.Clear();
    // The archive is optional. When present, MemoryBegin here is paired with MemoryEnd in the
    // finish guard, so the import's changes are enclosed even if it ends early.
    const IArchiveMgrPtr archive = Map ? Map->GetArchive() : nullptr;
    if (archive)
        archive->MemoryBegin(ArchiveCaption, {F->GetDatabaseName()}, 0, 0);
    ProgressInit(pmProgress, 0, QStringLiteral("Čtení vstupního souboru ..."),
                 QStringLiteral("Chcete skutečně přerušit průběh?"));
    const auto finish = qScopeGuard([&] {
        // Read once at the start, so the warning and the test for an import without result judge
        // the same state.
        const bool interrupted = ProgressInterrupted();
        ProgressMessage(Format(QStringLiteral("Počet zpracovaných záznamů : %d"), {int64_t(PocBodu)}));
        ProgressMessage(Format(QStringLiteral("Počet vytvořených bodů : %d"), {int64_t(TvorBodu)}));
        if (interrupted)
            ProgressWarning(QStringLiteral("Operace přerušena uživatelem!"));
        // A file read whole whose every object failed imported nothing.
        if (FFailures.NothingWritten(interrupted ? lrAbort : lrOK, FInserted))
            ProgressError(FFailures.Message(Txt ? Txt->fileName() : QString()));
        ProgressDone();
        if (archive)
            archive->MemoryEnd();
        F.reset();
    });
    // The numbers of the whole file at once: one write of the identifier
    // lock instead of one a point. What is not handed out goes back.
    if (Txt) {
        // Reading everything serves only to count the lines; the seek returns to the start for the
        // loop below.
        const QByteArray all = Txt->readAll();
        Txt->seek(0);
        const int32_t specif = SpecifValue();
        TGrfIdts idts;
        // One more than the line feeds, as the last line may have none: three lines without a
        // final one contain two. Lines skipped later are counted too, so this is an upper limit.
        // Nothing is reserved for points that will not be created.
        if (!(chbSpojit->isChecked() && chbNevytvaretBody->isChecked()))
            idts = TGrfIdts(all.count('\n') + 1, TGrfIdt::Make(1, level, specif, 0));
        // The joined object needs one number of its own, under kind 2 for a line or 3 for an area.
        if (chbSpojit->isChecked())
            idts << TGrfIdt::Make(rbtLinie->isChecked() ? 2 : 3, level, specif, 0);
        F->ReserveIdtNumbers(idts);
    }
    // Must be declared after the finish guard: that one resets F, and with the order turned round
    // there would be no file left to release the numbers on.
    const auto release = qScopeGuard([this] {
        if (F)
            F->ReleaseIdtNumbers();
    });
    // The application numbers each point in the work file: it gets this
    // one, with the reservation, instead of opening its own for every point.
    auto* storing = dynamic_cast<ILayerGrfStoring*>(layer.get());
    if (storing)
        storing->SetStoringFile(F);
    const auto stored = qScopeGuard([storing] {
        if (storing)
            storing->SetStoringFile(nullptr);
    });
    // An interruption is noticed between lines, so a point already begun is completed.
    while (Txt && !Txt->atEnd() && !ProgressInterrupted()) {
        const QByteArray raw = Txt->readLine();
        // A blank line still brings its line feed, so empty data together with an error means that
        // reading failed; the loop then ends with what has been imported.
        if (raw.isEmpty() && Txt->error() != QFileDevice::NoError)
            break;
        QByteArray bytes = raw;
        // Removes the line end whether it is LF or CR LF; a remaining CR would stick to the last
        // column.
        while (bytes.endsWith('\n') || bytes.endsWith('\r'))
            bytes.chop(1);
        ImportLine(AnsiDecode(bytes), level);
        ProgressIncrement(1);
    }
    // The joined object comes last because it needs every collected coordinate, in file order. An
    // interrupted run creates none, though points already inserted remain.
    if (chbSpojit->isChecked() && !Cara.isEmpty() && !ProgressInterrupted()) {
        if (rbtLinie->isChecked())
            CreateLineObject(level);
        else
            CreateAreaObject(level);
    }
}

// Turns one line into a point. Lines with fewer than three columns or with a zero coordinate are
// passed over silently; a coordinate that is unreadable, fails conversion or is out of range is
// reported. In either case the import continues with the next line.
void TImportGrfFromTxtDlg::ImportLine(const QString& Line, uint16_t Level)
{
    const QStringList columns = SplitColumns(Line, FSeparator);
    // Counted before any test, so the number of processed records includes skipped and faulty
    // lines and can exceed the number of points created.
    ++PocBodu;
    if (columns.size() < 3)
        return;
    const QString& idt = columns[0];
    // The capture by reference holds because columns, which owns the identifier, lives until the
    // method returns.
    const auto fail = [&idt](const QString& Message) {
        ProgressError(QStringLiteral("Chyba: ") + idt + QStringLiteral("  (") + Message + u')');
    };
    double c2 = 0, c3 = 0;
    // A coordinate that is no number is the line's error, not a silent zero.
    if (!ReadCoordinate(columns[1], c2)) {
        fail(QStringLiteral("neplatná souřadnice ve 2. sloupci: ") + columns[1]);
        return;
    }
    if (!ReadCoordinate(columns[2], c3)) {
        fail(QStringLiteral("neplatná souřadnice ve 3. sloupci: ") + columns[2]);
        return;
    }
    if (c2 == 0 || c3 == 0)
        return;
    // Swapped only after both values are read, so the messages above still name the columns as
    // they stand in the file.
    if (chbXY->isChecked())
        std::swap(c2, c3);
    TMapCoordF p;
    if (cmbTypSour->currentIndex() == 1) {
        // The unit plays no part for WGS84; the two values go to the conversion as they are, after
        // any swap.
        if (!Wgs84ToJtsk(p, c2, c3)) {
            fail(QStringLiteral("chybné souřadnice"));
            return;
        }
    } else {
        const int unit = cmbPresnost->currentIndex();
        // Brings the value to metres: 74312050 in centimetres is divided by 100 and gives
        // 743120.5.
        const double divisor = unit == 1 ? 100 : unit == 2 ? 1000 : 1;
        p = TMapCoordF(c2 / divisor, c3 / divisor);
    }
    // Tested before an object is created, so a point that cannot be stored is neither inserted nor
    // added to the joined line.
    if (!StorableMapCoord(p)) {
        fail(QStringLiteral("souřadnice mimo ukládaný rozsah: ") + columns[1] + u' ' + columns[2]);
        return;
    }
    CreatePointObject(idt, p, Level);
}

// Used both for the reservation and for the new objects, so their identifiers agree on the
// specification. Text that is no number counts as 0.
int32_t TImportGrfFromTxtDlg::SpecifValue() const
{
    const IGrfAppInterfacePtr app = grfApp();
    return app && app->GrfSpecifMode() == gsmNumber ? edtSpecifikace->text().trimmed().toInt() : 0;
}

// Prepares an object of the given kind for the file in F, which must be set. Its number is left at
// 0, meaning not yet assigned; InsertObject supplies it.
IGrfObjectPtr TImportGrfFromTxtDlg::NewObject(uint8_t Kind, uint16_t Level)
{
    const IGrfObjectPtr obj = std::dynamic_pointer_cast<IGrfObject>(CreateMapObjectByKind(Kind));
    if (!obj)
        return nullptr;
    obj->SetLayerType(ltGrf);
    obj->SetTable(TIdaFullName::Make(F->GetDatabaseName(), F->GetTableName(), QString()));
    obj->SetIdt(TGrfIdt::Make(Kind, Level, SpecifValue(), 0));
    // Kind less one is the template's tag, the reverse of kindOfTag: an area, kind 3, uses tag 2.
    if (const IGrfObjectPtr tmpl = Template(Kind - 1)) {
        CopyTemplateDisplay(tmpl, *obj);
        // Styles are set apart from the other display attributes, and only the template's first
        // one is taken over.
        const TGrfStyles styles = tmpl->GetStyles();
        if (!styles.isEmpty())
            obj->SetStyle(styles.first().Theme, styles.first().Style);
    }
    return obj;
}

// Gives the object its number and writes it. The application is asked first, as it may refuse the
// object or choose the number; the file supplies one only if none was set. A failure is recorded
// in FFailures and returned as false, and the run goes on.
bool TImportGrfFromTxtDlg::InsertObject(const IGrfObjectPtr& Obj, const QString& FailText)
{
    QString logText;
    const IGrfAppInterfacePtr app = grfApp();
    if (app && !app->MakeNewIdt(dbaGrfImport, *Obj, logText)) {
        FFailures.Report(logText, logText);
        return false;
    }
    // An application that leaves the number to the kernel gets one that no
    // other client was given.
    if (Obj->GetNumber() == 0) {
        // Zero is the sign of failure here, with the reason in logText, so it must not be stored
        // as a number.
        const int32_t number = F->UniqueIdtNumber(Obj->GetIdt(), logText);
        if (number == 0) {
            FFailures.Report(logText, logText);
            return false;
        }
        Obj->SetNumber(number);
    }
    if (F->ObjectInsert(Obj, true)) {
        // Counts points and joined objects alike; ImportPoints uses it to tell whether the run
        // wrote anything.
        ++FInserted;
        return true;
    }
    FFailures.Report(FailText, F->GetLastErrorStr());
    return false;
}

bool TImportGrfFromTxtDlg::CreatePointObject(const QString& Idt, const TMapCoordF& Coord, uint16_t Level)
{
    const IGrfObjectPtr obj = NewObject(1, Level);
    const auto point = std::dynamic_pointer_cast<IObjPoint>(obj);
    if (!point)
        return false;
    QString label = Idt;
    if (chbOprID->isChecked()) {
        const int n = edtPocID->text().trimmed().toInt();
        // Keeps the end of the identifier: with 4 characters "500100123" is labelled "0123", while
        // "87" stays whole. Error messages use the full identifier.
        if (n > 0 && label.size() > n)
            label = label.right(n);
    }
    obj->SetLabelText(0, label);
    point->SetOrigin(Coord);
    // Added before the insertion, so a point that fails to be stored still forms a vertex of the
    // line or area.
    if (chbSpojit->isChecked())
        Cara << Coord;
    // The point object served only as a carrier here; it is not written and TvorBodu does not
    // rise, so the final report shows no points created.
    if (chbSpojit->isChecked() && chbNevytvaretBody->isChecked())
        return true;
    if (!InsertObject(obj, QStringLiteral("Chyba uložení bodového objektu! ") + Idt))
        return false;
    ++TvorBodu;
    return true;
}

// Builds one line from the coordinates in Cara, as a single element. The caller has made sure that
// Cara is not empty.
bool TImportGrfFromTxtDlg::CreateLineObject(uint16_t Level)
{
    const IGrfObjectPtr obj = NewObject(2, Level);
    const auto line = std::dynamic_pointer_cast<IObjLine>(obj);
    if (!line)
        return false;
    line->ElementAdd(Cara);
    return InsertObject(obj, QStringLiteral("Chyba uložení liniového objektu!"));
}

// The counterpart of CreateLineObject for kind 3; the coordinates go in as collected, in file
// order.
bool TImportGrfFromTxtDlg::CreateAreaObject(uint16_t Level)
{
    const IGrfObjectPtr obj = NewObject(3, Level);
    const auto area = std::dynamic_pointer_cast<IObjArea>(obj);
    if (!area)
        return false;
    area->ElementAdd(Cara);
    return InsertObject(obj, QStringLiteral("Chyba uložení plošného objektu!"));
}

// Reads the settings into the controls. Each control's present value is the default, so a missing
// key changes nothing, and indexes out of range are ignored.
void TImportGrfFromTxtDlg::RestoreSettings(TCustomIniFile& Ini, const QString& Section)
{
    const QString s = Section + sectionSuffix;
    fneVstup->setText(Ini.ReadString(s, QStringLiteral("FileName"), fneVstup->text()));
    edtSepar->setText(Ini.ReadString(s, QStringLiteral("Separator"), edtSepar->text()));
    edtDecimal->setText(Ini.ReadString(s, QStringLiteral("Decimal"), edtDecimal->text()));
    // The coordinate type first: changing it refills the units.
    const int typ = Ini.ReadInteger(s, QStringLiteral("TypSour"), cmbTypSour->currentIndex());
    if (typ >= 0 && typ < cmbTypSour->count())
        cmbTypSour->setCurrentIndex(typ);
    // Checked against the list just refilled for the restored type: a stored 2 fits the three
    // metric units but is ignored for WGS84, which has one.
    const int presnost = Ini.ReadInteger(s, QStringLiteral("Presnost"), cmbPresnost->currentIndex());
    if (presnost >= 0 && presnost < cmbPresnost->count())
        cmbPresnost->setCurrentIndex(presnost);
    chbSpojit->setChecked(Ini.ReadBool(s, QStringLiteral("SpojitBody"), chbSpojit->isChecked()));
    const bool linie = Ini.ReadBool(s, QStringLiteral("TvorbaLinie"), rbtLinie->isChecked());
    const bool plocha = Ini.ReadBool(s, QStringLiteral("TvorbaPlochy"), rbtPlocha->isChecked());
    // Only an area without a line selects the area. Both flags set, or neither, fall back to the
    // line, so exactly one button ends up checked.
    if (plocha && !linie)
        rbtPlocha->setChecked(true);
    else
        rbtLinie->setChecked(true);
    chbXY->setChecked(Ini.ReadBool(s, QStringLiteral("ZamenaXY"), chbXY->isChecked()));
    chbNevytvaretBody->setChecked(Ini.ReadBool(s, QStringLiteral("NevytvaretBody"), chbNevytvaretBody->isChecked()));
    if (Ini.ReadBool(s, QStringLiteral("SeparatorType"), rbtAscii->isChecked()))
        rbtAscii->setChecked(true);
    else
        rbtZnak->setChecked(true);
    // The key is spelled the same way in SaveSettings; changing it in one place would lose the
    // stored code.
    edtAscii->setText(QString::number(Ini.ReadInteger(s, QStringLiteral("ASCCI"), edtAscii->text().toInt())));
    if (Ini.ValueExists(s, QStringLiteral("Def"))) {
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        Ini.ReadBinaryStream(s, QStringLiteral("Def"), buffer);
        const IStreamAdapterPtr stream = NewMemoryStreamAdapter(buffer.data());
        // Read into a separate list that replaces ObjS only after success, so a partly read one is
        // never used.
        auto read = std::make_shared<TObjectsGrf>();
        QString logText;
        // Stored templates that do not read leave the empty ones in place.
        try {
            if (read->LoadFromStream(*stream, logText))
                ObjS = read;
        } catch (const Exception&) {
        }
    }
    // toggled is emitted only when a state really changes, so the enabling is settled here
    // whatever was restored.
    UpdateEnabling();
}

// Writes the keys RestoreSettings reads. The level, the specification and the shortening of
// identifiers are not among them and have to be chosen again in a new dialog.
void TImportGrfFromTxtDlg::SaveSettings(TCustomIniFile& Ini, const QString& Section)
{
    const QString s = Section + sectionSuffix;
    Ini.WriteString(s, QStringLiteral("FileName"), fneVstup->text());
    Ini.WriteString(s, QStringLiteral("Separator"), edtSepar->text());
    Ini.WriteString(s, QStringLiteral("Decimal"), edtDecimal->text());
    Ini.WriteInteger(s, QStringLiteral("Presnost"), cmbPresnost->currentIndex());
    Ini.WriteInteger(s, QStringLiteral("TypSour"), cmbTypSour->currentIndex());
    Ini.WriteBool(s, QStringLiteral("SpojitBody"), chbSpojit->isChecked());
    Ini.WriteBool(s, QStringLiteral("TvorbaLinie"), rbtLinie->isChecked());
    Ini.WriteBool(s, QStringLiteral("TvorbaPlochy"), rbtPlocha->isChecked());
    Ini.WriteBool(s, QStringLiteral("ZamenaXY"), chbXY->isChecked());
    Ini.WriteBool(s, QStringLiteral("NevytvaretBody"), chbNevytvaretBody->isChecked());
    Ini.WriteBool(s, QStringLiteral("SeparatorType"), rbtAscii->isChecked());
    Ini.WriteInteger(s, QStringLiteral("ASCCI"), edtAscii->text().toInt());
    if (ObjS) {
        const IStreamAdapterPtr stream = NewMemoryStreamAdapter();
        ObjS->SaveToStream(*stream);
        // Saving leaves the position at the end of the data; without returning to the start the
        // copy below would begin after it.
        stream->SetPosition(0);
        // A stream without a device writes no "Def" value, which RestoreSettings takes as having
        // no stored templates.
        if (QIODevice* device = stream->GetStream()) {
            device->seek(0);
            Ini.WriteBinaryStream(s, QStringLiteral("Def"), *device);
        }
    }
}
