// The display form of stored column values and the numbered names: the
// decoding by column type with the services of a registry of the test's own
// (an application interface and a street-network layer with given answers),
// and its installation behind the database layer's seam.
#include "kernel/browsers/WizardDecoder.h"

#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/display/MapInterface.h"
#include "kernel/ida/WizardDecode.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <ostream>

namespace wizarddecodertest {

namespace {

// The literals hold Czech letters in UTF-8, so they are decoded explicitly.
QString u(const char* s) { return QString::fromUtf8(s); }

// The name has no influence on a decoded value; it matters in the tests that look for it in the
// logged error.
TWizardField Column(TWizardDataType Type, const char* Params = "", const char* Name = "Pole")
{
    TWizardField w;
    w.Name = u(Name);
    w.DataType = Type;
    w.Params = u(Params);
    return w;
}

QVariant Decoded(const TWizardField& Field, const QVariant& Value)
{
    // DecodeStoredValue replaces the value in place. Working on a copy lets the tests compare the
    // outcome with an input that stays as it was.
    QVariant v = Value;
    DecodeStoredValue(Field, v);
    return v;
}

// ---- numbered names ----------------------------------------------------------

struct TNameCase
{
    const char* Label;
    const char* Name;
    // Limits the whole result, number included: with 8, "Dlouhý název" is cut to "Dlou" so that "
    // (2)" still fits.
    int MaxLength;
    const char* Expected;
};

// GoogleTest finds this overload through the namespace of the parameter type and prints the label
// in failure messages instead of the bytes of the struct. The overloads for the other case types
// serve the same end.
void PrintTo(const TNameCase& c, std::ostream* os) { *os << c.Label; }

class NextNumberedNames : public testing::TestWithParam<TNameCase>
{
};

TEST_P(NextNumberedNames, ProposeTheNextVariant)
{
    const TNameCase& c = GetParam();
    EXPECT_EQ(NextNumberedName(u(c.Name), c.MaxLength), u(c.Expected));
}

// A trailing number in brackets goes up by one, with or without a blank before it, so -3 becomes
// -2; 0 is the exception and gives 2. A bracket that holds no 32-bit number belongs to the name:
// 4294967297 is kept and " (2)" is appended. When the limit is below the length of the suffix, the
// name is dropped and the suffix is still written whole, 4 characters for a limit of 3. Labels
// become test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Names, NextNumberedNames,
    testing::Values(TNameCase{"Plain", "Mapa", 100, "Mapa (2)"}, TNameCase{"Numbered", "Mapa (2)", 100, "Mapa (3)"},
                    TNameCase{"NoBlank", "Mapa(7)", 100, "Mapa (8)"},
                    TNameCase{"NotANumber", "Mapa (x)", 100, "Mapa (x) (2)"},
                    TNameCase{"Zero", "Mapa (0)", 100, "Mapa (2)"},
                    TNameCase{"Negative", "Mapa (-3)", 100, "Mapa (-2)"},
                    TNameCase{"CutToFit", "Dlouhý název", 8, "Dlou (2)"}, TNameCase{"Empty", "", 100, " (2)"},
                    TNameCase{"TooBigFor32Bits", "Mapa (4294967297)", 100, "Mapa (4294967297) (2)"},
                    TNameCase{"Largest32Bit", "Mapa (2147483646)", 100, "Mapa (2147483647)"},
                    TNameCase{"TrimmedBase", "  Mapa  (4)", 100, "Mapa (5)"},
                    TNameCase{"NoRoom", "Mapa", 3, " (2)"}),
    [](const testing::TestParamInfo<TNameCase>& i) { return std::string(i.param.Label); });

// ---- values decoded without services -----------------------------------------------

struct TValueCase
{
    const char* Label;
    TWizardDataType Type;
    // For items and sets a list of key=text pairs separated by commas. The key is the stored value
    // itself for wtItems and a bit number for wtSet.
    const char* Params;
    QVariant Value;
    QVariant Expected;
};

void PrintTo(const TValueCase& c, std::ostream* os) { *os << c.Label; }

class DecodedValues : public testing::TestWithParam<TValueCase>
{
};

TEST_P(DecodedValues, ShowTheTextOfTheColumnType)
{
    const TValueCase& c = GetParam();
    // Runs without a registry of its own, so the column types that need a layer, code book or
    // register are expected to leave the value as it is.
    const QVariant v = Decoded(Column(c.Type, c.Params), c.Value);
    EXPECT_EQ(v, c.Expected) << v.toString().toStdString();
}

// A default QVariant, which holds no value at all, unlike a variant with an empty text.
const QVariant Null;

// A set shows the text of each bit that is on: 5 is binary 101, so bits 0 and 2 give "A, C". Keys
// that are no number, are negative or are 63 are passed over, so -1, with all bits on, shows just
// the item of bit 0. Money is rounded to two decimals, grouped and padded on the left to a minimum
// width; digits beyond that width pile up in the first group, as in "12345 678 901 234,00". For
// the graphic kind only the low byte counts: 0x101 is read as 1.
INSTANTIATE_TEST_SUITE_P(
    Values, DecodedValues,
    testing::Values(
        TValueCase{"ItemFound", wtItems, "1=Ano,0=Ne", 1, u("Ano")},
        TValueCase{"ItemMissing", wtItems, "1=Ano,0=Ne", 5, u("???")},
        TValueCase{"ItemIgnoresCase", wtItems, "a=Auto,b=Bus", u("B"), u("Bus")},
        TValueCase{"ItemQuotedWithBlank", wtItems, "\"x=Dvě slova\",y=Jedno", u("x"), u("Dvě slova")},
        TValueCase{"SetTwoBits", wtSet, "0=A,1=B,2=C", 5, u("A, C")},
        TValueCase{"SetNoBit", wtSet, "0=A,1=B,2=C", 0, QString()},
        TValueCase{"SetItemNotANumber", wtSet, "x=A,1=B", 3, u("B")},
        TValueCase{"SetBit62", wtSet, "62=Vysoký", qlonglong(1) << 62, u("Vysoký")},
        TValueCase{"SetBit63ShowsNothing", wtSet, "63=Znaménko,0=A", qlonglong(-1), u("A")},
        TValueCase{"SetNegativeBitShowsNothing", wtSet, "-1=Z,1=B", 3, u("B")},
        TValueCase{"CurrencyNullStaysNull", wtCurrency, "", Null, Null},
        TValueCase{"CurrencyGrouped", wtCurrency, "", 1234567.891, u(" 1 234 567,89")},
        TValueCase{"CurrencySmall", wtCurrency, "", 0.5, u("   0,50")},
        TValueCase{"CurrencyNegative", wtCurrency, "", -1234.5, u("-  1 234,50")},
        TValueCase{"CurrencyOverflowsThePicture", wtCurrency, "", 12345678901234.0, u("12345 678 901 234,00")},
        TValueCase{"NotImplementedKind", wtDocumentsName, "", 3, u("not implemented")},
        TValueCase{"LayerTypeNotImplemented", wtLayerType, "", 3, u("not implemented")},
        TValueCase{"UnchangedKind", wtGrfNumber, "", 42, 42},
        TValueCase{"GrfKindByLowByte", wtGrfKind, "", 0x100 + 1, u("Bod")},
        TValueCase{"TrafficDirectionOutside", wtTrafficDirection, "", 7, QString()},
        TValueCase{"RoadClass", wtRdnRoadClass, "", 5, u(" Silnice III. třídy")},
        TValueCase{"JunctionCharacter", wtRdnJunctionCharacter, "", 14, u("Hranice okresu")},
        TValueCase{"FunctionalClass", wtStnFunctionalClass, "", 6, u("D2")},
        TValueCase{"CommunicationClass", wtStnCommunicationClass, "", 13, u("Rychlostní místní komunikace")},
        TValueCase{"NoStreetLayerUnchanged", wtStreet, "", 17, 17},
        TValueCase{"NoCodeBookManagerUnchanged", wtCodeBook, "Kraje", 3, 3},
        TValueCase{"NoRegisterUnchanged", wtCompany, "Dodavatelé", 3, 3}),
    [](const testing::TestParamInfo<TValueCase>& i) { return std::string(i.param.Label); });

TEST(DecodedValue, ThatCannotBeReadShowsErrorAndIsLogged)
{
    karbo::test::LogCapture log;
    // A set needs a number, and "abc" is none. The reader of the column gets a fixed text, while
    // the log names the column; just the start of the line is compared, as what follows the name
    // is left open.
    EXPECT_EQ(Decoded(Column(wtSet, "0=A", "Stav"), u("abc")), QVariant(u("Error!")));
    const QStringList lines = log.Lines(mtErr);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(u("StoredProcedure: Chyba při konverzi položky Stav "))) << lines[0].toStdString();
}

