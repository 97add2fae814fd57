/*
 * Checks that settings and window positions survive the way between the records and an INI file.
 * The fixture fills both records with junk, loads them through an IniProfile and compares fields,
 * or saves them and compares the bytes of the file. Loading covers defaults, length limits and odd
 * numbers; saving covers key order, number form, and the lines already in the file that must stay.
 * The device keys are a special case: they are loaded, but SaveSettings neither adds nor changes
 * them.
 */
#include "platform/SettingsFile.h"

#include "TempDir.h"
#include "platform/IniProfile.h"
#include "support/DecimalCommaLocale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace kestrava {
namespace {

using testing::ReadFile;
using testing::WriteFile;

// Values unlike every default, so a key that is not read shows.
SettingsRecord Junk() {
    SettingsRecord r;
    // A field missing from this list would keep the default that SettingsRecord starts with, and
    // ExpectDefaults could not tell whether loading had set it. A new text setting therefore
    // belongs here too.
    for (std::string* text : {&r.Emulation, &r.ComPort, &r.BaudRate, &r.DataBits, &r.StopBits, &r.Parity,
                              &r.Handshaking, &r.SetupString, &r.Units, &r.Resolution, &r.LpiOrLpmm, &r.RatePer,
                              &r.RateDesc, &r.ShowInitHelp, &r.ShowLength, &r.ShowArea, &r.ShowVolume,
                              &r.ShowCutFill, &r.ShowCost, &r.Beeps, &r.Com1Device, &r.Com2Device})
        *text = "junk";
    for (double* number : {&r.Scale, &r.TabletHeight, &r.TabletWidth, &r.Depth, &r.Rate}) *number = -99;
    return r;
}

WindowPositions JunkPositions() {
    WindowPositions p;
    // The default positions are 100 to 500, so -1 cannot pass for one of them.
    for (WindowPosition* w : {&p.Length, &p.Area, &p.Volume, &p.CutFill, &p.Cost}) *w = WindowPosition{-1, -1};
    return p;
}

class SettingsFileTest : public ::testing::Test {
protected:
    void Load(const std::string& content) {
        WriteFile(path, content);
        LoadExisting();
    }
    // Reads whatever is at path, which may be no file at all. The records are spoiled first and
    // the profile is opened anew, so nothing from an earlier load can pass for a value just read.
    void LoadExisting() {
        record = Junk();
        positions = JunkPositions();
        IniProfile profile(path);
        LoadSettings(profile, record, positions);
    }
    std::string Save(const std::string& file) {
        IniProfile profile(file);
        SaveSettings(profile, record, positions);
        // The profile is still alive while the file is read back, so SaveSettings itself must have
        // written it; a write left to the destructor would come too late.
        return ReadFile(file);
    }

    // Must stay above path, whose initializer uses it: members are initialized in the order of
    // their declaration.
    testing::TempDir dir;
    std::string path = dir.File("Kestrava.Ini");
    SettingsRecord record;
    WindowPositions positions;
};

void ExpectDefaults(const SettingsRecord& r, const WindowPositions& p) {
    EXPECT_EQ(r.Emulation, "Format7");
    EXPECT_EQ(r.ComPort, "1");
    EXPECT_EQ(r.BaudRate, "9600");
    EXPECT_EQ(r.DataBits, "8");
    EXPECT_EQ(r.StopBits, "1");
    EXPECT_EQ(r.Parity, "O");
    EXPECT_EQ(r.Handshaking, "0");
    EXPECT_EQ(r.SetupString, "");
    EXPECT_EQ(r.Units, "Metres");
    EXPECT_EQ(r.Scale, 200);
    EXPECT_EQ(r.TabletHeight, 304);
    EXPECT_EQ(r.TabletWidth, 457);
    EXPECT_EQ(r.Resolution, "100");
    EXPECT_EQ(r.LpiOrLpmm, "LPI");
    EXPECT_EQ(r.Depth, 0);
    EXPECT_EQ(r.Rate, 0);
    EXPECT_EQ(r.RatePer, "Area");
    EXPECT_EQ(r.RateDesc, "Cost");
    EXPECT_EQ(r.ShowInitHelp, "YES");
    for (const std::string* show : {&r.ShowLength, &r.ShowArea, &r.ShowVolume, &r.ShowCutFill, &r.ShowCost})
        EXPECT_EQ(*show, "YES");
    EXPECT_EQ(r.Beeps, "ON");
    EXPECT_EQ(r.Com1Device, "/dev/ttyS0");
    EXPECT_EQ(r.Com2Device, "/dev/ttyS1");
    const WindowPosition* windows[] = {&p.Length, &p.Area, &p.Volume, &p.CutFill, &p.Cost};
    // The windows start out staggered: Length at 100, 100, then Area at 200, 200, and so on to
    // Cost at 500, 500.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(windows[i]->Top, 100 * (i + 1)) << "window " << i;
        EXPECT_EQ(windows[i]->Left, 100 * (i + 1)) << "window " << i;
    }
}

