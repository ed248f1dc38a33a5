#include "kernel/controls/audio/PitchedTones.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// Loud enough to hear, well below full scale: the beeps are signals, not alarms.
constexpr double Amplitude = 0.4 * 32767;
// The sample rate asked of the output first; most take it.
constexpr int PreferredRate = 48000;

qsizetype Samples(int Ms, int SampleRate) { return qsizetype(std::max(Ms, 0)) * SampleRate / 1000; }

// The sequence that sounds now; a new one stops it.
QPointer<QAudioSink> Sounding;

} // namespace

QByteArray TonesPcm(const TTones& Tones, int SampleRate)
{
    if (SampleRate <= 0)
        return {};
    qsizetype total = 0;
    for (const TTone& tone : Tones)
        total += Samples(tone.Pause, SampleRate) + Samples(tone.Duration, SampleRate);
    QByteArray pcm(total * qsizetype(sizeof(qint16)), '\0');
    auto* out = reinterpret_cast<qint16*>(pcm.data());
    const qsizetype fade = std::max<qsizetype>(1, SampleRate / 1000);
    for (const TTone& tone : Tones) {
        out += Samples(tone.Pause, SampleRate); // silence, already zero
        const qsizetype n = Samples(tone.Duration, SampleRate);
        const double step = 2 * std::numbers::pi * tone.Frequency / SampleRate;
        for (qsizetype i = 0; i < n; ++i) {
            // Linear fade over the first and last millisecond.
            const double envelope = std::min({1.0, double(i) / fade, double(n - i) / fade});
            out[i] = qint16(std::lround(Amplitude * envelope * std::sin(step * double(i))));
        }
        out += n;
    }
    return pcm;
}

namespace {

QtMessageHandler OuterHandler = nullptr;

// Qt's sound-server client warns once when it finds no server, the ordinary
// case on a build machine: the absence is the answer asked for, not a fault.
// Everything else goes on as it would have.
void QuietAboutNoSoundServer(QtMsgType Type, const QMessageLogContext& Context, const QString& Message)
{
    if (Message.startsWith(QLatin1String("PulseAudioService:")))
        return;
    if (OuterHandler)
        OuterHandler(Type, Context, Message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(Type, Context, Message)));
}

bool DefaultOutputPresent()
{
    OuterHandler = qInstallMessageHandler(QuietAboutNoSoundServer);
    const bool present = !QMediaDevices::defaultAudioOutput().isNull();
    qInstallMessageHandler(OuterHandler);
    return present;
}

} // namespace

std::function<bool()> AudioOutputPresent = DefaultOutputPresent;

void PlayTonesAtPitch(const TTones& Tones, const std::function<void(const TTones&)>& Fallback)
{
    if (Tones.isEmpty())
        return;
    const auto fallBack = [&] {
        if (Fallback)
            Fallback(Tones);
    };
    // The output is driven by the event loop; without one there is nothing to drive it.
    if (!QCoreApplication::instance() || !AudioOutputPresent || !AudioOutputPresent())
        return fallBack();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return fallBack();
    QAudioFormat format;
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    format.setSampleRate(PreferredRate);
    if (!device.isFormatSupported(format)) {
        format.setSampleRate(device.preferredFormat().sampleRate());
        if (!device.isFormatSupported(format))
            return fallBack();
    }

    if (Sounding) {
        Sounding->stop();
        Sounding->deleteLater();
    }
    // Owned by the application, so that nothing outlives it; each sequence's
    // output goes away once its samples have sounded.
    auto* sink = new QAudioSink(device, format, QCoreApplication::instance());
    auto* samples = new QBuffer(sink);
    samples->setData(TonesPcm(Tones, format.sampleRate()));
    samples->open(QIODevice::ReadOnly);
    QObject::connect(sink, &QAudioSink::stateChanged, sink, [sink](QAudio::State state) {
        if (state == QAudio::IdleState || state == QAudio::StoppedState)
            sink->deleteLater();
    });
    sink->start(samples);
    if (sink->error() != QAudio::NoError) {
        delete sink;
        return fallBack();
    }
    Sounding = sink;
}
