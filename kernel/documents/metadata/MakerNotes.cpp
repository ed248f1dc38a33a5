// The maker notes of cameras: the make chooses one of ten tables and where
// the note's own directory lies; the directory is walked inside the note
// and each known tag becomes a maker-note entry of the tag list and a line
// of the maker-note text.
#include "kernel/documents/metadata/MakerNotes.h"
#include "kernel/documents/metadata/MetadataText.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/Format.h"

#include <QStringList>

#include <cmath>
#include <iterator>
#include <stdexcept>

namespace {

// A value routine that may keep the plain value for the list and the line,
// its own result then standing as extra lines before them.
using TMakerFunct = QString (*)(const QString& Text, bool& KeepPlain);

// Describes one tag of a maker's note. FindRow searches the rows by Tag from the top, so they need
// no sorting, but a second row with the same Tag would not be reached.
struct TMakerRow
{
    uint16_t Tag;
    const char16_t* Name;
    // The caption of the text line and of the list entry. The word skip, in capitals or small
    // letters, makes ReadMakerNote pass over the tag.
    const char16_t* Desc;
    // Handed to FormatNumber, so it serves numeric values; types 2 and 7 are shown as text without
    // it. Rows with a CallBack leave it empty, so that the routine gets the numbers themselves.
    const char16_t* Code;
    // With nullptr the plain value goes through MakePrintable instead.
    TMakerFunct CallBack;
};

const QString CrLf = QStringLiteral("\r\n");

// N counts from 1. A place outside the list gives an empty text, so a record shorter than expected
// yields fewer lines in SubValues and no error.
QString Field(const QStringList& Fields, int N) { return N >= 1 && N <= Fields.size() ? Fields[N - 1].trimmed() : QString(); }

// Takes four fractions, the two focal lengths and the two F numbers: 18/1,70/1,35/10,45/10 becomes
// 18.0-70.0(mm)  F3.5-F4.5. Missing fields count as 0. KeepPlain stays false, so this text
// replaces the plain value in both the line and the list.
QString FormatNikonLens(const QString& Text, bool&)
{
    const QStringList f = Text.split(u',');
    double v[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4 && i < f.size(); ++i)
        v[i] = ParseFraction(f[i]);
    // The invariant settings keep the decimal point whatever the system's locale.
    return Format(QStringLiteral("%0.1f-%0.1f(mm)  F%0.1f-F%0.1f"), {v[0], v[1], v[2], v[3]},
                  InvariantFormatSettings());
}

QString FormatNikonColorMode(const QString& Text, bool&)
{
    // Starting at 1 skips the quote that ReadMakerNote puts before text values. Five characters
    // are compared, so a longer text such as MODE1a still counts as MODE1.
    const QString mode = Text.mid(1, 5);
    if (mode == u"MODE1")
        return QStringLiteral("Mode1 (sRGB)");
    if (mode == u"MODE2")
        return QStringLiteral("Mode 2 (Adobe RGB)");
    if (mode == u"MODE3")
        return QStringLiteral("Mode 3 (sRGB): higher saturation");
    // Other modes are shown by their first five characters.
    return mode;
}

// One value inside a comma-separated record: the caption of its line, its place and the list that
// names it.
struct TSubValue
{
    const char* Caption;
    // Counted from 1, as the function Field expects.
    int Field;
    const char* Code; // nullptr: the field as it is
};

// Each line begins with its own line break, so the result can be put straight behind msTraceStr,
// and an empty result adds nothing. A value that its code list does not hold leaves no line. In
// CanonSettings2 a 1 in field 8 gives White balance = Sunny.
QString SubValues(const QString& Text, std::initializer_list<TSubValue> Values)
{
    const QStringList f = Text.split(u',');
    QString lines;
    for (const TSubValue& v : Values) {
        const QString field = Field(f, v.Field);
        const QString value = v.Code ? DecodeCode(QString::fromUtf8(v.Code), field) : field;
        if (!value.isEmpty())
            lines += CrLf + QLatin1String(v.Caption) + QStringLiteral(" = ") + value;
    }
    return lines;
}

// The keys are the unsigned form of 16-bit fields, so -1 is listed as 65535.
const char* const LowNormalHigh = "65535:Low,0:Normal,1:High";

QString CanonSettings1(const QString& Text, bool& KeepPlain)
{
    // The record stays whole as the value of the list entry and as a line of its own; the named
    // lines below go into the text before it.
    KeepPlain = true;
    // The lines come out in the order of these rows, not of the fields. A record beginning
    // 92,2,0,3 has 3 in field 4 and gives Compression Rate = Basic.
    return SubValues(Text, {{"Macro mode", 2, "1:Macro,2:Normal"},
                            {"Self Timer", 2, nullptr},
                            {"Compression Rate", 4, "0:SuperFine,1:Fine,2:Normal,3:Basic,5:SuperFine"},
                            {"Flash Mode", 5,
                             "0:Not fired,1:Auto,2:On,3:Red-eye,4:Slow sync,5:Auto+red-eye,6:On+red eye,16:External flash"},
                            {"Drive Mode", 6, "0:Single,1:Continuous"},
                            {"Focus Mode", 8, "0:One-Shot,1:AI Servo,2:AI Focus,3:MF,4:Single,5:Continuous,6:MF"},
                            {"Image Size", 11, "0:Large,1:Medium,2:Small,4:5MPixel,5:2 MPixel,6:1.5 MPixel"},
                            {"Easy Shoot", 12,
                             "0:Full Auto,1:Manual,2:Landscape,3:Fast Shutter,4:Slow Shutter,5:Night,6:B&W,7:Sepia,"
                             "8:Portrait,9:Sports,10:Macro/Close-Up,11:Pan Focus"},
                            {"Contrast", 14, LowNormalHigh},
                            {"Saturation", 15, LowNormalHigh},
                            {"Sharpness", 16, LowNormalHigh},
                            {"CCD ISO", 17, "0:Not used,15:auto,16:50,17:100,18:200,19:400"},
                            {"Metering Mode", 18, LowNormalHigh},
                            {"AF Point", 20, LowNormalHigh},
                            {"Exposure Mode", 21, LowNormalHigh},
                            {"Long focal", 24, nullptr},
                            {"Short focal", 25, nullptr},
                            {"Focal Units", 26, nullptr},
                            {"Flash Details", 29, nullptr},
                            {"Focus Mode", 33, LowNormalHigh}});
}

QString CanonSettings2(const QString& Text, bool& KeepPlain)
{
    KeepPlain = true;
    // Flash bias counts 32 steps to 1 EV, thirds being set to the nearest multiple of 4, and
    // negative values appear as unsigned 16-bit numbers. -1 EV is -32, listed as 65536 - 32 =
    // 65504, and 48 is 1.50 EV.
    return SubValues(Text, {{"White balance", 8, "0:Auto,1:Sunny,2:Cloudy,3:Tungsten,4:Flourescent,5:Flash,6:Custom"},
                            {"Sequence Number", 9, nullptr},
                            {"OpticalZoom Step", 11, nullptr},
                            {"AF point", 14, nullptr},
                            {"Flash bias", 16,
                             "65472:-2 EV,65484:-1.67 EV,65488:-1.50 EV,65492:-1.33 EV,65504:-1 EV,65516:-0.67 EV,"
                             "65520:-0.50 EV,65524:-0.33 EV,0:0 EV,12:0.33 EV,16:0.50 EV,20:0.67 EV,32:1 EV,"
                             "44:1.33 EV,48:1.50 EV,52:1.67 EV,64:2 EV"},
                            {"Distance", 19, nullptr}});
}

// A field packs a function and its setting as function * 256 + setting. 513 is function 2 with
// setting 1 and gives Shutter AE Lock Button = AE lock/AF. A setting that the function's code list
// does not hold leaves no line.
QString CanonCustomFunctions(const QString& Text, bool& KeepPlain)
{
    KeepPlain = true;
    // The index is the function number, so the empty row 0 must stay to keep the others in place.
    // A further row also needs both limits in the loop raised: 4095, which is 15 * 256 + 255, and
    // 15.
    static const char* const functions[][2] = {
        {"", ""},
        {"Noise Reduction", "0: Off,1: On"},
        {"Shutter AE Lock Button", "0:AF/AE lock,1:AE lock/AF,2:AF/AF lock,3:AE+release/AE+AF"},
        {"Mirror Lockup", "0:Disable,1:Enable"},
        {"Exposure Level", "0:1/2 stop,1:1/3 stop"},
        {"AF Assist", "0:On (auto),1:Off"},
        {"AV Shutter Speed", "0:Automatic,1: 1/200 (fixed)"},
        {"AEB Sequence", "0:0, -, + / Enabled1: 0, -, + / Disabled,2: -, 0, + / Enabled,3: -, 0, + / Disabled"},
        {"Shutter Sync", "0:1st-curtain sync,1: 2nd-curtain sync"},
        {"Lens AF Button", "0:AF stop,1:Operate AF,2:Lock AE and start timer"},
        {"Fill Flash Reduction", "0:Enable,1:Disable"},
        {"Menu Return", "0:Top,1:Previous (volatile),2:Previous"},
        {"Set Button", "0:Not assigned,1:Change quality,2:Change ISO speed,3:Select parameters"},
        {"Sensor Cleaning", "0:Disable,1:Enable"},
        {"Superimposed Display", "0: On,1: Off"},
        {"Shutter Release w/o CF Card", "0:Enable,1:Disable"},
    };
    const QStringList f = Text.split(u',');
    QString lines;
    // The first field is the record's length; every other one, the last
    // included, is a function and its setting.
    for (int n = 2; n <= f.size(); ++n) {
        bool ok = false;
        const int v = f[n - 1].trimmed().toInt(&ok);
        // A field that is no number or lies outside the range is passed over, and the loop goes on
        // with the next one.
        if (!ok || v < 0 || v > 4095)
            continue;
        const int function = v / 256, setting = v % 256;
        // Values below 256 would be function 0, which has no name. The test also keeps the index
        // inside the table.
        if (function < 1 || function > 15)
            continue;
        const QString value = DecodeCode(QString::fromUtf8(functions[function][1]), QString::number(setting));
        if (!value.isEmpty())
            lines += CrLf + QLatin1String(functions[function][0]) + QStringLiteral(" = ") + value;
    }
    return lines;
}

// Used for notes that carry the maker's name at the start and are not caught by the version test
// in ReadMakerNote. Numbers are named through code lists here, which Nikon23Rows does not have.
const TMakerRow Nikon1Rows[] = {
    {0x0002, u"FamilyID", u"FamilyID", u"", nullptr},
    {0x0003, u"Quality", u"Quality", u"1:Vga Basic,2:Vga Normal,3:Vga Fine,4:SXGA Basic,5:SXGA Normal,6:SXGA Fine10:2 Mpixel Basic,11:2 Mpixel Normal,12:2 Mpixel Fine", nullptr},
    {0x0004, u"ColorMode", u"ColorMode", u"1:Color,2:Monochrome", nullptr},
    {0x0005, u"ImageAdjustment", u"ImageAdjustment", u"0:Normal,1:Bright+,2:Bright-,3:Contrast+,4:Contrast-", nullptr},
    {0x0006, u"ISOSpeed", u"ISOSpeed", u"0:ISO80,2:ISO160,4:ISO320,5:ISO100", nullptr},
    {0x0007, u"WhiteBalance", u"WhiteBalance", u"0:Auto,1:Preset,2:Daylight,3:Incandescense,4:Fluorescence,5:Cloudy,6:SpeedLight", nullptr},
    {0x0008, u"Focus", u"Focus", u"", nullptr},
    {0x0009, u"Skip", u"Skip", u"", nullptr},
    {0x000A, u"DigitalZoom", u"DigitalZoom", u"", nullptr},
    {0x000B, u"Converter", u"Converter", u"0:Not used,1:Used", nullptr},
    {0x0F00, u"Skip", u"Skip", u"", nullptr},
};
// Serves two layouts, with the directory at byte 18 or at byte 0. ColorMode, DigitalZoom and
// ImageAdjustment stand for two tags each, so a search of the list by name finds the one that the
// note stores first.
const TMakerRow Nikon23Rows[] = {
    {0x0001, u"FamilyID", u"Family ID", u"", nullptr},
    {0x0002, u"ISOSpeed", u"ISO Speed", u"", nullptr},
    {0x0003, u"ColorMode", u"Color Mode", u"", nullptr},
    {0x0004, u"Quality", u"Quality", u"", nullptr},
    {0x0005, u"WhiteBalance", u"White Balance", u"", nullptr},
    {0x0006, u"ImageSharpening", u"Image Sharpening", u"", nullptr},
    {0x0007, u"FocusMode", u"Focus Mode", u"", nullptr},
    {0x0008, u"FlashSetting", u"Flash Setting", u"", nullptr},
    {0x0009, u"AutoFlashMode", u"Auto Flash Mode", u"", nullptr},
    {0x000A, u"Skip", u"Skip", u"", nullptr},
    {0x000B, u"WhiteBiasValue", u"White Bias Value", u"", nullptr},
    {0x000F, u"DigitalZoom", u"Digital Zoom", u"", nullptr},
    {0x0010, u"Skip", u"Skip", u"", nullptr},
    {0x0011, u"Skip", u"Skip", u"", nullptr},
    {0x0080, u"ImageAdjustment", u"Image Adjustment", u"", nullptr},
    {0x0081, u"ImageAdjustment", u"Image Adjustment", u"", nullptr},
    {0x0082, u"Adapter", u"Adapter", u"", nullptr},
    {0x0084, u"LensInformation", u"Lens information", u"", FormatNikonLens},
    {0x0085, u"ManualFocusDistance", u"Manual Focus Distance", u"", nullptr},
    {0x0086, u"DigitalZoom", u"Digital Zoom", u"", nullptr},
    {0x0088, u"FocusArea", u"Focus Area", u"", nullptr},
    {0x0089, u"Mode", u"Mode", u"", nullptr},
    {0x008D, u"ColorMode", u"Color Mode", u"", FormatNikonColorMode},
    {0x008F, u"SceneMode", u"Scene Mode", u"", nullptr},
    {0x0092, u"HueAdjustment", u"Hue Adjustment", u"", nullptr},
    {0x0094, u"Saturation", u"Saturation", u"", nullptr},
    {0x0095, u"NoiseReduction", u"Noise Reduction", u"", nullptr},
    {0x0F00, u"Skip", u"Skip", u"", nullptr},
};
// A Skip row is not the same as no row: a tag listed as Skip stays silent, while a tag missing
// from the table gives a line named Unknown.
const TMakerRow OlympusRows[] = {
    {0x0200, u"SpecialMode", u"SpecialMode", u"", nullptr},
    {0x0201, u"JpegQual", u"JpegQual", u"1:SQ,2:HQ,3:SHQ,4:Raw", nullptr},
    {0x0202, u"Macro", u"Macro", u"0=Normal,1:Macro;", nullptr},
    {0x0203, u"Skip", u"Skip", u"", nullptr},
    {0x0204, u"DigiZoom", u"Digital Zoom Ratio", u"", nullptr},
    {0x0205, u"Skip", u"Skip", u"", nullptr},
    {0x0206, u"Skip", u"Skip", u"", nullptr},
    {0x0207, u"Firmware", u"Firmware", u"", nullptr},
    {0x0208, u"PictInfo", u"Picture Info", u"", nullptr},
    {0x0209, u"CameraID", u"Camera ID", u"", nullptr},
    {0x0F00, u"Skip", u"Skip", u"", nullptr},
    {0x1004, u"FlashMode", u"Flash Mode", u"", nullptr},
    {0x1006, u"Bracket", u"Bracket", u"", nullptr},
    {0x100B, u"FocusMode", u"Focus Mode", u"", nullptr},
    {0x100C, u"FocusDistance", u"Focus Distance", u"", nullptr},
    {0x100D, u"Zoom", u"Zoom", u"", nullptr},
    {0x100E, u"MacroFocus", u"Macro Focus", u"", nullptr},
    {0x100F, u"Sharpness", u"Sharpness", u"", nullptr},
    {0x1011, u"ColorMatrix", u"Color Matrix", u"", nullptr},
    {0x1012, u"BlackLevel", u"Black Level", u"", nullptr},
    {0x1015, u"WhiteBalance", u"White Balance", u"", nullptr},
    {0x1017, u"RedBias", u"Red Bias", u"", nullptr},
    {0x1018, u"BlueBias", u"Blue Bias", u"", nullptr},
    {0x101A, u"SerialNumber", u"SerialNumber", u"", nullptr},
    {0x1023, u"FlashBias", u"Flash Bias", u"", nullptr},
    {0x1029, u"Contrast", u"Contrast", u"", nullptr},
    {0x102A, u"SharpnessFactor", u"Sharpness Factor", u"", nullptr},
    {0x102B, u"ColorControl", u"Color Control", u"", nullptr},
    {0x102C, u"ValidBits", u"Valid Bits", u"", nullptr},
    {0x102D, u"Coring", u"Coring Filter", u"", nullptr},
    {0x102E, u"FinalWidth", u"Final Width", u"", nullptr},
    {0x102F, u"FinalHeight", u"Final Height", u"", nullptr},
    {0x1034, u"CompressionRatio", u"Compression Ratio", u"", nullptr},
};
// For notes without the QVC prefix, whose directory starts at byte 0. The same numbers mean other
// things in CasioQvcRows: 0x0002 is Quality here and the thumbnail's dimensions there, so the
// prefix must be tested before a tag is looked up.
const TMakerRow CasioRows[] = {
    {0x0001, u"RecordingMode", u"RecordingMode", u"1:Single Shutter,2:Panorama,3:Night Scene,4:Portrait,5:Landscape", nullptr},
    {0x0002, u"Quality", u"Quality", u"1:Economy,2:Normal,3:Fine", nullptr},
    {0x0003, u"FocusingMode", u"FocusingMode", u"2:Macro,3:Auto Focus,4:Manual Focus,5:Infinity", nullptr},
    {0x0004, u"FlashMode", u"FlashMode", u"1:Auto,2:On,3:Off,4:Red Eye Reduction", nullptr},
    {0x0005, u"FlashIntensity", u"FlashIntensity", u"11:Weak,13:Normal,15:Strong", nullptr},
    {0x0006, u"ObjectDistance", u"ObjectDistance", u"", nullptr},
    {0x0007, u"WhiteBalance", u"WhiteBalance", u"1:Auto,2:Tungsten,3:Daylight,4:Fluorescent,5:Shade,129:Manual", nullptr},
    {0x0008, u"Skip", u"Skip", u"", nullptr},
    {0x0009, u"Skip", u"Skip", u"", nullptr},
    {0x000A, u"DigitalZoom", u"DigitalZoom", u"65536:Off,65537:2X Digital Zoom", nullptr},
    {0x000B, u"Sharpness", u"Sharpness", u"0:Normal,1:Soft,2:Hard", nullptr},
    {0x000C, u"Contrast", u"Contrast", u"0:Normal,1:Low,2:High", nullptr},
    {0x000D, u"Saturation", u"Saturation", u"0:Normal,1:Low,2:High", nullptr},
    {0x000E, u"Skip", u"Skip", u"", nullptr},
    {0x000F, u"Skip", u"Skip", u"", nullptr},
    {0x0010, u"Skip", u"Skip", u"", nullptr},
    {0x0011, u"Skip", u"Skip", u"", nullptr},
    {0x0012, u"Skip", u"Skip", u"", nullptr},
    {0x0013, u"Skip", u"Skip", u"", nullptr},
    {0x0014, u"CCDSensitivity", u"CCDSensitivity", u"64:Normal,125:+1.0,250:+2.0,244:+3.0,80:Normal,100:High", nullptr},
    {0x0015, u"Skip", u"Skip", u"", nullptr},
    {0x0016, u"Skip", u"Skip", u"", nullptr},
    {0x0017, u"Skip", u"Skip", u"", nullptr},
    {0x0018, u"Skip", u"Skip", u"", nullptr},
    {0x0019, u"Skip", u"Skip", u"", nullptr},
    {0x001A, u"Skip", u"Skip", u"", nullptr},
};
// The directory follows a prefix of six bytes. Some names stand for two tags with different code
// lists, such as Quality at 0x0008 and 0x3002, so it is the tag number that selects the meaning of
// a value.
const TMakerRow CasioQvcRows[] = {
    {0x0002, u"ThumbnailDimensions", u"Thumbnail Dimensions", u"", nullptr},
    {0x0003, u"ThumbnailSize", u"Thumbnail Size", u"", nullptr},
    {0x0004, u"ThumbnailOffset", u"Thumbnail OffSet", u"", nullptr},
    {0x0008, u"Quality", u"Quality", u"1:Fine,2:Super Fine", nullptr},
    {0x0009, u"ImageSize", u"ImageSize", u"0:640 x 480,4:1600 x 1200,5:2048 x 1536,20:2288 x 1712,21:2592 x 1944,22:2304 x 1728,36:3008 x 2008", nullptr},
    {0x000D, u"FocusMode", u"FocusMode", u"0:Normal,1:Macro", nullptr},
    {0x0014, u"IsoSensitivity", u"IsoSensitivity", u"3:50,4:64,6:100,9:200", nullptr},
    {0x0019, u"WhiteBalance", u"WhiteBalance", u"0:Auto,1:Daylight,2:Shade,3:Tungsten,4:Fluorescent,5:Manual", nullptr},
    {0x001D, u"FocalLength", u"Focal Length (.1 mm)", u"", nullptr},
    {0x001F, u"Saturation", u"Saturation", u"0:-1,1:Normal,2:+1", nullptr},
    {0x0020, u"Contrast", u"Contrast", u"0:-1,1:Normal,2:+1", nullptr},
    {0x0021, u"Sharpness", u"Sharpness", u"0:-1,1:Normal,2:+1", nullptr},
    {0x0E00, u"PIM", u"\tPrint Image Matching Info", u"", nullptr},
    {0x2000, u"Skip", u"Skip", u"", nullptr},
    {0x2001, u"Skip", u"Skip", u"", nullptr},
    {0x2002, u"Skip", u"Skip", u"", nullptr},
    {0x2003, u"Skip", u"Skip", u"", nullptr},
    {0x2011, u"WhiteBalanceBias", u"White Balance Bias", u"", nullptr},
    {0x2013, u"Skip", u"Skip", u"", nullptr},
    {0x2012, u"WhiteBalance", u"White Balance", u"0:Manual,1:Auto,4:Flash,12:Flash", nullptr},
    {0x2021, u"Skip", u"Skip", u"", nullptr},
    {0x2022, u"ObjectDistance", u"Object Distance (mm)", u"", nullptr},
    {0x2023, u"Skip", u"Skip", u"", nullptr},
    {0x2031, u"Skip", u"Skip", u"", nullptr},
    {0x2032, u"Skip", u"Skip", u"", nullptr},
    {0x2033, u"Skip", u"Skip", u"", nullptr},
    {0x2034, u"FlashDistance", u"Flash Distance", u"", nullptr},
    {0x3000, u"RecordMode", u"Record Mode", u"2:Normal", nullptr},
    {0x3001, u"SelfTimer", u"Self Timer", u"0:Off,1:On", nullptr},
    {0x3002, u"Quality", u"Quality", u"1:Economy,2:Normal,3:Fine", nullptr},
    {0x3003, u"FocusMode", u"Focus Mode", u"1:Fixed,3:Auto Focus,6:Multi-Area Auto Focus", nullptr},
    {0x3005, u"Skip", u"Skip", u"", nullptr},
    {0x3006, u"TimeZone", u"Time Zone", u"", nullptr},
    {0x3007, u"BestshotMode", u"Bestshot Mode", u"0:Off,1:On", nullptr},
    {0x3011, u"Skip", u"Skip", u"", nullptr},
    {0x3012, u"Skip", u"Skip", u"", nullptr},
    {0x3013, u"Skip", u"Skip", u"", nullptr},
    {0x3014, u"CCDSensitivity", u"CCD Sensitivity", u"", nullptr},
    {0x3015, u"ColorMode", u"Color Mode", u"0:Off,1:On", nullptr},
    {0x3016, u"Enhancement", u"Enhancement", u"0:Off,1:On", nullptr},
    {0x3017, u"Filter", u"Filter", u"0:Off,1:On", nullptr},
    {0x3018, u"Skip", u"Skip", u"", nullptr},
    {0x3019, u"Skip", u"Skip", u"", nullptr},
    {0x301A, u"Skip", u"Skip", u"", nullptr},
    {0x301B, u"Skip", u"Skip", u"", nullptr},
};
// Tag 0 is a real tag here, so an entry with Tag 0 need not be an empty one; its TID of 1 shows
// that it came from a maker note. This is the one table whose notes are read as little-endian
// whatever the file's order.
const TMakerRow FujifilmRows[] = {
    {0x0000, u"Version", u"Version", u"", nullptr},
    {0x1000, u"Quality", u"Quality", u"", nullptr},
    {0x1001, u"Sharpness", u"Sharpness", u"1:Soft,2:Soft,3:Normal,4:Hard,5:Hard", nullptr},
    {0x1002, u"WhiteBalance", u"WhiteBalance", u"0:Auto,256:Daylight,512:Cloudy,768:DaylightColor-fluorescence,769:DaywhiteColor-fluorescence,770:White-fluorescence,1024:Incandenscense,3840:Custom white balance.", nullptr},
    {0x1003, u"Color", u"Color", u"0:Normal,256:High,512:Low", nullptr},
    {0x1004, u"Tone", u"Tone", u"0:Normal,256:High,512:Low", nullptr},
    {0x1010, u"FlashMode", u"FlashMode", u"0:Auto,1:On,2:Off,3:Red-eye reduction", nullptr},
    {0x1011, u"FlashStrength", u"FlashStrength", u"", nullptr},
    {0x1020, u"Macro", u"Macro", u"0:Off,1:On", nullptr},
    {0x1021, u"Focusmode", u"Focusmode", u"0:Auto Focus,1:Manual Focus", nullptr},
    {0x1030, u"SlowSync", u"SlowSync", u"0:Off,1:On", nullptr},
    {0x1031, u"PictureMode", u"PictureMode", u"0:Auto,1:Portrait scene,2:Landscape scene,4:Sports scene,5:Night scene,6:Program AE,256:Aperture prior AE,512:Shutter prior AE,768:Manual exposure", nullptr},
    {0x1032, u"Skip", u"Skip", u"", nullptr},
    {0x1100, u"ContTake/Bracket", u"ContTake/Bracket", u"0:Off,1:On", nullptr},
    {0x1200, u"Skip", u"Skip", u"", nullptr},
    {0x1300, u"BlurWarning", u"BlurWarning", u"0:No blur warning,1:Blur warning", nullptr},
    {0x1301, u"FocusWarning", u"FocusWarning", u"0:Auto Focus good,1:Out of focus", nullptr},
    {0x1302, u"AEWarning", u"AEWarning", u"0:AE good,1:Over exposure", nullptr},
};
// The three rows with routines hold whole records of settings. The list keeps them as plain
// numbers, and the meaning of the fields is spelled out in the text.
const TMakerRow CanonRows[] = {
    {0x0000, u"Skip", u"Skip", u"", nullptr},
    {0x0001, u"ExposureInfo1", u"ExposureInfo1", u"", CanonSettings1},
    {0x0002, u"Skip", u"Skip", u"", nullptr},
    {0x0003, u"Skip", u"Skip", u"", nullptr},
    {0x0004, u"ExposureInfo2", u"ExposureInfo2", u"", CanonSettings2},
    {0x0006, u"ImageType", u"ImageType", u"", nullptr},
    {0x0007, u"FirmwareVersion", u"FirmwareVersion", u"", nullptr},
    {0x0008, u"ImageNumber", u"ImageNumber", u"", nullptr},
    {0x0009, u"OwnerName", u"OwnerName", u"", nullptr},
    {0x000A, u"Skip", u"Skip", u"", nullptr},
    {0x000B, u"Skip", u"Skip", u"", nullptr},
    {0x000C, u"CameraSerialNumber", u"CameraSerialNumber", u"", nullptr},
    {0x000D, u"Skip", u"Skip", u"", nullptr},
    {0x000E, u"Skip", u"Skip", u"", nullptr},
    {0x000F, u"CustomFunctions", u"CustomFunctions", u"", CanonCustomFunctions},
    {0x0010, u"Skip", u"Skip", u"", nullptr},
};
// The last row is written skip in small letters, which ReadMakerNote also accepts. There are no
// code lists, so numbers are shown as they are stored.
const TMakerRow SeikoRows[] = {
    {0x0200, u"Special Mode", u"Special Mode", u"", nullptr},
    {0x0201, u"JpegQuality", u"JpegQuality", u"", nullptr},
    {0x0202, u"Macro", u"Macro", u"", nullptr},
    {0x0203, u"Skip", u"Skip", u"", nullptr},
    {0x0204, u"DigiZoom", u"DigiZoom", u"", nullptr},
    {0x0209, u"CameraID", u"CameraID", u"", nullptr},
    {0x020A, u"Comments", u"Comments", u"", nullptr},
    {0x020B, u"Width", u"Width", u"", nullptr},
    {0x020C, u"Height", u"Height", u"", nullptr},
    {0x020D, u"SoftRelease", u"SoftRelease", u"", nullptr},
    {0x0300, u"??", u"??", u"", nullptr},
    {0x0F00, u"skip", u"skip", u"", nullptr},
};
// 0x0F00 is shown as DataDump here, while OlympusRows and SeikoRows skip the same number.
const TMakerRow SanyoRows[] = {
    {0x0200, u"Special Mode", u"Special Mode", u"", nullptr},
    {0x0201, u"JpegQuality", u"JpegQuality", u"", nullptr},
    {0x0202, u"Macro", u"Macro", u"", nullptr},
    {0x0203, u"Skip", u"Skip", u"", nullptr},
    {0x0204, u"DigiZoom", u"DigiZoom", u"", nullptr},
    {0x0F00, u"DataDump", u"DataDump", u"", nullptr},
};
// Two tags are named; other tags of such a note still give Unknown lines in the text but no list
// entries.
const TMakerRow MinoltaRows[] = {
    {0x0000, u"ModelID", u"ModelID", u"", nullptr},
    {0x0E00, u"PIMdata", u"PIMdata", u"", nullptr},
};

// A view of one of the tables above. The rows are constant arrays that live as long as the
// program, so the pointer can be copied freely and nothing has to be freed.
struct TMakerTable
{
    const TMakerRow* Rows;
    size_t Count;
};

// Takes the count from the type of the array, so a row added to a table needs no number changed
// elsewhere.
template <size_t N>
TMakerTable Table(const TMakerRow (&Rows)[N])
{
    return {Rows, N};
}

// A result of nullptr means a tag that the table does not know; ReadMakerNote then goes on with
// the caption Unknown and without a code list.
const TMakerRow* FindRow(const TMakerTable& T, uint16_t Tag)
{
    for (size_t i = 0; i < T.Count; ++i)
        if (T.Rows[i].Tag == Tag)
            return &T.Rows[i];
    return nullptr;
}

// Where the offsets of the note's values count from.
enum TOffsetBase { obTiffHeader, obNoteStart };

// The layout of one maker's note. ReadMakerNote fills it once, and the walk that follows needs no
// further test of the maker.
struct TWalk
{
    TMakerTable Table;
    // The byte of the note where the directory's two-byte entry count stands, behind a signature
    // if there is one.
    int DirStart = 0;
    TOffsetBase Base = obTiffHeader;
    // For obNoteStart: the note's byte the offsets count from.
    int BaseInNote = 0;
    // For notes that are little-endian even inside a big-endian file.
    bool ForceLittleEndian = false;
};

// Puts together the number of Bytes bytes at At, high byte first with MM and low byte first
// without it. The bytes 01 2C are 300 with MM and 11265 without. Bytes must not exceed 4, the size
// of the result.
uint32_t Read(const QByteArray& Note, qsizetype At, int Bytes, bool MM)
{
    // Directory reads go through this test, so a false count or offset ends in an exception, which
    // both ReadMakerNote and FindMakerNote catch.
    if (At < 0 || At + Bytes > Note.size())
        throw std::out_of_range("maker note read outside the note");
    uint32_t v = 0;
    for (int i = 0; i < Bytes; ++i) {
        const uint32_t b = uint8_t(Note[At + i]);
        v = MM ? (v << 8) | b : v | (b << (8 * i));
    }
    return v;
}

} // namespace