TEST_F(SettingsFileTest, AbsentOrEmptyFileOrOtherSectionGivesTheDefaults) {
    // Has to run before the first Load, which creates the file; only here is the file truly
    // absent.
    LoadExisting();
    ExpectDefaults(record, positions);
    for (const char* content : {"", "[Other]\nScale=5\nEmulation=Format1\n", "Scale=5\n"}) {
        SCOPED_TRACE(content);
        Load(content);
        ExpectDefaults(record, positions);
    }
}

struct TextCase {
    const char* Line;
    std::string SettingsRecord::*Field;
    const char* Expected;
};

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SettingsTextTest : public SettingsFileTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(SettingsTextTest, ReadsTheValueCutToItsBuffer) {
    Load(std::string("[Main]\n") + GetParam().Line + "\n");
    EXPECT_EQ(record.*GetParam().Field, GetParam().Expected);
}

// Limits seen here, in characters: 29 for Setup String, 19 for RateDesc, 14 for Emulation, 4 for
// Com Port and LPI_or_LPMM. "abcdefghijklmnopqr" is 18 letters, so one more "ä" just fits, while
// after "s" it would be the 20th and is dropped. Outer quotes are removed but keep the blanks
// inside them. An empty Units stays empty, whereas an empty Com1 Device falls back to its default;
// the 40 characters of the Com2 Device row are not cut.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingsTextTest,
    ::testing::Values(
        // Shown or not is the windows' business: the text is kept exactly as written.
        TextCase{"ShowLength=no", &SettingsRecord::ShowLength, "no"},
        TextCase{"ShowInitHelp=Yes", &SettingsRecord::ShowInitHelp, "Yes"},
        TextCase{"Setup String=ABCDEFGHIJKLMNOPQRSTUVWXYZ123456789", &SettingsRecord::SetupString,
                 "ABCDEFGHIJKLMNOPQRSTUVWXYZ123"},
        TextCase{"RateDesc=Excavation cost per m3 x", &SettingsRecord::RateDesc, "Excavation cost per"},
        TextCase{"LPI_or_LPMM=LPMM", &SettingsRecord::LpiOrLpmm, "LPMM"},
        TextCase{"LPI_or_LPMM=LPMMX", &SettingsRecord::LpiOrLpmm, "LPMM"},
        TextCase{"Emulation=Format1234567890", &SettingsRecord::Emulation, "Format12345678"},
        TextCase{"Com Port=12345", &SettingsRecord::ComPort, "1234"},
        TextCase{"Baud Rate=9600 baud", &SettingsRecord::BaudRate, "9600 baud"},
        TextCase{"Setup String=AB CD  EF", &SettingsRecord::SetupString, "AB CD  EF"},
        TextCase{"Setup String=\"  AB  \"", &SettingsRecord::SetupString, "  AB  "},
        TextCase{"Units=", &SettingsRecord::Units, ""}, TextCase{"beeps = OFF", &SettingsRecord::Beeps, "OFF"},
        TextCase{"Com1 Device=/dev/ttyUSB0", &SettingsRecord::Com1Device, "/dev/ttyUSB0"},
        TextCase{"Com2 Device=/dev/pts/17 with a blank and a long tail", &SettingsRecord::Com2Device,
                 "/dev/pts/17 with a blank and a long tail"},
        TextCase{"Com1 Device=", &SettingsRecord::Com1Device, "/dev/ttyS0"},
        // The buffer holds characters: one that does not fit is left out whole, never cut in two.
        TextCase{"RateDesc=abcdefghijklmnopqrä", &SettingsRecord::RateDesc, "abcdefghijklmnopqrä"},
        TextCase{"RateDesc=abcdefghijklmnopqrsä", &SettingsRecord::RateDesc, "abcdefghijklmnopqrs"},
        TextCase{"Com Port=€€€€€", &SettingsRecord::ComPort, "€€€€"},
        TextCase{"LPI_or_LPMM=📏📏📏📏📏", &SettingsRecord::LpiOrLpmm,
                 "📏📏📏📏"},
        // Bytes that are no UTF-8 (another encoding, a damaged file) count one each.
        TextCase{"Com Port=\xE4\xF6\xFC\xDF\xE9", &SettingsRecord::ComPort, "\xE4\xF6\xFC\xDF"},
        TextCase{"Com Port=\x80\x80\x80\x80\x80", &SettingsRecord::ComPort, "\x80\x80\x80\x80"}));