// ---- values decoded through the registry --------------------------------------------

class TSpecifApp : public IGrfAppInterface
{
public:
    // Tests change this between two decodings, so the decoder has to ask for the mode each time
    // and may not remember it.
    int Mode = gsmNumber;
    int GrfSpecifMode() override { return Mode; }
    QString GrfSpecifAsText(int64_t Specif) override { return QStringLiteral("specifikace %1").arg(Specif); }
};

class TSpecifGrf : public ILayerGRF
{
public:
    std::shared_ptr<TSpecifApp> App = std::make_shared<TSpecifApp>();
    IGrfAppInterfacePtr GetApp() override { return App; }
};

// Street 7 "Dlouhá"; provider 1 "Kabel"; net types by bit, one of them
// named by no number when Broken is set.
class TStreets : public ILayerStn
{
public:
    bool Broken = false;
    QString StreetName(int32_t Number, const QString& Default) override
    {
        return Number == 7 ? u("Dlouhá") : Default;
    }
    bool Provider(int32_t Code, const QString& Default, QString& Name) override
    {
        // Name is filled in either case, and the result alone tells whether the code was known.
        Name = Code == 1 ? u("Kabel") : Default;
        return Code == 1;
    }
    QStringList StreetNetTypeList() override
    {
        // The number before the equals sign is a bit, as in the parameters of a set column. The
        // broken list replaces the second number with a letter.
        return Broken ? QStringList{u("0=Hlavní"), u("x=Vedlejší")} : QStringList{u("0=Hlavní"), u("3=Obslužná")};
    }
};