// CameraMake, CameraModel, exifVersion and MotorolaOrder must already be set in Info, because they
// choose the table and the layout. NoteOffset is the note's place counted from the TIFF header.
// False means an unknown maker, and Info is then unchanged. A note that breaks off still gives
// true and keeps the lines and entries gathered up to that point.
bool ReadMakerNote(TImageInfo& Info, const QByteArray& Note, uint32_t NoteOffset)
{
    // Five letters in capitals match both short and long forms of a maker's name, whatever their
    // case. The names compared below must therefore be exactly five letters long.
    const QString make = Info.CameraMake.left(5).toUpper();
    TWalk w;
    if (make == u"NIKON") {
        const QString model = Info.CameraModel;
        const qsizetype blank = model.indexOf(u' ');
        // Finds the first character of the model's second word, or of the whole name when it has
        // no blank. The size test below covers a name that is empty or ends with that blank.
        const qsizetype at = blank < 0 ? 0 : blank + 1;
        const QChar afterBlank = at < model.size() ? model[at] : QChar();
        // Versions are compared as text, which is right for four digits each: 0220 is above 0210.
        // In this layout offsets count from byte 10 of the note, where a TIFF header of eight
        // bytes stands, so the directory begins at 18. Without a version, TiffFmt and a model
        // letter D lead here too.
        if (Info.exifVersion > u"0210" || (Info.exifVersion.isEmpty() && Info.TiffFmt && afterBlank == u'D'))
            w = {Table(Nikon23Rows), 18, obNoteStart, 10, false};
        else if (Note.startsWith("Nikon"))
            w = {Table(Nikon1Rows), 8, obTiffHeader, 0, false};
        else
            w = {Table(Nikon23Rows), 0, obTiffHeader, 0, false};
    } else if (make == u"OLYMP")
        w = {Table(OlympusRows), 8, obTiffHeader, 0, false};
    else if (make == u"CASIO")
        w = Note.startsWith("QVC") ? TWalk{Table(CasioQvcRows), 6, obTiffHeader, 0, false}
                                   : TWalk{Table(CasioRows), 0, obTiffHeader, 0, false};
    else if (make == u"FUJIF")
        w = {Table(FujifilmRows), 12, obNoteStart, 0, true};
    else if (make == u"CANON")
        w = {Table(CanonRows), 0, obTiffHeader, 0, false};
    else if (make == u"SEIKO")
        w = {Table(SeikoRows), 8, obTiffHeader, 0, false};
    else if (make == u"SANYO")
        w = {Table(SanyoRows), 8, obTiffHeader, 0, false};
    else if (make == u"MINOL")
        w = {Table(MinoltaRows), 0, obTiffHeader, 0, false};
    else
        return false;

    const bool order = Info.MotorolaOrder;
    const bool mm = w.ForceLittleEndian ? false : order;
    // The block's order serves the number rendering; it is the file's again
    // after the walk, whatever happens in it.
    Info.MotorolaOrder = mm;
    struct TRestore
    {
        TImageInfo& I;
        bool Order;
        ~TRestore() { I.MotorolaOrder = Order; }
    } restore{Info, order};
    try {
        const uint32_t count = Read(Note, w.DirStart, 2, mm);
        // A count too large for the note is stopped by Read, which throws at the first entry
        // reaching outside. The entries before it have been taken by then.
        for (uint32_t i = 0; i < count; ++i) {
            // Entries of 12 bytes follow the two-byte count: tag, type, number of components, and
            // the value or its offset. With the directory at 8, the entry with i = 1 begins at 8 +
            // 2 + 12 = 22.
            const qsizetype e = w.DirStart + 2 + 12 * qsizetype(i);
            const uint16_t tag = uint16_t(Read(Note, e, 2, mm));
            const uint16_t format = uint16_t(Read(Note, e + 2, 2, mm));
            const uint32_t n = Read(Note, e + 4, 4, mm);
            // Worked out in 64 bits, since a 32-bit count times the component size can pass 32
            // bits. An unknown type has 0 bytes per component, so its entry is skipped by the test
            // for 0 below.
            const qint64 bytes = qint64(n) * TiffFormatBytes(format);
            const TMakerRow* row = FindRow(w.Table, tag);
            const QString caption = row ? QString::fromUtf16(row->Desc) : QStringLiteral("Unknown");
            if (caption.compare(QStringLiteral("skip"), Qt::CaseInsensitive) == 0 || bytes == 0)
                continue;
            // A value of up to 4 bytes lies in the entry itself, in place of the offset.
            qint64 at = e + 8;
            if (bytes > 4) {
                const uint32_t offset = Read(Note, e + 8, 4, mm);
                // Turns the offset into a place in the note. Counted from the TIFF header, offset
                // 1000 with NoteOffset 900 is byte 100; counted from byte 10 of the note, offset
                // 60 is byte 70. The signed 64-bit result lets a target before the note come out
                // negative, which the next test rejects.
                at = w.Base == obNoteStart ? qint64(w.BaseInNote) + offset : qint64(offset) - qint64(NoteOffset);
            }
            // A value outside the note is not read from anywhere else.
            if (at < 0 || at + bytes > Note.size())
                continue;
            const QByteArray raw = Note.mid(qsizetype(at), qsizetype(bytes));
            QString plain;
            // Types 2 and 7 are ASCII text and undefined bytes. FormatNikonColorMode counts on the
            // opening quote added here.
            if (format == 2 || format == 7)
                plain = u'"' + AnsiDecode(raw) + u'"';
            else
                plain = Info.FormatNumber(raw, format, row ? QString::fromUtf16(row->Code) : QString(), QString());
            bool keepPlain = false;
            QString text;
            // The routine gets the plain value as it is; MakePrintable is applied in the other
            // branch.
            if (row && row->CallBack)
                text = row->CallBack(plain, keepPlain);
            else
                text = MakePrintable(plain);
            // With keepPlain the text either is empty or begins with a line break, so it goes
            // directly behind the earlier lines, and the plain record follows under the tag's
            // caption.
            if (keepPlain)
                Info.msTraceStr += text + CrLf + caption + QStringLiteral(" = ") + plain;
            else
                Info.msTraceStr += CrLf + caption + QStringLiteral(" = ") + text;
            // An unknown tag has no row to take a name and code list from, so it appears in the
            // text but not in the list.
            if (row && (Info.BuildList == blList || Info.BuildList == blBoth)) {
                TTagEntry entry;
                // Keeps the entry apart from the standard tags, since a maker's tag numbers can be
                // equal to theirs.
                entry.TID = 1;
                entry.Tag = row->Tag;
                entry.Name = QString::fromUtf16(row->Name);
                entry.Desc = caption;
                entry.Code = QString::fromUtf16(row->Code);
                entry.TType = format;
                entry.Raw = raw;
                entry.Size = int(raw.size());
                // The same value as in the captioned line of the text; the extra lines of a
                // routine do not get into the list.
                entry.Data = keepPlain ? plain : text;
                Info.FITagArray << entry;
            }
        }
    } catch (const std::exception& e) {
        // The exception ends the walk but not the picture's reading: it is reported through the
        // parent, if there is one, and the function goes on to its normal end.
        if (Info.parent)
            Info.parent->ErrStr = QStringLiteral("Error Detected = ") + QString::fromUtf8(e.what());
    }
    // Set after an error as well, so a filled msName tells that the maker is known, not that the
    // whole note was read.
    Info.msName = Info.CameraMake;
    return true;
}