TEST_F(SettingsFileTest, AValueEndsAtAnEmbeddedNul) {
    // The literal is split so that "\034" does not form one octal escape, and the explicit length
    // carries the text past its first NUL.
    Load(std::string("[Main]\nUnits=Fe\0et\nScale=12\0" "34\n", 29));
    EXPECT_EQ(record.Units, "Fe");
    EXPECT_EQ(record.Scale, 12);
}

// Field is a function, not a member pointer, because the numbers lie in two unrelated structs, and
// in WindowPositions one level deeper.
struct NumberCase {
    const char* Line;
    std::function<double(const SettingsRecord&, const WindowPositions&)> Field;
    double Expected;
};

class SettingsNumberTest : public SettingsFileTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(SettingsNumberTest, ReadsTheLeadingNumberOfTheBuffer) {
    Load(std::string("[Main]\n") + GetParam().Line + "\n");
    EXPECT_DOUBLE_EQ(GetParam().Field(record, positions), GetParam().Expected);
}

double Scale(const SettingsRecord& r, const WindowPositions&) { return r.Scale; }

// A key that is present but holds no number gives 0, not the default: "Scale=" is 0 rather than
// 200, and "CostTop=twelve" is 0 rather than 500. The long Scale row is cut to 1234567890123456789
// before it is read, which makes it about 1.2e18 instead of 1.2e24.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingsNumberTest,
    ::testing::Values(NumberCase{"Scale=1:500", Scale, 1}, NumberCase{"Scale=1 2.5", Scale, 12.5},
                      NumberCase{"Scale=abc", Scale, 0}, NumberCase{"Scale=", Scale, 0},
                      // Only the first 19 characters fit the buffer.
                      NumberCase{"Scale=1234567890123456789012345", Scale, 1234567890123456789.0},
                      NumberCase{"Depth=-3e2", [](auto& r, auto&) { return r.Depth; }, -300},
                      NumberCase{"Rate=1D2", [](auto& r, auto&) { return r.Rate; }, 100},
                      NumberCase{"Tablet Height=210.5mm", [](auto& r, auto&) { return r.TabletHeight; }, 210.5},
                      NumberCase{"Tablet Width=297", [](auto& r, auto&) { return r.TabletWidth; }, 297},
                      NumberCase{"LTop=1234", [](auto&, auto& p) { return p.Length.Top; }, 1234},
                      NumberCase{"ALeft=-50", [](auto&, auto& p) { return p.Area.Left; }, -50},
                      NumberCase{"VTop=7", [](auto&, auto& p) { return p.Volume.Top; }, 7},
                      NumberCase{"CFLeft=8", [](auto&, auto& p) { return p.CutFill.Left; }, 8},
                      NumberCase{"CostTop=twelve", [](auto&, auto& p) { return p.Cost.Top; }, 0}));

// A NUL decides which rule applies. With one, the text before it is kept, blanks included: "a b\0
// c" gives "a b". Without one, the first blank ends the text, so "abc def" gives "abc" and " abc"
// gives nothing. The s suffix is needed to keep the NUL in the string.
TEST(TrimAtNul, TakesTextBeforeTheNulElseBeforeTheFirstBlank) {
    using namespace std::string_literals;
    EXPECT_EQ(TrimAtNul("abc\0   "s), "abc");
    EXPECT_EQ(TrimAtNul("a b\0 c"s), "a b");
    EXPECT_EQ(TrimAtNul("\0abc"s), "");
    EXPECT_EQ(TrimAtNul("abc def"), "abc");
    EXPECT_EQ(TrimAtNul("abc"), "abc");
    EXPECT_EQ(TrimAtNul(" abc"), "");
    EXPECT_EQ(TrimAtNul(""), "");
}