// An area layer whose area 4 is Four; it counts what it was asked.
template <class TLayer>
class TCountedAreas : public TLayer
{
public:
    // Serves as the base for both area layers, since GetName and MultiSelect have the same
    // signature in the two interfaces. Asked goes up for unknown numbers too, so it tells a layer
    // that had no answer from one that was never asked.
    explicit TCountedAreas(QString Name) : Four(std::move(Name)) {}
    int Asked = 0;
    const QString Four;
    QString GetName(int32_t Number, const QString& Default) override
    {
        ++Asked;
        return Number == 4 ? Four : Default;
    }
    bool MultiSelect(QList<uint32_t>&) override { return false; }
};

class TDistricts : public TCountedAreas<ILayerDst>
{
public:
    // The remaining overrides of this class and of TCadastres give neutral answers, needed so that
    // objects can be created; the tests here observe GetName.
    TDistricts() : TCountedAreas(u("Vinohrady")) {}
    QString GetWardName(int16_t, const QString& Default) override { return Default; }
    bool MultiSelectWard(QList<int16_t>&) override { return false; }
};

class TCadastres : public TCountedAreas<ILayerCad>
{
public:
    TCadastres() : TCountedAreas(u("Žižkov")) {}
    int32_t GetNumber(const QString&) override { return 0; }
    bool Select(int32_t&) override { return false; }
    bool ExistsDataFile() override { return true; }
};

class TLayers : public ILayerMgr
{
public:
    std::shared_ptr<TSpecifGrf> Grf = std::make_shared<TSpecifGrf>();
    std::shared_ptr<TStreets> Streets = std::make_shared<TStreets>();
    // Null until a test sets them, in contrast to Grf and Streets, so by default the manager
    // reports that it has no such layer. The getters read the members at each call, so a test may
    // add a layer after the manager was handed to the registry.
    std::shared_ptr<TDistricts> Districts;
    std::shared_ptr<TCadastres> Cadastres;
    std::shared_ptr<ILayerComm> GetLayer(TLayerType) override { return nullptr; }
    ILayerGRFPtr GetGrf() override { return Grf; }
    std::shared_ptr<ILayerStn> GetStn() override { return Streets; }
    std::shared_ptr<ILayerDst> GetDst() override { return Districts; }
    std::shared_ptr<ILayerCad> GetCad() override { return Cadastres; }
};

class RegistryDecoding : public testing::Test
{
protected:
    void SetUp() override
    {
        // Map is shared with the rest of the test program. Without the restore in TearDown, later
        // tests that count on having no layers would decode through this registry.
        FSaved = Map;
        Map = TMapInterface::Create();
        Map->SetLayers(Layers);
    }
    void TearDown() override { Map = FSaved; }

    // Created with the fixture, before SetUp passes it on. The registry and the test hold the same
    // object, so changes made in a test body reach the decoder.
    std::shared_ptr<TLayers> Layers = std::make_shared<TLayers>();

private:
    IMapInterfacePtr FSaved;
};

TEST_F(RegistryDecoding, SpecifFollowsTheApplicationsMode)
{
    EXPECT_EQ(Decoded(Column(wtGrfSpecif), 12), QVariant(12));
    // The same stored 12 is shown as the number, as the application's text or as an empty text,
    // depending on the mode alone.
    Layers->Grf->App->Mode = gsmText;
    EXPECT_EQ(Decoded(Column(wtGrfSpecif), 12), QVariant(u("specifikace 12")));
    Layers->Grf->App->Mode = gsmHide;
    EXPECT_EQ(Decoded(Column(wtGrfSpecif), 12), QVariant(QString()));
}

