// Writes the game's three sound clips as RIFF WAVE files (PCM, 2 channels, 44100 Hz,
// 16 bits), synthesised from simple tones:
//   gameover  1.04 s  a falling three-note phrase
//   videog2   3.20 s  a rising fanfare
//   video     0.54 s  a short double blip
//   beep      0.15 s  the game's beep: one short tone
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr double kPi = 3.14159265358979323846;

struct Note
{
    double start;    // seconds
    double length;   // seconds
    double freq;     // Hz
    double loudness; // 0..1
};

// Adds all notes into one mono mix, then writes each value twice, once per channel. The frame
// count alone sets the length: notes are cut there, and frames without a note stay silent.
std::vector<int16_t> render(std::size_t frames, const std::vector<Note> &notes)
{
    std::vector<double> mix(frames, 0.0);
    for (const Note &n : notes) {
        const auto first = static_cast<std::size_t>(n.start * kRate);
        const auto count = static_cast<std::size_t>(n.length * kRate);
        for (std::size_t i = 0; i < count && first + i < frames; ++i) {
            // Time runs from the note's own start, so its waves and its attack both begin at zero
            // and the tone enters without a jump.
            const double t = double(i) / kRate;
            // Short attack, exponential decay: a soft bell-like tone.
            const double envelope = std::min(1.0, t / 0.01) * std::exp(-3.0 * t / n.length);
            // The second sine has twice the frequency, an octave higher, and adds some brightness.
            const double wave = std::sin(2 * kPi * n.freq * t) + 0.3 * std::sin(4 * kPi * n.freq * t);
            mix[first + i] += n.loudness * envelope * wave;
        }
    }
    std::vector<int16_t> samples(frames * kChannels);
    for (std::size_t i = 0; i < frames; ++i) {
        // Halving leaves room for notes that overlap: the pair at 1.80 s in videog2 stays below
        // (0.8 + 0.5) * 1.3 * 0.5 = 0.845, so the clamp does not touch it.
        const double v = std::max(-1.0, std::min(1.0, mix[i] * 0.5));
        // Full scale is 32000, which keeps the rounded value inside the 16-bit range.
        const auto s = static_cast<int16_t>(std::lround(v * 32000));
        samples[i * 2] = s;
        samples[i * 2 + 1] = s;
    }
    return samples;
}

// WAVE numbers go out lowest byte first, whatever the machine's own order: 44100 is 0xAC44 and
// becomes 44 AC 00 00.
void put32(std::FILE *f, uint32_t v)
{
    const unsigned char b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    std::fwrite(b, 1, 4, f);
}

void put16(std::FILE *f, uint16_t v)
{
    const unsigned char b[2] = {uint8_t(v), uint8_t(v >> 8)};
    std::fwrite(b, 1, 2, f);
}

bool writeWave(const std::string &path, const std::vector<int16_t> &samples)
{
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const uint32_t dataSize = uint32_t(samples.size() * sizeof(int16_t));
    std::fwrite("RIFF", 1, 4, f);
    // This size counts what follows it: 4 bytes of "WAVE", 24 of format chunk, 8 of data header,
    // then the samples. For the beep, 6615 frames of 4 bytes make 26460, so 26496 is written.
    put32(f, 36 + dataSize);
    std::fwrite("WAVEfmt ", 1, 8, f);
    // The length of the format fields below, up to the bits per sample.
    put32(f, 16);
    put16(f, 1); // PCM
    put16(f, kChannels);
    put32(f, kRate);
    // Bytes per second, 176400 here; the next field is the bytes of one frame, 4.
    put32(f, kRate * kChannels * 2);
    put16(f, kChannels * 2);
    put16(f, 16);
    std::fwrite("data", 1, 4, f);
    put32(f, dataSize);
    for (int16_t s : samples)
        put16(f, uint16_t(s));
    return std::fclose(f) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIRECTORY\n", argv[0]);
        return 2;
    }
    // The directory has to exist already, since fopen() creates a file but no folder.
    const std::string dir = argv[1];
    // Frame counts give the clips' intended lengths to the sample.
    const bool ok =
        writeWave(dir + "/gameover.wav",
                  render(45915, {{0.00, 0.30, 523.25, 0.8}, {0.30, 0.30, 415.30, 0.8}, {0.60, 0.44, 261.63, 0.9}}))
        && writeWave(dir + "/videog2.wav",
                     render(141119, {{0.00, 0.40, 392.00, 0.7}, {0.40, 0.40, 523.25, 0.7},
                                     {0.80, 0.40, 659.25, 0.7}, {1.20, 0.60, 783.99, 0.8},
                                     {1.80, 1.40, 1046.50, 0.8}, {1.80, 1.40, 659.25, 0.5}}))
        && writeWave(dir + "/video.wav",
                     render(23680, {{0.00, 0.20, 880.00, 0.6}, {0.25, 0.28, 1174.66, 0.6}}))
        && writeWave(dir + "/beep.wav", render(6615, {{0.00, 0.15, 987.77, 0.7}}));
    // The chain stops at the first clip that fails: those before it stay on disk, those after it
    // are not tried.
    if (!ok) {
        std::fprintf(stderr, "could not write the clips to %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