TEST_F(SettingsFileTest, WritesTheKeysInWriteOrderToMainInGeneralNumberForm) {
    record = SettingsRecord{};
    record.Emulation = "Format3";
    record.SetupString = "AB CD";
    record.Units = "Feet";
    record.Depth = 0.5;
    record.Rate = -12.25;
    record.Scale = 196.850393700787;
    record.RateDesc = "Fill cost";
    record.ShowArea = "NO";
    // Set to something other than the default, yet missing from the expected text below: saving
    // does not add a device key.
    record.Com1Device = "/dev/ttyUSB0";
    positions = WindowPositions{};
    positions.Length.Top = 1234;
    positions.Cost.Left = 2.5;

    // Comparing the whole file fixes the order of the keys, the CRLF line ends and the section
    // name MAIN used for a new file. Whole numbers carry no point, and Scale keeps its 15
    // significant digits.
    EXPECT_EQ(Save(path), "[MAIN]\r\n"
                          "Com Port=1\r\nBaud Rate=9600\r\nData Bits=8\r\nStop Bits=1\r\nParity=O\r\n"
                          "Handshaking=0\r\nSetup String=AB CD\r\nEmulation=Format3\r\nResolution=100\r\n"
                          "LPI_or_LPMM=LPI\r\nUnits=Feet\r\nScale=196.850393700787\r\nTablet Height=304\r\n"
                          "Tablet Width=457\r\nDepth=0.5\r\nRate=-12.25\r\nRatePer=Area\r\nRateDesc=Fill cost\r\n"
                          "ShowInitHelp=YES\r\nShowLength=YES\r\nShowArea=NO\r\nShowVolume=YES\r\n"
                          "ShowCutFill=YES\r\nShowCost=YES\r\n"
                          "LTop=1234\r\nLLeft=100\r\nATop=200\r\nALeft=200\r\nVTop=300\r\nVLeft=300\r\n"
                          "CFTop=400\r\nCFLeft=400\r\nCostTop=500\r\nCostLeft=2.5\r\n"
                          "Beeps=ON\r\n");
}

TEST_F(SettingsFileTest, SaveThenLoadGivesTheSameSettings) {
    record = SettingsRecord{};
    // Blanks at both ends, and the quotes in the next value, would be lost if written bare, since
    // loading strips them; saving has to protect them.
    record.SetupString = " lead, mid  , trail ";
    record.RateDesc = "\"quoted\"";
    record.Scale = 1250.5;
    record.Depth = 0.1 + 0.2;
    record.TabletWidth = 1e-5;
    positions.Volume = WindowPosition{-300, 7200};
    std::string first = Save(path);
    // Loading spoils the records first, so a key that is lost in either direction leaves junk in
    // the second file and the comparison fails.
    LoadExisting();
    // Every one of the 35 keys reads back as it was written.
    EXPECT_EQ(Save(dir.File("again.ini")), first);
    EXPECT_EQ(record.SetupString, " lead, mid  , trail ");
    EXPECT_EQ(record.RateDesc, "\"quoted\"");
    EXPECT_EQ(record.Scale, 1250.5);
    // The sum was about 0.30000000000000004 and is saved as 0.3, so the value loaded is compared
    // with 0.3 and not with the sum.
    EXPECT_DOUBLE_EQ(record.Depth, 0.3);
    EXPECT_DOUBLE_EQ(record.TabletWidth, 1e-5);
    EXPECT_EQ(positions.Volume.Top, -300);
    EXPECT_EQ(positions.Volume.Left, 7200);
}

// The file writes one half as "0.5" whatever the process locale says.
TEST_F(SettingsFileTest, FractionsReadAndWriteWithAPointInADecimalCommaLocale) {
    // Set up before Load, so that both reading and writing run under the comma locale.
    testing::DecimalCommaLocale comma;
    Load("[Main]\r\nDepth=0.5\r\nRate=2.5\r\nScale=1250.5\r\nTablet Width=457.2\r\nCostLeft=12.5\r\n");
    EXPECT_EQ(record.Depth, 0.5);
    EXPECT_EQ(record.Rate, 2.5);
    EXPECT_EQ(record.Scale, 1250.5);
    EXPECT_EQ(record.TabletWidth, 457.2);
    EXPECT_EQ(positions.Cost.Left, 12.5);
    const std::string saved = Save(path);
    // Each piece ends with its line end, so extra digits after the value would not match.
    for (const char* line :
         {"Depth=0.5\r\n", "Rate=2.5\r\n", "Scale=1250.5\r\n", "Tablet Width=457.2\r\n", "CostLeft=12.5\r\n"})
        EXPECT_NE(saved.find(line), std::string::npos) << line;
}