// Finds the note in a raw TIFF block by going from the header to the main directory, the EXIF
// directory and its maker-note entry. Tiff must begin at the II or MM mark, because the offsets
// count from there. The outputs count only when the result is true: Format and Count are written
// before the last checks.
bool FindMakerNote(const QByteArray& Tiff, QByteArray& Note, uint32_t& NoteOffset, uint16_t& Format, uint32_t& Count)
{
    if (Tiff.size() < 8 || (!Tiff.startsWith("II") && !Tiff.startsWith("MM")))
        return false;
    const bool mm = Tiff.startsWith("MM");
    try {
        // The EXIF directory named by the main directory, then its maker note.
        const auto entryOf = [&](uint32_t Dir, uint16_t Tag, qsizetype& Entry) {
            // A directory offset outside the block makes Read throw, which ends in false like a
            // tag that is not found.
            const uint32_t n = Read(Tiff, Dir, 2, mm);
            for (uint32_t i = 0; i < n; ++i) {
                const qsizetype e = qsizetype(Dir) + 2 + 12 * qsizetype(i);
                if (Read(Tiff, e, 2, mm) == Tag) {
                    Entry = e;
                    return true;
                }
            }
            return false;
        };
        // Both searches put their find into e, so the offset of the EXIF directory has to be read
        // before the second search overwrites it.
        qsizetype e = 0;
        if (!entryOf(Read(Tiff, 4, 4, mm), 0x8769, e))
            return false;
        const uint32_t exifDir = Read(Tiff, e + 8, 4, mm);
        if (!entryOf(exifDir, 0x927C, e))
            return false;
        Format = uint16_t(Read(Tiff, e + 2, 2, mm));
        Count = Read(Tiff, e + 4, 4, mm);
        const qint64 bytes = qint64(Count) * TiffFormatBytes(Format);
        // Up to 4 bytes the entry holds the value itself, and there would be no offset to follow.
        if (bytes <= 4 || bytes > Tiff.size())
            return false;
        NoteOffset = Read(Tiff, e + 8, 4, mm);
        // Added in 64 bits, so that an offset near the 32-bit limit cannot wrap round to a small
        // sum and pass.
        if (qint64(NoteOffset) + bytes > Tiff.size())
            return false;
        // The note is copied out, and NoteOffset keeps its place in the block, which ReadMakerNote
        // needs to turn offsets counted from the TIFF header into places in the copy.
        Note = Tiff.mid(NoteOffset, qsizetype(bytes));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
