// Tones of their own pitch: the samples carry each tone's pitch and length
// with its pause as silence, and a machine without an audio output quietly
// gets the fallback.
#include "kernel/controls/audio/PitchedTones.h"

#include <QtGlobal>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <span>
#include <string>

namespace pitchedtonestest {

namespace {

std::span<const qint16> Samples(const QByteArray& Pcm)
{
    return {reinterpret_cast<const qint16*>(Pcm.constData()), size_t(Pcm.size()) / sizeof(qint16)};
}

// Sign changes between nonzero samples: two per period of a sine.
int ZeroCrossings(std::span<const qint16> S)
{
    int crossings = 0, last = 0;
    for (qint16 v : S) {
        const int sign = (v > 0) - (v < 0);
        if (sign != 0) {
            if (last != 0 && sign != last)
                ++crossings;
            last = sign;
        }
    }
    return crossings;
}

int Peak(std::span<const qint16> S)
{
    int peak = 0;
    for (qint16 v : S)
        peak = std::max(peak, std::abs(int(v)));
    return peak;
}

struct ToneCase
{
    int Frequency, Duration, SampleRate;
    qsizetype ExpectedSamples;
};
void PrintTo(const ToneCase& c, std::ostream* os)
{
    *os << c.Frequency << "Hz_" << c.Duration << "ms_at" << c.SampleRate;
}

class PitchedTonePcm : public testing::TestWithParam<ToneCase>
{
};

TEST_P(PitchedTonePcm, HasTheTonesPitchAndLength)
{
    const ToneCase& c = GetParam();
    const QByteArray pcm = TonesPcm({TTone{0, c.Frequency, c.Duration}}, c.SampleRate);
    const auto s = Samples(pcm);
    ASSERT_EQ(qsizetype(s.size()), c.ExpectedSamples);
    // Two crossings per period; the first and last may fall on the edges.
    EXPECT_NEAR(ZeroCrossings(s), 2.0 * c.Frequency * c.Duration / 1000, 1.0);
    // Heard, and not clipped.
    EXPECT_GT(Peak(s), 10000);
    EXPECT_LT(Peak(s), 32767);
    // Starts and ends quietly (the fade), so a short tone does not click.
    EXPECT_LT(std::abs(int(s.front())), 1000);
    EXPECT_LT(std::abs(int(s.back())), 1000);
}

INSTANTIATE_TEST_SUITE_P(Tones, PitchedTonePcm,
                         testing::Values(ToneCase{2000, 15, 48000, 720}, ToneCase{1000, 15, 48000, 720},
                                         ToneCase{2500, 20, 44100, 882}, ToneCase{700, 20, 44100, 882},
                                         ToneCase{500, 75, 8000, 600}, ToneCase{440, 250, 22050, 5512}),
                         [](const testing::TestParamInfo<ToneCase>& i) {
                             return std::to_string(i.param.Frequency) + "Hz_" + std::to_string(i.param.Duration) +
                                    "ms_at" + std::to_string(i.param.SampleRate);
                         });

TEST(PitchedTones, ASequenceSoundsItsTonesInTurnWithThePauseSilent)
{
    // 2000 Hz for 15 ms, 40 ms of silence, 1000 Hz for 15 ms, at 8 kHz.
    const QByteArray pcm = TonesPcm({{0, 2000, 15}, {40, 1000, 15}}, 8000);
    const auto s = Samples(pcm);
    ASSERT_EQ(s.size(), size_t(120 + 320 + 120));
    const auto first = s.subspan(0, 120), pause = s.subspan(120, 320), second = s.subspan(440, 120);
    EXPECT_NEAR(ZeroCrossings(first), 60, 1);
    EXPECT_EQ(Peak(pause), 0);
    EXPECT_NEAR(ZeroCrossings(second), 30, 1);
    EXPECT_GT(Peak(second), 10000);
}

TEST(PitchedTones, NothingOrNoRateGivesNoSamples)
{
    EXPECT_TRUE(TonesPcm({}, 48000).isEmpty());
    EXPECT_TRUE(TonesPcm({TTone{0, 1000, 20}}, 0).isEmpty());
    // A leading pause alone is silence of its length.
    const QByteArray pause = TonesPcm({TTone{10, 1000, 0}}, 8000);
    EXPECT_EQ(pause.size(), qsizetype(80 * sizeof(qint16)));
    EXPECT_EQ(Peak(Samples(pause)), 0);
}

// Records every message Qt logs while a case runs.
class PitchedTonesLog : public testing::Test
{
protected:
    void SetUp() override
    {
        Logged().clear();
        FSavedHandler = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
            Logged() << m;
        });
    }
    void TearDown() override { qInstallMessageHandler(FSavedHandler); }
    static QStringList& Logged()
    {
        static QStringList logged;
        return logged;
    }

private:
    QtMessageHandler FSavedHandler = nullptr;
};

// The machine's real check, whatever its answer here: a missing sound
// server is an answer, not a warning, and other messages still get through.
class PitchedTonesOutputCheck : public PitchedTonesLog
{
};

TEST_F(PitchedTonesOutputCheck, AsksQuietlyAndLeavesTheLogAsItWas)
{
    ASSERT_TRUE(AudioOutputPresent);
    const bool present = AudioOutputPresent();
    EXPECT_EQ(AudioOutputPresent(), present);
    EXPECT_TRUE(Logged().isEmpty()) << Logged().join('\n').toStdString();
    qWarning("after the check");
    EXPECT_EQ(Logged(), QStringList{"after the check"});
}

// Replaces the output check with one that finds none.
class PitchedTonesWithoutOutput : public PitchedTonesLog
{
protected:
    void SetUp() override
    {
        PitchedTonesLog::SetUp();
        FSavedCheck = AudioOutputPresent;
        AudioOutputPresent = [this] {
            ++Checks;
            return false;
        };
    }
    void TearDown() override
    {
        AudioOutputPresent = FSavedCheck;
        PitchedTonesLog::TearDown();
    }

    int Checks = 0;

private:
    std::function<bool()> FSavedCheck;
};

TEST_F(PitchedTonesWithoutOutput, FallsBackQuietly)
{
    QList<TTones> fellBack;
    const TTones signal = TwoToneSignal();
    PlayTonesAtPitch(signal, [&](const TTones& T) { fellBack << T; });
    EXPECT_EQ(Checks, 1);
    ASSERT_EQ(fellBack.size(), 1);
    EXPECT_EQ(fellBack.front(), signal);
    EXPECT_TRUE(Logged().isEmpty()) << Logged().join('\n').toStdString();
}

TEST_F(PitchedTonesWithoutOutput, AnEmptySequenceNeedsNeitherOutputNorFallback)
{
    int fellBack = 0;
    PlayTonesAtPitch({}, [&](const TTones&) { ++fellBack; });
    EXPECT_EQ(fellBack, 0);
    EXPECT_EQ(Checks, 0);
}

TEST_F(PitchedTonesWithoutOutput, TheProgramsTonePlayerPlaysAtPitchWhereItCan)
{
    // The default player asks for the output before it beeps.
    PlayTones(TwoToneSignal());
    EXPECT_EQ(Checks, 1);
    EXPECT_TRUE(Logged().isEmpty()) << Logged().join('\n').toStdString();
}

} // namespace

} // namespace pitchedtonestest