TEST_F(SettingsFileTest, SavingKeepsTheDeviceKeysAndOtherLinesButNeverAddsThem) {
    Load("; my tablet\n[Main]\nCom1 Device=/dev/ttyUSB0\nCom Port=2\nMy Key=mine\n[Other]\nX=1\n");
    EXPECT_EQ(record.Com1Device, "/dev/ttyUSB0");
    EXPECT_EQ(record.ComPort, "2");

    // A fresh file holds the 35 keys only.
    std::string fresh = Save(dir.File("fresh.ini"));
    EXPECT_EQ(fresh.find("Device"), std::string::npos);
    // 36 lines are the section header and the 35 keys.
    EXPECT_EQ(std::count(fresh.begin(), fresh.end(), '\n'), 36);

    // Saved over the old file: one section, in its old spelling, with everything that was there.
    record.ComPort = "1";
    std::string text = Save(path);
    // rfind with position 0 can match only at the start, so a result of 0 means the text begins
    // with this. Com Port has changed in its old place, between lines that are not touched.
    EXPECT_EQ(text.rfind("; my tablet\r\n[Main]\r\nCom1 Device=/dev/ttyUSB0\r\nCom Port=1\r\nMy Key=mine\r\n", 0), 0u)
        << text;
    // The loaded file spells it [Main]; a lookup that minded case would have added a second
    // section.
    EXPECT_EQ(text.find("MAIN"), std::string::npos);
    EXPECT_NE(text.find("[Other]\r\nX=1\r\n"), std::string::npos);
    // The file had 7 lines. Com Port is replaced in place, so only the other 34 of the 35 keys are
    // added.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 7 + 34);
}

TEST_F(SettingsFileTest, SaveKeepsWhatWasEditedByHandDuringTheRun) {
    WriteFile(path, "[Main]\nCom1 Device=/dev/ttyS0\nRateDesc=Cost\n");
    IniProfile profile(path);
    LoadSettings(profile, record, positions);
    // Changes the file while the profile is open and has already been loaded. Saving must start
    // from what is on disk now: writing back the earlier content would lose the new adapter line,
    // the comment and [Other].
    WriteFile(path, "[Main]\nCom1 Device=/dev/ttyUSB0\nRateDesc=Cost\n; the adapter\n[Other]\nX=1\n");
    record.RateDesc = "Fill";
    SaveSettings(profile, record, positions);
    const std::string text = ReadFile(path);
    // The record still holds /dev/ttyS0 from the load, but the device edited by hand wins because
    // saving leaves that key alone.
    EXPECT_EQ(text.rfind("[Main]\r\nCom1 Device=/dev/ttyUSB0\r\nRateDesc=Fill\r\n", 0), 0u) << text;
    // The comment must still stand directly above [Other], so no added key may land between them.
    EXPECT_NE(text.find("; the adapter\r\n[Other]\r\nX=1\r\n"), std::string::npos) << text;
}

TEST_F(SettingsFileTest, ACutValueIsSavedAsWholeCharacters) {
    // 18 letters and two "ä" make 20 characters, one over the limit of 19, so the second "ä" goes.
    // In UTF-8 a cut after 19 bytes would instead split the first one.
    Load("[Main]\nRateDesc=abcdefghijklmnopqr\u00e4\u00e4\n");
    const std::string text = Save(dir.File("again.ini"));
    EXPECT_NE(text.find("RateDesc=abcdefghijklmnopqr\u00e4\r\n"), std::string::npos) << text;
}

TEST_F(SettingsFileTest, SaveReportsACommitThatFails) {
    // A file where the settings folder should be: nothing can be written below it.
    std::string blocker = dir.File("not-a-folder");
    WriteFile(blocker, "x");
    // Opening the profile must not throw, although its folder cannot exist; the error is expected
    // only from the save.
    IniProfile profile(blocker + "/Kestrava.Ini");
    EXPECT_THROW(SaveSettings(profile, record, positions), ProfileError);
    // The failed save must leave the file that is in the way as it was.
    EXPECT_EQ(ReadFile(blocker), "x");
}

} // namespace
} // namespace kestrava