TEST_F(RegistryDecoding, StreetNetworkNamesAndCodes)
{
    EXPECT_EQ(Decoded(Column(wtStreet), 7), QVariant(u("Dlouhá")));
    // An unknown street shows an empty text, while an unknown provider further down shows its
    // code.
    EXPECT_EQ(Decoded(Column(wtStreet), 8), QVariant(QString()));
    EXPECT_EQ(Decoded(Column(wtStnProvider), 1), QVariant(u("Kabel")));
    // An unknown code shows its number.
    EXPECT_EQ(Decoded(Column(wtStnProvider), 9), QVariant(u("9")));
    // 9 is binary 1001, so bits 0 and 3 are on, and the list of the layer names both.
    EXPECT_EQ(Decoded(Column(wtStnStreetNetType), 9), QVariant(u("Hlavní, Obslužná")));
}

TEST_F(RegistryDecoding, ALayerListWithANameThatIsNoNumberIsAnError)
{
    Layers->Streets->Broken = true;
    karbo::test::LogCapture log;
    // The value 1 needs bit 0 alone, whose entry is valid, yet the bad entry spoils the whole
    // decoding. This differs from a set column, where an item without a number is passed over.
    EXPECT_EQ(Decoded(Column(wtStnStreetNetType, "", "Sit"), 1), QVariant(u("Error!")));
    ASSERT_EQ(log.Lines(mtErr).size(), 1);
    EXPECT_TRUE(log.Lines(mtErr)[0].startsWith(u("StoredProcedure: Chyba při konverzi položky Sit ")));
}

TEST_F(RegistryDecoding, LayersThatTheManagerLacksLeaveTheValue)
{
    // A missing layer leaves the number itself, not an empty text, so the user still sees what is
    // stored.
    EXPECT_EQ(Decoded(Column(wtDistrict), 4), QVariant(4));
    EXPECT_EQ(Decoded(Column(wtVillage), 4), QVariant(4));
    EXPECT_EQ(Decoded(Column(wtLgtCodeFile, "Svítidla"), 4), QVariant(4));
}

// A district or cadastral area is named by its layer; the number 0 (none)
// and below name no area and are not asked of the layer.
struct TAreaCase
{
    const char* Name;
    TWizardDataType Type;
    int32_t Number;
    const char* Shown;
    // How often the layer has to be asked. An unknown area 5 and the number 0 both show an empty
    // text, and this count alone tells the two apart: 1 against 0.
    int Asked;
};

void PrintTo(const TAreaCase& c, std::ostream* os)
{
    *os << c.Name;
}

const TAreaCase areaCases[] = {
    {"DistrictNamed", wtDistrict, 4, "Vinohrady", 1},
    {"DistrictUnknown", wtDistrict, 5, "", 1},
    {"DistrictNone", wtDistrict, 0, "", 0},
    {"CadastreNamed", wtCadaster, 4, "Žižkov", 1},
    {"CadastreNone", wtCadaster, 0, "", 0},
    {"CadastreBelowZero", wtCadaster, -1, "", 0},
};

// Takes the parameter through WithParamInterface because RegistryDecoding already derives from
// testing::Test; TestWithParam would bring in that base a second time.
class AreaDecoding : public RegistryDecoding, public testing::WithParamInterface<TAreaCase>
{
};

TEST_P(AreaDecoding, NamesTheAreaOfItsLayer)
{
    const TAreaCase& c = GetParam();
    // Both layers are present in each case, so an empty text cannot come from a missing layer.
    // They are new for each test, so the counts start at 0.
    Layers->Districts = std::make_shared<TDistricts>();
    Layers->Cadastres = std::make_shared<TCadastres>();
    EXPECT_EQ(Decoded(Column(c.Type), c.Number), QVariant(QString::fromUtf8(c.Shown)));
    // Looks at the layer that belongs to the column type of the case.
    EXPECT_EQ(c.Type == wtDistrict ? Layers->Districts->Asked : Layers->Cadastres->Asked, c.Asked);
}

INSTANTIATE_TEST_SUITE_P(Registry, AreaDecoding, testing::ValuesIn(areaCases),
                         [](const testing::TestParamInfo<TAreaCase>& i) { return std::string(i.param.Name); });

TEST(InstalledDecoding, ServesTheDatabaseLayersSeamUntilReplaced)
{
    // Setting a decoder returns the one before it, which is kept for the end of the test. With
    // none installed, DecodeWizardValue leaves the 5 alone; after the installation the same 5
    // gives bits 0 and 2.
    const TWizardDecodeProc previous = SetWizardDecoder(nullptr);
    QVariant v = 5;
    DecodeWizardValue(Column(wtSet, "0=A,2=C"), v);
    EXPECT_EQ(v, QVariant(5));
    InstallWizardDecoder();
    DecodeWizardValue(Column(wtSet, "0=A,2=C"), v);
    EXPECT_EQ(v, QVariant(u("A, C")));
    // The decoder is shared by the whole program, so it is put back. The checks above are EXPECT
    // and not ASSERT, so this line is reached even when one of them fails.
    SetWizardDecoder(previous);
}

} // namespace

} // namespace wizarddecodertest
